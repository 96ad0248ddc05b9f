/*
 * Reads the arguments after the program's name into an Invocation, without touching the database,
 * and builds the Spanish help texts. The first word picks the help or a verb. After it, words
 * starting with "--" go through the filter reader (only listar, reporte and hoja take options),
 * and the other words are positional. ParseArguments keeps only the first message it meets, checks
 * the count of positionals, then the key or output file, and last CheckFilters, which normalises
 * dates and the register and settles the format. KeysOfText decodes a key file's bytes into its
 * keys.
 */
#include "cli_args.h"

#include <QStringDecoder>

#include <unistd.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "scan_to_tick.h"

namespace cli {

namespace {

// Pairs a verb's word with its enum value; ParseArguments matches the first argument against these
// words exactly, so case counts.
struct VerbName {
  const char *name;
  Verb verb;
};
constexpr VerbName kVerbs[] = {{"listar", Verb::Listar},
                               {"marcar", Verb::Marcar},
                               {"desmarcar", Verb::Desmarcar},
                               {"reporte", Verb::Reporte},
                               {"hoja", Verb::Hoja}};

// Filter help shared by the listar, reporte and hoja usages; kParametros below closes every verb's
// usage.
const QString kFiltros = QStringLiteral(
    "  --entregados               los comprobantes entregados (sin ella, los pendientes)\n"
    "  --desde dd/mm/aaaa         fecha desde (sin ella, el primer día del mes, como la pantalla)\n"
    "  --hasta dd/mm/aaaa         fecha hasta\n"
    "  --cliente-desde C          cuenta desde\n"
    "  --cliente-hasta C          cuenta hasta\n"
    "  --vendedor-desde V         vendedor desde\n"
    "  --vendedor-hasta V         vendedor hasta\n"
    "  --zona-desde Z             zona desde\n"
    "  --zona-hasta Z             zona hasta\n"
    "  --tipos FA,NC              tipos de comprobante (sin ella, los elegidos en la pantalla)\n"
    "  --caja N                   sólo los comprobantes registrados en la caja N (sin ella, como la "
    "pantalla)\n");

const QString kParametros = QStringLiteral(
    "PARAMETROS es la cadena de conexión de siempre (\"@Server=...; @DbName=...; @Usuario=...; "
    "@Password=...;\");\n"
    "vacía (\"\"), se usan los datos de acceso guardados del puesto.\n");

// Each option that takes a value, and where it goes.
QString *ValueOption(const QString &name, Invocation &inv) {
  // The table is rebuilt on each call and points into this `inv`, so the returned pointer lives as
  // long as `inv` does.
  Filters &f = inv.filters;
  const std::pair<const char *, QString *> options[] = {
      {"--desde", &f.desde},
      {"--hasta", &f.hasta},
      {"--cliente-desde", &f.clienteDesde},
      {"--cliente-hasta", &f.clienteHasta},
      {"--vendedor-desde", &f.vendedorDesde},
      {"--vendedor-hasta", &f.vendedorHasta},
      {"--zona-desde", &f.zonaDesde},
      {"--zona-hasta", &f.zonaHasta},
      {"--caja", &f.caja},
  };
  for (const auto &[option, target] : options)
    if (name == QLatin1String(option)) return target;
  // Null also for --entregados, --tipos, --formato and --salida, which ReadFilters handles itself.
  return nullptr;
}

// A date as the screen's fields take it, day first; invalid when it is not a date.
QDate ReadDate(const QString &text) {
  // The trimmed text is tried in each format in turn, and the first valid date wins; "5/3/2024"
  // reads as day 5, month 3 under d/M/yyyy.
  for (const char *format : {"d/M/yyyy", "dd/MM/yyyy"}) {
    const QDate date = QDate::fromString(text.trimmed(), QLatin1String(format));
    if (date.isValid()) return date;
  }
  return {};
}

// Wraps a value in double quotes so that blanks and empty values stand out in error messages.
QString Quoted(const QString &text) {
  return QStringLiteral("\"") + text + QStringLiteral("\"");
}

// The filters and --formato (listar) of listar and reporte; the rest are positional.
QString ReadFilters(const QStringList &args, qsizetype &i, Invocation &inv, bool withFormat,
                    QString &formato) {
  // `i` points at the option and is moved past its value through the reference; the result is an
  // error line, or empty when the option was taken.
  const QString &a = args[i];
  if (a == QLatin1String("--entregados")) {
    inv.filters.entregados = true;
    return {};
  }
  // A local target: comparing the pointer with &tipos below tells that the value still has to be
  // split and checked.
  QString tipos;
  QString *target = ValueOption(a, inv);
  if (!target && a == QLatin1String("--tipos")) target = &tipos;
  // --formato and --salida are known only when `withFormat` is set (listar); for the other verbs
  // they fall through as unknown options.
  if (!target && withFormat && a == QLatin1String("--formato")) target = &formato;
  if (!target && withFormat && a == QLatin1String("--salida")) target = &inv.salida;
  // The same value option given twice keeps the last value, because it overwrites the field.
  if (!target) return QStringLiteral("opción desconocida: %1").arg(a);
  // An empty value is refused, not taken as "not given": a script's empty variable is a mistake.
  if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--")) || args[i + 1].trimmed().isEmpty())
    return QStringLiteral("la opción %1 necesita un valor").arg(a);
  *target = args[++i];
  // Each comma-separated code must be 1 to 4 letters or digits after trimming, and is stored
  // upper-case: "--tipos fa, nc" adds FA and NC. A repeated --tipos adds its codes to the earlier
  // ones.
  if (target == &tipos) {
    static const QRegularExpression code(QStringLiteral("^[A-Za-z0-9]{1,4}$"));
    for (const QString &t : tipos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
      if (!code.match(t.trimmed()).hasMatch())
        return QStringLiteral("--tipos: %1 no es un tipo de comprobante (hasta 4 letras o números)")
            .arg(Quoted(t));
      inv.filters.tipos << t.trimmed().toUpper();
    }
    // "--tipos ,," gives no codes once empty parts are skipped, so it is refused here.
    if (inv.filters.tipos.isEmpty()) return QStringLiteral("--tipos: falta algún tipo de comprobante");
  }
  return {};
}

// Runs only once the positional arguments and files have passed; `formato` is the raw --formato
// text, "csv" when none was given.
QString CheckFilters(Invocation &inv, const QString &formato, bool withFormat) {
  Filters &f = inv.filters;
  // A date that reads is rewritten day first with two digits: "5/3/2024" becomes "05/03/2024".
  for (auto [name, date] : {std::pair{"--desde", &f.desde}, std::pair{"--hasta", &f.hasta}}) {
    if (date->isEmpty()) continue;  // the screen's default
    const QDate d = ReadDate(*date);
    if (!d.isValid())
      return QStringLiteral("%1: %2 no es una fecha (dd/mm/aaaa)").arg(QLatin1String(name), Quoted(*date));
    *date = d.toString(QStringLiteral("dd/MM/yyyy"));
  }
  // The range as the screen would take it: without --desde, from the first day of this month.
  if (!f.hasta.isEmpty()) {
    // Both texts were already checked above, so the dates read again here are valid. Without
    // --hasta there is no range to check.
    const QDate hasta = ReadDate(f.hasta);
    const QDate today = QDate::currentDate();
    // Example: with no --desde, during March 2024, "--hasta 10/01/2024" is compared with
    // 01/03/2024 and refused.
    const QDate desde = f.desde.isEmpty() ? QDate(today.year(), today.month(), 1) : ReadDate(f.desde);
    if (hasta < desde)
      return f.desde.isEmpty() ? QStringLiteral(
                                     "--hasta: %1 es anterior al primer día del mes (%2), la fecha "
                                     "desde cuando no se indica --desde")
                                     .arg(Quoted(f.hasta), desde.toString(QStringLiteral("dd/MM/yyyy")))
                               : QStringLiteral("--hasta: %1 es anterior a --desde %2")
                                     .arg(Quoted(f.hasta), Quoted(f.desde));
  }
  if (!f.caja.isEmpty()) {
    // The register is compared as a number.
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,4}$"));
    // One to four digits after trimming; " 12 " is kept as "12".
    if (!number.match(f.caja.trimmed()).hasMatch())
      return QStringLiteral("--caja: %1 no es un número de caja").arg(Quoted(f.caja));
    f.caja = f.caja.trimmed();
  }
  if (withFormat) {
    // The format is matched without regard to case, so "JSON" works too.
    if (formato.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
      inv.format = Format::Csv;
    else if (formato.compare(QLatin1String("json"), Qt::CaseInsensitive) == 0)
      inv.format = Format::Json;
    else if (formato.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
      inv.format = Format::Xlsx;
    else
      return QStringLiteral("--formato: %1 no es un formato (csv, json o xlsx)").arg(Quoted(formato));
    // A book is a file, never the standard output; the texts go there.
    if (inv.format == Format::Xlsx && inv.salida.isEmpty())
      return QStringLiteral("--formato xlsx necesita --salida ARCHIVO.xlsx");
    // For listar, salida only comes from --salida, so csv or json with --salida is refused.
    if (inv.format != Format::Xlsx && !inv.salida.isEmpty())
      return QStringLiteral("--salida sólo va con --formato xlsx (csv y json van a la salida estándar)");
    if (!inv.salida.isEmpty()) {
      if (const QString error = CheckOutputFile(inv.salida, QStringLiteral("ARCHIVO.xlsx, el libro"));
          !error.isEmpty())
        return error;
    }
  }
  // Only hoja refuses --entregados; listar and reporte accept it.
  if (inv.verb == Verb::Hoja && f.entregados)
    return QStringLiteral("--entregados: la hoja de reparto lleva los comprobantes pendientes");
  return {};
}

}  // namespace

// "-" passes with no file checks, since it stands for standard input.
QString CheckKeyFile(const QString &archivo) {
  if (archivo == QLatin1String("-")) return {};
  // Any file that reads: a regular one, a pipe, /dev/stdin, /dev/null.
  const QFileInfo file(archivo);
  // A blank name, a missing path, a folder or an unreadable file is refused with the same message.
  if (archivo.trimmed().isEmpty() || !file.exists() || file.isDir() || !file.isReadable())
    return QStringLiteral("no existe el archivo %1 o no se puede leer").arg(Quoted(archivo));
  return {};
}

// Returns empty when the file may be written; otherwise one line that starts by naming the file.
QString CheckOutputFile(const QString &salida, const QString &queEs) {
  if (salida.trimmed().isEmpty()) return QStringLiteral("falta %1: el nombre está vacío").arg(queEs);
  const QFileInfo file(salida);
  const QString cannot = QStringLiteral("no se puede escribir %1: ").arg(Quoted(salida));
  if (file.isDir()) return cannot + QStringLiteral("es una carpeta");
  // The file is written beside the target and renamed over it: only a regular file (or a link to
  // one) may stand there, never a device or a pipe.
  if (file.isSymLink() && !file.exists())
    return cannot + QStringLiteral("es un enlace a un archivo que no existe");
  // QFileInfo::exists follows links, so the dangling link is caught by the test above before this
  // one.
  if (file.exists() && !file.isFile()) return cannot + QStringLiteral("no es un archivo común");
  // An existing target is resolved through its links, so the folder checked is the real file's
  // folder; a new name uses its absolute path.
  const QFileInfo target(file.exists() ? file.canonicalFilePath() : file.absoluteFilePath());
  const QDir folder = target.absoluteDir();
  if (!folder.exists()) return cannot + QStringLiteral("la carpeta no existe");
  // Write and search rights on the folder are both needed to create the new file beside the target
  // and rename it there.
  if (::access(QFile::encodeName(folder.absolutePath()).constData(), W_OK | X_OK) != 0)
    return cannot +
           QStringLiteral("no se puede escribir en la carpeta %1").arg(Quoted(folder.absolutePath()));
  return {};
}

Invocation ParseArguments(const QStringList &args) {
  Invocation inv;
  // Empty arguments, or --help or -h first, give the general help; a second argument is recorded
  // as an error but the verb stays Help.
  if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
    inv.verb = Verb::Help;
    if (args.size() > 1) inv.error = QStringLiteral("argumento de más: %1").arg(args[1]);
    return inv;
  }
  bool known = false;
  for (const VerbName &v : kVerbs)
    if (args.first() == QLatin1String(v.name)) {
      inv.verb = v.verb;
      known = true;
    }
  if (!known) {
    inv.error =
        QStringLiteral("verbo desconocido: %1 (listar, marcar, desmarcar, reporte u hoja; ZDLVcpte --help)")
            .arg(args.first());
    return inv;
  }

