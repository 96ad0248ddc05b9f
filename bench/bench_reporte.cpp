// reporte: the control report of all N documents of a demo database (empty selection): read and
// written as a PDF by the report engine, against its floor zdlv-floor-reporte, a minimal QPdfWriter
// program reading the same SELECT straight from the file onto the same page, font, columns and
// groups. Interleaved rounds, medians of each one's own timing of the work.
#include <QFileInfo>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_opening.h"
#include "bench_process.h"
#include "bench_timing.h"
#include "report_engine.h"
#include "startup.h"

namespace bench {

int Reporte(const QStringList &args, Table &table) {
  const Opening opening("reporte", args, {.documentos = 20000});
  if (!opening.ok()) return 2;
  // The engine lets go of the shared connection before the opening releases it.
  struct ReleaseReports {
    ~ReleaseReports() { maker::ReleaseReports(); }
  } release;
  {
    QString cadena;
    shell::IniciarAplicacion(false, kDemoParams, cadena, 3);
    const QString sql = opening.path(QStringLiteral("reporte.sql"));
    if (!WriteAdapted(opening.file(), maker::ReportEngine::ReportStatement(QStringLiteral("ZDLVcpte"), {}),
                      sql))
      return 1;
    maker::ReportEngine &engine = maker::Reports();
    engine.SetFormulas({QStringLiteral("parametros= '(Todos los comprobantes)'")}, 1);
    QString empresa = QStringLiteral("empresa = 'Demo'"), encabezado = QStringLiteral("Encabezado = ''"),
            pie = QStringLiteral("PiePagina = ''"), titulo = QStringLiteral("NombreRep = 'Control'");
    const QStringList floor = {Beside(QStringLiteral("zdlv-floor-reporte")), opening.file(), sql,
                               opening.path(QStringLiteral("piso.pdf"))};
    const QString out = opening.path(QStringLiteral("piso.txt"));
    QString pdf;
    long floorRows = -1;
    const std::vector<Sample> medians =
        InterleavedMedians(opening.vueltas(), {
                                                  [&] {
                                                    return Measure([&] {
                                                      pdf = engine.PrintReport(
                                                          QStringLiteral("ZDLVcpte"), {QString()}, QString(),
                                                          QString(), empresa, encabezado, pie, titulo);
                                                    });
                                                  },
                                                  [&] {
                                                    const ProcessRun run = RunProcess(floor, out);
                                                    floorRows = run.ok ? run.rows : -1;
                                                    return run.work();
                                                  },
                                              });
    const long rows = long(opening.documentos());
    table.Add({QStringLiteral("reporte %1 comprobantes (%2 KiB)").arg(rows).arg(QFileInfo(pdf).size() / 1024),
               medians[0], medians[1]});
    if (pdf.isEmpty() || floorRows != rows || opening.dialogs() > 0) {
      std::fprintf(stderr, "reporte: resultados distintos: PDF %s, piso %ld filas de %ld, dialogos %d\n",
                   qPrintable(pdf), floorRows, rows, opening.dialogs());
      return 1;
    }
  }
  return 0;
}

}  // namespace bench
