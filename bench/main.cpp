// zdlv-bench: timings of the program's pieces, each against its floor (a program of its own in this
// folder doing the same work straight on SQLite, with a minimal QPdfWriter or a plain window).
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_commands.h"

namespace {

// Each entry pairs a command's name with its usage line and the function that runs it; RunOne
// matches the name exactly and Usage prints the usage lines in this order.
const bench::Command kCommands[] = {
    {"cargar", "cargar [--documentos N] [--vueltas R]   the pending tab's load vs. one SELECT",
     bench::Cargar},
    {"inicio", "inicio [--documentos N] [--vueltas R]   start to loaded list vs. a plain window (procesos)",
     bench::Inicio},
    {"grabar",
     "grabar [--documentos N] [--vueltas R]   save of the ticked pending list vs. one prepared UPDATE",
     bench::Grabar},
    {"marcar",
     "marcar [--documentos N] [--claves K] [--vueltas R]   `ZDLVcpte marcar` vs. one UPDATE (procesos)",
     bench::Marcar},
    {"listar",
     "listar [--documentos N] [--vueltas R]   `ZDLVcpte listar` CSV vs. the SELECT as CSV (procesos)",
     bench::Listar},
    {"reporte", "reporte [--documentos N] [--vueltas R]   control report vs. a minimal QPdfWriter",
     bench::Reporte},
    {"consulta", "consulta [--clientes N] [--vueltas R]   customer picker: open vs. its SELECT, keystrokes",
     bench::Consulta},
    {"lista", "lista [--filas N] [--estandar]   list model and view: load, sort, tick", bench::Lista},
    {"escanear", "escanear [--documentos N] [--escaneos N]   scans into the box of a long pending list",
     bench::Escanear},
};

// What `todo` runs, in order, with the options each gets; the million is asked for with --millon.
struct Step {
  const char *command;
  QStringList args;
};

// Returns 2 so callers can hand its result straight back as the exit status.
int Usage() {
  std::fprintf(stderr, "uso: zdlv-bench COMANDO [opciones]\n");
  std::fprintf(
      stderr,
      "  todo [--vueltas R] [--millon]   cargar, inicio, grabar, marcar, listar, reporte y consulta, "
      "una tabla; --millon agrega cargar, inicio, listar y marcar con 1000000 comprobantes\n");
  for (const bench::Command &c : kCommands) std::fprintf(stderr, "  %s\n", c.usage);
  return 2;
}

int RunOne(const QString &name, const QStringList &args, bench::Table &table) {
  for (const bench::Command &c : kCommands)
    if (name == QLatin1String(c.name)) return c.run(args, table);
  // An unknown command name prints the usage and ends with 2.
  return Usage();
}

int Todo(const QStringList &args, bench::Table &table) {
  QStringList rounds;
  if (const qsizetype at = args.indexOf(QStringLiteral("--vueltas")); at >= 0) rounds << args.mid(at, 2);
  std::vector<Step> steps = {{"cargar", rounds}, {"inicio", rounds},  {"grabar", rounds},  {"marcar", rounds},
                             {"listar", rounds}, {"reporte", rounds}, {"consulta", rounds}};
  if (args.contains(QStringLiteral("--millon"))) {
    // The million-document steps always take 3 rounds, whatever --vueltas said.
    const QStringList million = QStringList{QStringLiteral("--documentos"), QStringLiteral("1000000")} +
                                QStringList{QStringLiteral("--vueltas"), QStringLiteral("3")};
    for (const char *c : {"cargar", "inicio", "listar", "marcar"}) steps.push_back({c, million});
  }
  // Every step runs even after one fails; the result is the highest status seen, so steps ending
  // 0, 1 and 2 give 2. All of them add to the same table.
  int worst = 0;
  for (const Step &s : steps) worst = std::max(worst, RunOne(QLatin1String(s.command), s.args, table));
  return worst;
}

}  // namespace

int main(int argc, char **argv) {
  // Windows are drawn offscreen unless the caller already chose a platform, so no display is
  // needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // figures show up as they come, also through a pipe
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty()) return Usage();
  bench::Table table;
  const int code = args.first() == QLatin1String("todo") ? Todo(args.mid(1), table)
                                                         : RunOne(args.first(), args.mid(1), table);
  // The table is printed once at the end, also when a command failed; a bare usage call leaves it
  // empty and prints nothing.
  if (!table.empty()) table.Print(stdout);
  return code;
}
