/*
 * Reads and appends to the workstation's connection registry, a Latin-1 text file of
 * comma-separated lines. ParseRegistry splits the bytes into lines and hands each nonblank one to
 * ParseRegistryLine, and ReadRegistry adds the file access around it. GrabarConexion checks every
 * field except the password with RegistryFieldError. It then rebuilds the whole file from the
 * existing contents plus the line RegistryLine makes, and writes it in one go. Failures surface as
 * runtime::RuntimeError, with code 5 for a bad field and 75 for the file.
 */
#include "connection_registry.h"

#include <QFile>

#include "file_lookup.h"
#include "runtime_error.h"
#include "utility.h"
#include "whole_file_write.h"

namespace login {

namespace {

constexpr long kPathAccessError = 75;
constexpr long kInvalidArgument = 5;

// The same white space QString::trimmed drops, so what the writer trims is what the reader skips.
bool isBlank(QChar c) {
  return c.isSpace();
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
  // i becomes n + 1 once a field ends without a comma, and that stops the loop. A trailing comma
  // leaves i at n, so "a," gives the fields "a" and "" before the padding.
  while (fields.size() < 5 && i <= n) {
    while (i < n && isBlank(line[i])) ++i;
    QString field;
    if (i < n && line[i] == QLatin1Char('"')) {
      const qsizetype close = line.indexOf(QLatin1Char('"'), i + 1);
      // Example: for the line ` "a,b" junk,c` the first field is a,b. The word junk is skipped up
      // to the comma, and the second field is c. A quote with no closing quote runs to the end of
      // the line.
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

QString RegistryFieldError(const QString &what, const QString &value) {
  const auto refused = [&](const QString &why) {
    return QStringLiteral("No se puede registrar la conexión: %1 no puede contener %2 (\"%3\").")
        .arg(what, why, value);
  };
  for (const QChar c : value) {
    if (c == QLatin1Char(',')) return refused(QStringLiteral("comas"));
    if (c == QLatin1Char('"')) return refused(QStringLiteral("comillas"));
    // Control characters are those below 0x20 and those from DEL through 0x9f. They get their own
    // message, one that does not quote the value.
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0))
      return QStringLiteral("No se puede registrar la conexión: %1 no puede contener caracteres de control.")
          .arg(what);
    // A character above 0xff has no Latin-1 byte, so toLatin1 could not write it into the file.
    if (c.unicode() > 0xff) return refused(QStringLiteral("el carácter \"%1\"").arg(c));
  }
  return {};
}

QString RegistryLine(const RegistryRecord &r) {
  return QStringList{r.nombre.trimmed(), r.baseDatos.trimmed(), r.usuario.trimmed(), r.password.trimmed(),
                     r.servidor.trimmed()}
      .join(QLatin1Char(','));
}

QList<RegistryRecord> ParseRegistry(const QByteArray &contents) {
  QList<RegistryRecord> records;
  // fromLatin1 maps each byte to one character, so any file content decodes without error.
  const QString text = QString::fromLatin1(contents);
  for (QString line : text.split(QLatin1Char('\n'))) {
    // Lines may end in CR LF or in LF alone, and both are read the same way.
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (line.trimmed().isEmpty()) continue;
    records.append(ParseRegistryLine(line));
  }
  return records;
}

QList<RegistryRecord> ReadRegistry(const QString &path) {
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) fileError(path, QStringLiteral("No se puede leer"));
  return ParseRegistry(file.readAll());
}

void GrabarConexion(const QString &nombre, const QString &baseDatos, const QString &usuario,
                    const QString &password, const QString &servidor) {
  // The password is stored encoded and is not checked by RegistryFieldError. The other fields are
  // checked trimmed, which is how RegistryLine will write them.
  const RegistryRecord record{nombre, baseDatos, usuario, maker::EncodeText(password), servidor};
  for (const auto &[what, value] : {std::pair{QStringLiteral("el nombre"), record.nombre},
                                    std::pair{QStringLiteral("la base de datos"), record.baseDatos},
                                    std::pair{QStringLiteral("el usuario"), record.usuario},
                                    std::pair{QStringLiteral("el servidor"), record.servidor}})
    if (const QString error = RegistryFieldError(what, value.trimmed()); !error.isEmpty())
      throw runtime::RuntimeError(kInvalidArgument, error);
  const QString path = maker::ProgramFileToWrite(QStringLiteral("BASES.TXT"));
  QByteArray bytes;
  // The registered connections as read (a site-wide file beside the program the first time).
  if (QFile existing(RegistryPath()); existing.exists()) {
    if (!existing.open(QIODevice::ReadOnly)) fileError(path, QStringLiteral("No se puede leer"));
    bytes = existing.readAll();
    // Example: existing bytes that end in "...srv" with no line end get CR LF added first, so the
    // new record starts on a line of its own.
    if (!bytes.isEmpty() && !bytes.endsWith('\n')) bytes += "\r\n";
  }
  const QString line = RegistryLine(record) + QStringLiteral("\r\n");
  bytes += line.toLatin1();
  // The registry is rewritten whole: a failed write keeps every connection registered before.
  if (const QString failed = runtime::WriteWholeFile(path, bytes); !failed.isEmpty())
    fileError(path, QStringLiteral("No se puede escribir (") + failed + QStringLiteral(")"));
}

}  // namespace login
