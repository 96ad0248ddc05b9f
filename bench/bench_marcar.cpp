// marcar: the command line's `ZDLVcpte marcar` of K keys of the pending list (--claves K), run as a
// whole process, against its floor zdlv-floor-update (reads the same keys, one prepared UPDATE in one
// transaction) as a whole process too; and both with an empty keys file, which is the process's own
// cost. Wall time and peak resident memory; every run starts with every document pending.
#include <QFile>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_opening.h"
#include "bench_process.h"
#include "bench_timing.h"
#include "frm_cec.h"
#include "list_view.h"

namespace bench {

int Marcar(const QStringList &args, Table &table) {
  const Opening opening("marcar", args, {.documentos = 100000});
  const long long wanted = IntOption(args, QStringLiteral("--claves"), 20000);
  if (!opening.ok() || wanted <= 0) return 2;
  sqlite3 *raw = OpenForWriting(opening.file());
  if (!raw) return 1;
  // Every document pending, at the start and before each run.
  ResetToPending(raw);
  const QString keys = opening.path(QStringLiteral("claves.txt"));
  const QString none = opening.path(QStringLiteral("vacio.txt"));
  long written = 0;
  {
    FrmCEC form;
    OpenOnDemoPending(form, opening.hoy());
    form.CargarCPTE();
    written = WriteListedKeys(form, keys, long(wanted));
    form.close();
  }
  QFile(none).open(QIODevice::WriteOnly);
  const long before = MarkedDocuments(raw);

  const QString program = Beside(QStringLiteral("ZDLVcpte"));
  const QString floorProgram = Beside(QStringLiteral("zdlv-floor-update"));
  const QString out = opening.path(QStringLiteral("salida.txt"));
  std::vector<ProcessRun> runs(4);
  long oursMarked = 0, floorMarked = 0;
  bool ok = true;
  auto timed = [&](int which, const QStringList &argv, long *marked) {
    ResetToPending(raw);
    runs[size_t(which)] = RunProcess(argv, out);
    ok = ok && runs[size_t(which)].ok;
    if (marked) *marked = MarkedDocuments(raw) - before;
    return runs[size_t(which)].whole();
  };
  std::vector<std::vector<double>> peaks(4);
  auto withPeak = [&](int which, const QStringList &argv, long *marked) {
    return [&, which, argv, marked] {
      const Sample ms = timed(which, argv, marked);
      peaks[size_t(which)].push_back(runs[size_t(which)].peakMiB);
      return ms;
    };
  };
  const std::vector<Sample> medians = InterleavedMedians(
      opening.vueltas(),
      {
          withPeak(0, {program, QStringLiteral("marcar"), opening.processParams(), keys}, &oursMarked),
          withPeak(1, {floorProgram, opening.file(), keys}, &floorMarked),
          withPeak(2, {program, QStringLiteral("marcar"), opening.processParams(), none}, nullptr),
          withPeak(3, {floorProgram, opening.file(), none}, nullptr),
      });
  ResetToPending(raw);
  sqlite3_close(raw);
  std::vector<double> peak;
  for (const std::vector<double> &p : peaks) peak.push_back(Median(p));
  table.Add(
      {QStringLiteral("marcar %1 claves (proceso)").arg(written), medians[0], medians[1], peak[0], peak[1]});
  table.Add({QStringLiteral("marcar sin claves (proceso)"), medians[2], medians[3], peak[2], peak[3]});
  if (!ok || oursMarked != written || floorMarked != written) {
    std::fprintf(
        stderr,
        "marcar: resultados distintos: claves %ld, marcados %ld / %ld (el piso dice %ld), fin %d %d\n",
        written, oursMarked, floorMarked, runs[1].rows, runs[0].ok, runs[1].ok);
    return 1;
  }
  return 0;
}

}  // namespace bench
