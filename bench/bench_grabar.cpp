// grabar: the save of the pending tab with every one of N pending documents ticked (one transaction,
// per document its row read, its delivery date and its stamp), against its floor: zdlv-floor-update,
// one prepared UPDATE of the same rows in one transaction straight on SQLite. Every round starts from
// the same pending documents; medians.
#include <QCoreApplication>
#include <QTabWidget>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_opening.h"
#include "bench_process.h"
#include "bench_timing.h"
#include "frm_cec.h"
#include "list_view.h"

namespace bench {

int Grabar(const QStringList &args, Table &table) {
  const Opening opening("grabar", args, {.documentos = 20000, .most = 1'000'000});
  if (!opening.ok()) return 2;
  sqlite3 *raw = OpenForWriting(opening.file());
  if (!raw) return 1;
  FrmCEC form;
  OpenOnDemoPending(form, opening.hoy());
  const QString keys = opening.path(QStringLiteral("claves.txt"));
  const QStringList floor = {Beside(QStringLiteral("zdlv-floor-update")), opening.file(), keys};
  const QString out = opening.path(QStringLiteral("piso.txt"));
  long pending = 0, listed = 0, marked = 0, floorMarked = 0;
  const std::vector<Sample> medians =
      InterleavedMedians(opening.vueltas(), {
                                                [&] {
                                                  pending = ResetToPending(raw);
                                                  form.CargarCPTE();
                                                  form.CmdMarcar_Click();
                                                  listed = form.ListView1->items()->checkedCount();
                                                  WriteListedKeys(form, keys, listed);
                                                  // The window settles before the operator can press the
                                                  // button: the loaded list's first paint and the scan box's
                                                  // index are not the save's work.
                                                  QCoreApplication::processEvents();
                                                  const Sample ms = Measure([&] { form.GrabarMarcas(); });
                                                  marked = MarkedDocuments(raw);
                                                  return ms;
                                                },
                                                [&] {
                                                  ResetToPending(raw);
                                                  const ProcessRun run = RunProcess(floor, out);
                                                  floorMarked = run.ok ? MarkedDocuments(raw) : -1;
                                                  return run.work();
                                                },
                                            });
  form.CmdDesmarcar_Click();  // nothing left ticked: the window closes without asking
  form.close();
  sqlite3_close(raw);
  table.Add({QStringLiteral("grabar %1 marcados").arg(listed), medians[0], medians[1]});
  if (listed != pending || marked != listed || floorMarked != listed || form.HuboError ||
      opening.dialogs() > 0) {
    std::fprintf(stderr,
                 "grabar: resultados distintos: pendientes %ld, marcados %ld, grabados %ld / %ld, error %d, "
                 "dialogos %d\n",
                 pending, listed, marked, floorMarked, int(form.HuboError), opening.dialogs());
    return 1;
  }
  return 0;
}

}  // namespace bench
