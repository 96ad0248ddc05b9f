// zdlv-bench: timings of the program's pieces, each against the plainest way to do the same job.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "bench_commands.h"

namespace {
const bench::Command kCommands[] = {
    {"lista", "lista [--filas N] [--estandar]   list model and view: load, sort, tick", bench::Lista},
    {"cargar", "cargar [--documentos N] [--vueltas R]   document query of the pending tab vs. the engine",
     bench::Cargar},
    {"reporte", "reporte [--documentos N]   control report of all documents: read, PDF, whole print",
     bench::Reporte},
    {"grabar", "grabar [--documentos N]   save of N ticked documents vs. one prepared UPDATE", bench::Grabar},
    {"consulta", "consulta [--clientes N]   customer picker: open, find per keystroke", bench::Consulta},
    {"escanear", "escanear [--documentos N] [--escaneos N]   scans into the box of a long pending list",
     bench::Escanear},
    {"inicio", "inicio [--documentos N] [--vueltas R]   program start to loaded list vs. a plain window",
     bench::Inicio},
    {"marcar", "marcar [--documentos N]   the command line's marcar of N keys vs. the screen's save of them",
     bench::Marcar},
};

int Usage() {
  std::fprintf(stderr, "uso: zdlv-bench COMANDO [opciones]\n");
  for (const bench::Command &c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}
}  // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show up as they come, also through a pipe
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) return Usage();
  for (const bench::Command &c : kCommands)
    if (args.first() == QLatin1String(c.name)) return c.run(args.mid(1));
  return Usage();
}