  // marcar and desmarcar take no options at all; only listar takes --formato and --salida.
  const bool filtros = inv.verb == Verb::Listar || inv.verb == Verb::Reporte || inv.verb == Verb::Hoja;
  const bool formato = inv.verb == Verb::Listar;
  // The default when --formato is absent; CheckFilters maps it to Format::Csv.
  QString formatoTexto = QStringLiteral("csv");
  QStringList positional;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString &a = args[i];
    // --help anywhere after the verb wins, dropping any error already recorded: "marcar --x
    // --help" shows marcar's help.
    if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
      inv.help = true;
      inv.error.clear();
      return inv;
    }
    if (a.startsWith(QLatin1String("--"))) {
      const QString error = filtros ? ReadFilters(args, i, inv, formato, formatoTexto)
                                    : QStringLiteral("opción desconocida: %1").arg(a);
      // Scanning goes on after an error so that a later --help can still win, but only the first
      // message is kept.
      if (!error.isEmpty() && inv.error.isEmpty()) inv.error = error;
      continue;
    }
    // A lone "-" is positional, so it can name standard input as the key file.
    positional << a;
  }
  if (!inv.error.isEmpty()) return inv;

  // PARAMETROS, then the file (marcar, desmarcar, reporte).
  const bool conArchivo = inv.verb != Verb::Listar;
  // listar wants only PARAMETROS; marcar, desmarcar, reporte and hoja also want a file.
  const int wanted = conArchivo ? 2 : 1;
  if (positional.size() < 1) {
    inv.error = QStringLiteral("falta PARAMETROS, la cadena de conexión (\"\" para los datos guardados)");
    return inv;
  }
  if (positional.size() < wanted) {
    inv.error = inv.verb == Verb::Reporte ? QStringLiteral("falta SALIDA.pdf, el archivo del reporte")
                : inv.verb == Verb::Hoja
                    ? QStringLiteral("falta SALIDA.pdf, el archivo de la hoja de reparto")
                    : QStringLiteral(
                          "falta ARCHIVO, el de las claves (o - para la "
                          "entrada estándar)");
    return inv;
  }
  if (positional.size() > wanted) {
    // The message names the first surplus word.
    inv.error = QStringLiteral("argumento de más: %1").arg(positional[wanted]);
    return inv;
  }
  // An empty string is kept as given; it means the stored login data.
  inv.parametros = positional[0];
  if (inv.verb == Verb::Marcar || inv.verb == Verb::Desmarcar) {
    inv.archivo = positional[1];
    inv.error = CheckKeyFile(inv.archivo);
    if (!inv.error.isEmpty()) return inv;
  } else if (inv.verb == Verb::Reporte || inv.verb == Verb::Hoja) {
    inv.salida = positional[1];
    inv.error = CheckOutputFile(inv.salida, inv.verb == Verb::Hoja
                                                ? QStringLiteral("SALIDA.pdf, el archivo de la hoja de reparto")
                                                : QStringLiteral("SALIDA.pdf, el archivo del reporte"));
    if (!inv.error.isEmpty()) return inv;
  }
  // Filters are checked last, so a bad file is reported before a bad date.
  if (filtros) inv.error = CheckFilters(inv, formatoTexto, formato);
  return inv;
}

