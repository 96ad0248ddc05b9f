#include "connection_registry.h"

#include <QFile>

#include "file_lookup.h"
#include "runtime_error.h"
#include "utility.h"

namespace login {

namespace {

constexpr long kPathAccessError = 75;

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

[[noreturn]] void fileError(const QString &path, const QString &what) {
  throw runtime::RuntimeError(kPathAccessError, what + QStringLiteral(" ") + path);
}

}  // namespace

QString RegistryPath() {
  return maker::ProgramFileToRead(QStringLiteral("BASES.TXT"));
}

RegistryRecord ParseRegistryLine(const QString &line) {
  QStringList fields;
  qsizetype i = 0;
  const qsizetype n = line.size();
  while (fields.size() < 5 && i <= n) {
    while (i < n && isBlank(line[i])) ++i;
    QString field;
    if (i < n && line[i] == QLatin1Char('"')) {
      const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
      const qsizetype end = close < 0 ? n : close;
      field = line.mid(i + 1, end - i - 1);
      // Whatever follows the closing quote up to the next comma is not part of the field.
      const qsizetype comma = close < 0 ? -1 : line.indexOf(QLatin1Char(','), close + 1);
      i = comma < 0 ? n + 1 : comma + 1;
    } else {
      const qsizetype comma = line.indexOf(QLatin1Char(','), i);
      const qsizetype end = comma < 0 ? n : comma;
      field = line.mid(i, end - i);
      while (!field.isEmpty() && isBlank(field.back())) field.chop(1);
      i = comma < 0 ? n + 1 : comma + 1;
    }
    fields.append(field);
  }
  while (fields.size() < 5) fields.append(QString());
  return {fields[0], fields[1], fields[2], fields[3], fields[4]};
}

QList<RegistryRecord> ReadRegistry(const QString &path) {
  QList<RegistryRecord> records;
  QFile file(path);
  if (!file.exists()) return records;
  if (!file.open(QIODevice::ReadOnly)) fileError(path, QStringLiteral("No se puede leer"));
  const QString text = QString::fromLatin1(file.readAll());
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    records.append(ParseRegistryLine(line));
  }
  return records;
}

void GrabarConexion(const QString &nombre, const QString &baseDatos, const QString &usuario,
                    const QString &password, const QString &servidor) {
  const QString path = maker::ProgramFileToWrite(QStringLiteral("BASES.TXT"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
    fileError(path, QStringLiteral("No se puede escribir"));
  const QString line = nombre.trimmed() + QLatin1Char(',') + baseDatos + QLatin1Char(',') + usuario +
                       QLatin1Char(',') + maker::EncodeText(password) + QLatin1Char(',') +
                       servidor.trimmed() + QStringLiteral("\r\n");
  const QByteArray bytes = line.toLatin1();
  if (file.write(bytes) != bytes.size()) fileError(path, QStringLiteral("No se puede escribir"));
}

}  // namespace login
