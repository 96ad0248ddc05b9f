// zdlv-demo: writes the demo company database and QV_ESTADISTICAS.db beside it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <optional>

#include "demo_database.h"

namespace {

// Usage text. It goes to stdout for the help options, and to stderr after the error message when
// the arguments are rejected.
const char kUso[] =
    "Uso: zdlv-demo ARCHIVO [--documentos N] [--clientes N] [--semilla S] [--hoy aaaa-mm-dd] [--forzar]\n"
    "\n"
    "Crea la base de datos de demostración ARCHIVO y QV_ESTADISTICAS.db en la misma carpeta.\n"
    "  --documentos N   cantidad de comprobantes (por omisión 2000)\n"
    "  --clientes N     cantidad de clientes (por omisión 200)\n"
    "  --semilla S      semilla de los datos; la misma semilla da la misma base (por omisión 1)\n"
    "  --hoy FECHA      último día de los 90 días de comprobantes (por omisión, hoy)\n"
    "  --forzar         reemplaza los archivos existentes\n";

// Returns 2, so an argument error exits with a different status from a failed database creation,
// which returns 1.
int Uso(const QString &error) {
  if (!error.isEmpty()) std::fprintf(stderr, "zdlv-demo: %s\n\n", qUtf8Printable(error));
  std::fputs(kUso, stderr);
  return 2;
}

// What Parse hands back to main: the target path, kept apart from the generation options.
struct Parsed {
  QString file;
  demo::Options options;
};

// Parses the arguments; on error leaves `error` set.
std::optional<Parsed> Parse(const QStringList &args, QString &error) {
  Parsed p;
  for (int i = 0; i < args.size(); ++i) {
    QString arg = args.at(i);
    QString value;
    bool hasValue = false;
    // An option written as "--clientes=50" is split at the first '=' so the checks below compare
    // only the name. The text after the '=' becomes the value, even when it is empty.
    const int eq = arg.indexOf(QLatin1Char('='));
    if (arg.startsWith(QLatin1String("--")) && eq > 0) {
      value = arg.mid(eq + 1);
      arg = arg.left(eq);
      hasValue = true;
    }
    // Takes the value from the '=' part when there is one; otherwise it consumes the following
    // argument, so "--semilla 7" moves i past the 7. Returns false when the last argument has no
    // value after it.
    auto next = [&]() -> bool {
      if (hasValue) return true;
      if (i + 1 >= args.size()) {
        error = QStringLiteral("falta el valor de %1").arg(arg);
        return false;
      }
      value = args.at(++i);
      return true;
    };
    if (arg == QLatin1String("--documentos")) {
      if (!next()) return std::nullopt;
      bool ok = false;
      p.options.documentos = value.toInt(&ok);
      // Zero documents is accepted; a negative count or a non-number is not.
      if (!ok || p.options.documentos < 0) {
        error = QStringLiteral("cantidad de documentos inválida: %1").arg(value);
        return std::nullopt;
      }
    } else if (arg == QLatin1String("--clientes")) {
      if (!next()) return std::nullopt;
      bool ok = false;
      p.options.clientes = value.toInt(&ok);
      if (!ok || p.options.clientes < 1 || p.options.clientes > 1000000) {
        error = QStringLiteral("cantidad de clientes inválida: %1").arg(value);
        return std::nullopt;
      }
    } else if (arg == QLatin1String("--semilla")) {
      if (!next()) return std::nullopt;
      bool ok = false;
      p.options.semilla = value.toULongLong(&ok);
      if (!ok) {
        error = QStringLiteral("semilla inválida: %1").arg(value);
        return std::nullopt;
      }
    } else if (arg == QLatin1String("--hoy")) {
      if (!next()) return std::nullopt;
      p.options.hoy = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
      if (!p.options.hoy.isValid()) {
        error = QStringLiteral("fecha inválida: %1 (use aaaa-mm-dd)").arg(value);
        return std::nullopt;
      }
    } else if (arg == QLatin1String("--forzar") && !hasValue) {
      p.options.forzar = true;
    } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
      error = QStringLiteral("opción desconocida: %1").arg(args.at(i));
      return std::nullopt;
    } else if (p.file.isEmpty()) {
      p.file = arg;
    } else {
      error = QStringLiteral("sobra el argumento %1").arg(arg);
      return std::nullopt;
    }
  }
  if (p.file.isEmpty()) {
    error = QStringLiteral("falta el nombre del archivo");
    return std::nullopt;
  }
  return p;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  // Drops the program path so that only the user's arguments remain.
  args.removeFirst();
  // Help is searched for in every argument before parsing, so it wins even when other arguments
  // are invalid.
  if (args.contains(QLatin1String("--ayuda")) || args.contains(QLatin1String("-h")) ||
      args.contains(QLatin1String("--help"))) {
    std::fputs(kUso, stdout);
    return 0;
  }
  QString error;
  const std::optional<Parsed> parsed = Parse(args, error);
  if (!parsed) return Uso(error);

  // The timer covers only the database creation, not parsing or printing.
  QElapsedTimer timer;
  timer.start();
  try {
    demo::CreateDemoDatabase(parsed->file, parsed->options);
  } catch (const demo::DemoError &e) {
    std::fprintf(stderr, "zdlv-demo: %s\n", qUtf8Printable(e.message()));
    return 1;
  }
  // Without --hoy, the summary reports the current date.
  const QDate hoy = parsed->options.hoy.isValid() ? parsed->options.hoy : QDate::currentDate();
  std::printf("Base de demostración creada: %s (%d comprobantes, semilla %llu, hasta el %s) en %.1f s\n",
              qUtf8Printable(parsed->file), parsed->options.documentos,
              static_cast<unsigned long long>(parsed->options.semilla),
              qUtf8Printable(hoy.toString(QStringLiteral("dd/MM/yyyy"))), timer.elapsed() / 1000.0);
  std::printf("Base de estadísticas: %s\n", qUtf8Printable(demo::StatisticsFileFor(parsed->file)));
  return 0;
}