QStringList KeysOfText(const QByteArray &contents) {
  QStringList keys;
  // Without a byte-order mark the bytes are read as UTF-8.
  QStringDecoder decoder(QStringConverter::encodingForData(contents).value_or(QStringConverter::Utf8));
  const QString text = decoder.decode(contents);
  // A "\r" from Windows line ends is removed by trimmed(). Lines whose scanned form is empty are
  // dropped, and the kept keys are the trimmed lines, not their scanned form.
  for (const QString &line : text.split(QLatin1Char('\n')))
    if (!delivery::ScanKey(line).isEmpty()) keys << line.trimmed();
  return keys;
}

QString Usage(Verb verb) {
  switch (verb) {
    case Verb::Listar:
      return QStringLiteral(
                 "uso: ZDLVcpte listar PARAMETROS [filtros] [--formato csv|json|xlsx] [--salida "
                 "ARCHIVO.xlsx]\n"
                 "Lista los comprobantes pendientes de entrega (o los entregados) con las columnas de la "
                 "pantalla, la cantidad de bultos, los kilos y los m3, en la salida estándar.\n"
                 "CSV: UTF-8, separado por \";\", con una fila de títulos. JSON: una lista de objetos.\n"
                 "XLSX: un libro de Excel con las celdas tipadas, escrito en ARCHIVO.xlsx.\n") +
             kFiltros +
             QStringLiteral(
                 "  --formato csv|json|xlsx    csv si no se indica\n"
                 "  --salida ARCHIVO.xlsx      el libro (sólo con --formato xlsx)\n") +
             kParametros;
    case Verb::Marcar:
      return QStringLiteral(
                 "uso: ZDLVcpte marcar PARAMETROS ARCHIVO|-\n"
                 "Graba como entregados los comprobantes pendientes del archivo (o de la entrada estándar "
                 "con -), una clave por línea como la lee el escáner: tipo y número (\"FA000200000482A\") "
                 "o el número solo cuando no se repite; no cuentan los espacios ni las mayúsculas.\n"
                 "Todo en una transacción, con la fecha del servidor y el sello de la pantalla. Las claves "
                 "no encontradas o ya entregadas se listan en la salida de errores.\n") +
             kParametros;
    case Verb::Desmarcar:
      return QStringLiteral(
                 "uso: ZDLVcpte desmarcar PARAMETROS ARCHIVO|-\n"
                 "Quita la marca de entrega de los comprobantes entregados del archivo (o de la entrada "
                 "estándar con -), como la solapa de entregados; la fecha de entrega queda.\n"
                 "Las claves se leen como en marcar.\n") +
             kParametros;
    case Verb::Reporte:
      return QStringLiteral(
                 "uso: ZDLVcpte reporte PARAMETROS SALIDA.pdf [filtros]\n"
                 "Escribe el reporte de control de los comprobantes pendientes (o entregados) en "
                 "SALIDA.pdf.\n") +
             kFiltros + kParametros;
    case Verb::Hoja:
      return QStringLiteral(
                 "uso: ZDLVcpte hoja PARAMETROS SALIDA.pdf [filtros]\n"
                 "Escribe la hoja de reparto de los comprobantes pendientes en SALIDA.pdf: agrupados por "
                 "vendedor, cada uno con su código de barras (tipo y número, como lo lee el escáner), y un "
                 "recuadro para la firma de quien recibe.\n") +
             kFiltros + kParametros;
    // Help falls through to the general text below.
    case Verb::Help:
      break;
  }
  return QStringLiteral(
      "uso: ZDLVcpte [PARAMETROS] [--captura ARCHIVO.png]   la pantalla\n"
      "     ZDLVcpte listar PARAMETROS [filtros] [--formato csv|json|xlsx] [--salida ARCHIVO.xlsx]\n"
      "     ZDLVcpte marcar PARAMETROS ARCHIVO|-\n"
      "     ZDLVcpte desmarcar PARAMETROS ARCHIVO|-\n"
      "     ZDLVcpte reporte PARAMETROS SALIDA.pdf [filtros]\n"
      "     ZDLVcpte hoja PARAMETROS SALIDA.pdf [filtros]\n"
      "Sin ventana: termina con 0 si se hizo, 1 si los argumentos no sirven (no se toca nada), 2 si falló "
      "la base de datos (no queda nada a medio grabar).\n"
      "ZDLVcpte VERBO --help explica cada uno.\n");
}

}  // namespace cli
