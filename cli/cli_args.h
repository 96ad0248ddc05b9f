#pragma once
// The verbs' arguments: read and checked before the database is opened, with the Spanish help.
#include <QString>
#include <QStringList>

namespace cli {

enum class Verb { Help, Listar, Marcar, Desmarcar, Reporte, Hoja };
enum class Format { Csv, Json, Xlsx };

// The listar filters (also the report's); empty texts are left to the screen's defaults.
struct Filters {
  bool entregados = false;
  QString desde, hasta;  // dd/MM/yyyy, checked
  QString clienteDesde, clienteHasta;
  QString vendedorDesde, vendedorHasta;
  QString zonaDesde, zonaHasta;
  QStringList tipos;  // document-type codes
  QString caja;       // a register number, or empty
};

struct Invocation {
  Verb verb = Verb::Help;
  bool help = false;   // the verb's --help
  QString parametros;  // the parameter string; empty: the login settings
  QString archivo;     // marcar / desmarcar: the key file, "-" for standard input (any readable file)
  QString salida;      // reporte, hoja: the PDF to write; listar --formato xlsx: the book
  Filters filters;
  Format format = Format::Csv;
  QString error;  // one line saying what is wrong; empty when the arguments are good
};

// `args` are the arguments after the program's name, the verb first.
Invocation ParseArguments(const QStringList &args);

// The keys of a key file (marcar, desmarcar), one a line as the scan box reads them: trimmed,
// blank lines left out; UTF-8 unless the bytes open with a UTF-16 or UTF-32 mark.
QStringList KeysOfText(const QByteArray &contents);

// Whether a keys file can be read: "-" (standard input) or any readable file that is not a folder.
// Empty when it can; otherwise the one line that says why not.
QString CheckKeyFile(const QString &archivo);

// Whether an output file may be written before anything is opened: a name, not a folder, a regular
// file or a link to one when something stands there, in a folder that exists and can be written.
// `queEs` names the argument in the message ("SALIDA.pdf, el archivo del reporte").
QString CheckOutputFile(const QString &salida, const QString &queEs);

// The general help, or the verb's.
QString Usage(Verb verb);

}  // namespace cli
