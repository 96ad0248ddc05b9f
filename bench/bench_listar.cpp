// listar: the command line's `ZDLVcpte listar --formato csv` of the pending list run as a whole
// process, its output to a file, against its floor: zdlv-floor-select writing the same SELECT with
// the packages as CSV (as `sqlite3 -csv` would), also a whole process. Wall time and peak resident
// memory; medians.
#include <QFile>
#include <algorithm>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_opening.h"
#include "bench_process.h"
#include "bench_timing.h"
#include "frm_cec.h"
#include "query_documents.h"

namespace bench {

namespace {

long LinesOf(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return -1;
  long n = 0;
  char buffer[1 << 16];
  for (qint64 got; (got = f.read(buffer, sizeof buffer)) > 0;)
    n += long(std::count(buffer, buffer + got, '\n'));
  return n;
}

}  // namespace

int Listar(const QStringList &args, Table &table) {
  const Opening opening("listar", args, {.documentos = 100000});
  if (!opening.ok()) return 2;
  const QString sql = opening.path(QStringLiteral("listar.sql"));
  {
    FrmCEC form;
    OpenOnDemoPending(form, opening.hoy());
    if (!WriteAdapted(opening.file(),
                      SelectWithPackages(delivery::BuildDocumentQuery(form.FiltroActual()).sql), sql)) {
      std::fprintf(stderr, "listar: no se pudo preparar la consulta del piso\n");
      return 1;
    }
    form.close();
  }
  const QStringList ours = {Beside(QStringLiteral("ZDLVcpte")), QStringLiteral("listar"),
                            opening.processParams(), QStringLiteral("--formato"), QStringLiteral("csv")};
  const QStringList floor = {Beside(QStringLiteral("zdlv-floor-select")), opening.file(), sql,
                             QStringLiteral("--csv")};
  const QString oursOut = opening.path(QStringLiteral("listar.csv"));
  const QString floorOut = opening.path(QStringLiteral("piso.csv"));
  std::vector<double> oursMiB, floorMiB;
  bool ok = true;
  auto run = [&](const QStringList &argv, const QString &out, std::vector<double> &peaks) {
    return [&] {
      const ProcessRun r = RunProcess(argv, out);
      ok = ok && r.ok;
      peaks.push_back(r.peakMiB);
      return r.whole();
    };
  };
  const std::vector<Sample> medians =
      InterleavedMedians(opening.vueltas(), {run(ours, oursOut, oursMiB), run(floor, floorOut, floorMiB)});
  const long oursRows = LinesOf(oursOut) - 1, floorRows = LinesOf(floorOut) - 1;
  table.Add({QStringLiteral("listar csv %1 filas (proceso)").arg(oursRows), medians[0], medians[1],
             Median(oursMiB), Median(floorMiB)});
  if (!ok || oursRows != floorRows) {
    std::fprintf(stderr, "listar: resultados distintos: filas %ld / %ld (%s)\n", oursRows, floorRows,
                 qPrintable(oursOut));
    return 1;
  }
  return 0;
}

}  // namespace bench
