// inicio: the program started on a demo database of N documents until its pending list is loaded and
// captured (`ZDLVcpte --captura`), against the plainest program doing the same visible job
// (`zdlv-plain-window`: one SELECT with the packages into a vector model in a QTreeView, captured).
// Both as whole processes, interleaved; medians of the wall time and of the peak resident memory.
#include <QFile>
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

int Inicio(const QStringList &args, Table &table) {
  const Opening opening("inicio", args, {.documentos = 100000});
  if (!opening.ok()) return 2;
  // The statement the window runs at start-up, with its packages; and the documents it lists.
  const QString sql = opening.path(QStringLiteral("inicio.sql"));
  long listed = 0;
  {
    FrmCEC form;
    form.Parametros = kDemoParams;
    form.Form_Load();
    form.SSTab1->setCurrentIndex(FrmCEC::TabPendientes);
    form.CargarCPTE();
    listed = form.ListView1->Count();
    if (!WriteAdapted(opening.file(),
                      SelectWithPackages(delivery::BuildDocumentQuery(form.FiltroActual()).sql), sql)) {
      std::fprintf(stderr, "inicio: no se pudo preparar la consulta de la ventana\n");
      return 1;
    }
    form.close();
  }
  const QStringList ours = {Beside(QStringLiteral("ZDLVcpte")), opening.processParams(),
                            QStringLiteral("--captura"), opening.path(QStringLiteral("ours.png"))};
  const QStringList plain = {Beside(QStringLiteral("zdlv-plain-window")), opening.file(), sql,
                             opening.path(QStringLiteral("plain.png"))};
  const QString out = opening.path(QStringLiteral("salida.txt"));

  // One start of each first, so that both find the file in the page cache.
  if (!RunProcess(ours, out).ok || !RunProcess(plain, out).ok) {
    std::fprintf(stderr, "inicio: un programa no termino bien (%s)\n", qPrintable(out));
    return 1;
  }
  std::vector<double> oursMiB, plainMiB;
  bool ok = true;
  auto run = [&](const QStringList &argv, std::vector<double> &peaks) {
    return [&] {
      const ProcessRun r = RunProcess(argv, out);
      ok = ok && r.ok;
      peaks.push_back(r.peakMiB);
      return r.whole();
    };
  };
  const std::vector<Sample> medians =
      InterleavedMedians(opening.vueltas(), {run(ours, oursMiB), run(plain, plainMiB)});
  QFile rows(out);
  const long plainRows = rows.open(QIODevice::ReadOnly) ? rows.readAll().trimmed().toLong() : -1;
  table.Add({QStringLiteral("inicio hasta la lista (%1 filas)").arg(listed), medians[0], medians[1],
             Median(oursMiB), Median(plainMiB)});
  if (!ok || plainRows != listed) {
    std::fprintf(stderr, "inicio: resultados distintos: ventana %ld, simple %ld\n", listed, plainRows);
    return 1;
  }
  return 0;
}

}  // namespace bench
