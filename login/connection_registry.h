#pragma once
// The connections registered on this workstation: "BASES.TXT" beside the program, Latin-1 text,
// one record per line with five comma-separated fields. The login form lists and looks them up;
// its "Registrar" button appends to the file. Other programs of the suite read the same file, so
// its format stays as it is.
#include <QList>
#include <QString>

namespace login {

struct RegistryRecord {
  QString nombre;     // "SERVER / DATABASE": the text listed and the key of the lookups
  QString baseDatos;  // as typed at registration
  QString usuario;
  QString password;  // in the form written by maker::EncodeText
  QString servidor;  // as typed, optionally followed by ":" and a port
};

// "BASES.TXT" in the program's directory (an existing file of another letter case is used).
QString RegistryPath();

// The record of one line: fields separated by commas, white space around a field dropped, a field
// in double quotes may hold commas (a quote left open runs to the end of the line). Missing fields
// are empty; fields after the fifth are ignored.
RegistryRecord ParseRegistryLine(const QString &line);

// Empty when `value` can be a field of a registered line; otherwise the Spanish message saying
// why not, naming the field as `what` ("el servidor"). The line is written without quotes, as the
// suite's other programs read it, so a comma or a double quote would shift the fields read back;
// a control character would break the line, and the file holds Latin-1 only.
QString RegistryFieldError(const QString &what, const QString &value);

// The line of a record, without its line end: the fields with the white space around them
// dropped (as the reader drops it), separated by commas. The fields must pass RegistryFieldError.
QString RegistryLine(const RegistryRecord &record);

// The records of the file's contents in order, blank lines left out.
QList<RegistryRecord> ParseRegistry(const QByteArray &contents);

// The records of the file in order, blank lines left out. A missing file gives none; a file that
// exists and cannot be read raises run-time error 75.
QList<RegistryRecord> ReadRegistry(const QString &path);

// Appends one record to the registry: name, database, user, the password encoded and server, as
// RegistryLine writes them, ended by CR LF. Raises run-time error 5 with RegistryFieldError's
// message for a field that cannot be written, 75 when the file cannot be written.
void GrabarConexion(const QString &nombre, const QString &baseDatos, const QString &usuario,
                    const QString &password, const QString &servidor);

}  // namespace login
