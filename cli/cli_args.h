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
  QStringList tipos;  // document-type codes
  QString caja;       // a register number, or empty
};

struct Invocation {
  Verb verb = Verb::Help;
  bool help = false;   // the verb's --help
  QString parametros;  // the parameter string; empty: the login settings
  QString archivo;     // marcar / desmarcar: the key file, "-" for standard input
  QString salida;      // reporte, hoja: the PDF to write; listar --formato xlsx: the book
  Filters filters;
  Format format = Format::Csv;
  QString error;  // one line saying what is wrong; empty when the arguments are good
};

// `args` are the arguments after the program's name, the verb first.
Invocation ParseArguments(const QStringList &args);

// The general help, or the verb's.
QString Usage(Verb verb);

}  // namespace cli
