// cargar: "&Cargar Comprobantes" on the pending tab of a demo database of N documents, with no filter
// but the date range that covers them all, against its floor: the same SELECT with the packages as a
// correlated subquery, read straight from the file by zdlv-floor-select. Interleaved rounds, medians.
#include <QTabWidget>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_opening.h"
#include "bench_process.h"
#include "bench_timing.h"
#include "frm_cec.h"
#include "list_view.h"
#include "query_documents.h"

namespace bench {

int Cargar(const QStringList &args, Table &table) {
  const Opening opening("cargar", args, {.documentos = 100000});
  if (!opening.ok()) return 2;
  FrmCEC form;
  OpenOnDemoPending(form, opening.hoy());
  const QString sql = opening.path(QStringLiteral("cargar.sql"));
  if (!WriteAdapted(opening.file(), SelectWithPackages(delivery::BuildDocumentQuery(form.FiltroActual()).sql),
                    sql)) {
    std::fprintf(stderr, "cargar: no se pudo preparar la consulta del piso\n");
    return 1;
  }
  const QStringList floor = {Beside(QStringLiteral("zdlv-floor-select")), opening.file(), sql};
  const QString out = opening.path(QStringLiteral("piso.txt"));
  long floorRows = -1;
  const std::vector<Sample> medians =
      InterleavedMedians(opening.vueltas(), {
                                                [&] { return Measure([&] { form.CargarCPTE(); }); },
                                                [&] {
                                                  const ProcessRun run = RunProcess(floor, out);
                                                  floorRows = run.ok ? run.rows : -1;
                                                  return run.work();
                                                },
                                            });
  const long listed = form.ListView1->Count();
  form.close();
  table.Add({QStringLiteral("cargar %1 (%2 listados)").arg(opening.documentos()).arg(listed), medians[0],
             medians[1]});
  if (floorRows != listed || opening.dialogs() > 0) {
    std::fprintf(stderr, "cargar: resultados distintos: lista %ld, piso %ld, dialogos %d\n", listed,
                 floorRows, opening.dialogs());
    return 1;
  }
  return 0;
}

}  // namespace bench
