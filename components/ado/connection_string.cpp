/*
 * Parses a connection string once into ordered key/value pairs, answers case-insensitive lookups
 * over them, and tells the embedded, Oracle and Jet providers apart.
 */
#include "connection_string.h"

namespace ado {

ConnectionString::ConnectionString(const QString &text) : text_(text) {
  for (const QString &part : text.split(QLatin1Char(';'))) {
    const int eq = part.indexOf(QLatin1Char('='));
    // A part without "=" is skipped, as is one with an empty key; values are trimmed and may be
    // empty.
    if (eq < 0) continue;
    const QString key = part.left(eq).trimmed();
    if (key.isEmpty()) continue;
    // Duplicate keys are all kept; lookups scan in string order, so the first one wins.
    items_.append({key, part.mid(eq + 1).trimmed()});
  }
}

bool ConnectionString::has(const QString &key) const {
  for (const auto &item : items_)
    if (item.first.compare(key, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString ConnectionString::value(const QStringList &keys) const {
  // Alternatives are tried in the given order: "Data Source=a;Server=b" gives "b" for server(),
  // because "Server" is tried first.
  for (const QString &key : keys)
    for (const auto &item : items_)
      if (item.first.compare(key, Qt::CaseInsensitive) == 0) return item.second;
  return {};
}

bool ConnectionString::isEmbedded() const {
  // The trimmed value must equal SQLITE exactly, so "SQLITE2" is not embedded.
  return server().compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0;
}

bool ConnectionString::isOracle() const {
  return provider().startsWith(QLatin1String("OraOLEDB"), Qt::CaseInsensitive);
}

bool ConnectionString::isJet() const {
  return provider().startsWith(QLatin1String("Microsoft.Jet"), Qt::CaseInsensitive);
}

}  // namespace ado
