/*
 * Shared helpers for code padding, date text and bulk inserts through one prepared statement per
 * table.
 */
#include "demo_util.h"

#include <QStringList>

#include "sqlite_file.h"

namespace demo {

QString FillCode(const QString &code, int width) {
  const QString trimmed = code.trimmed();
  // Codes are not shortened: "12345" with width 4 stays "12345".
  if (trimmed.isEmpty() || trimmed.size() >= width) return trimmed;
  return trimmed.rightJustified(width, QLatin1Char(' '));
}

QString IsoDate(const QDate &date) {
  return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

QString IsoDateTime(const QDateTime &dateTime) {
  return dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void InsertAll(SqliteFile &file, const QString &table, std::initializer_list<const char *> columns,
               const QList<QVariantList> &rows) {
  QStringList names;
  QStringList marks;
  for (const char *c : columns) {
    names << QString::fromLatin1(c);
    marks << QStringLiteral("?");
  }
  // Table and column names go into the SQL text directly; only the values are bound.
  Statement insert(file, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
  for (const QVariantList &row : rows) insert.BindRow(row).Run();
}

}  // namespace demo
