// reporte: the control report of all N documents of a demo database (empty selection), timed in
// its parts: reading the rows through the report engine, laying them out as a PDF, and the whole
// print; the read is set against the same SELECT on SQLite itself.
#include <sqlite3.h>

#include <QDate>
#include <QFileInfo>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_dialogs.h"
#include "bench_timing.h"
#include "report_engine.h"
#include "startup.h"
#include "tsql_adapter.h"

namespace bench {

int Reporte(const QStringList &args) {
  const long long n = DocumentsOption(args, 2000, 10'000'000);
  if (n < 0) return 2;
  QTemporaryDir dir;
  QString file;
  const double createMs =
      TimeMs([&] { file = CreateDemoIn(dir, {.documentos = int(n), .hoy = QDate::currentDate()}); });
  if (file.isEmpty()) return 1;

  UnattendedRun dialogs;
  int exitCode = 0;
  {
    QString cadena;
    shell::IniciarAplicacion(false, kDemoParams, cadena, 3);
    maker::ReportEngine &engine = maker::Reports();
    engine.SetFormulas({QStringLiteral("parametros= '(Todos los comprobantes)'")}, 1);
    QString empresa = QStringLiteral("empresa = 'Demo'"), encabezado = QStringLiteral("Encabezado = ''"),
            pie = QStringLiteral("PiePagina = ''"), titulo = QStringLiteral("NombreRep = 'Control'");
    const int rounds = n <= 20000 ? 3 : 1;
    double read = 0, layout = 0, print = 0, raw = 0;
    long rows = 0, rawRows = 0;
    qint64 bytes = 0;
    for (int r = 0; r < rounds; ++r) {
      maker::ReportData data;
      const double rd = TimeMs([&] {
        data = engine.ReadReport(QStringLiteral("ZDLVcpte"), QString(), QStringLiteral("Demo"), QString(),
                                 QString(), QStringLiteral("Control"));
      });
      const double ly = TimeMs([&] {
        QPdfWriter writer(dir.filePath(QStringLiteral("layout.pdf")));
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        maker::RenderReport(data, writer);
      });
      QString pdf;
      const double pr = TimeMs([&] {
        pdf = engine.PrintReport(QStringLiteral("ZDLVcpte"), {QString()}, QString(), QString(), empresa,
                                 encabezado, pie, titulo);
      });
      const double rw = TimeMs([&] {
        rawRows = RawSelectRows(file, maker::ReportEngine::ReportStatement(QStringLiteral("ZDLVcpte"), {}));
      });
      rows = long(data.rows.size());
      bytes = QFileInfo(pdf).size();
      read = r == 0 ? rd : std::min(read, rd);
      layout = r == 0 ? ly : std::min(layout, ly);
      print = r == 0 ? pr : std::min(print, pr);
      raw = r == 0 ? rw : std::min(raw, rw);
    }
    std::printf(
        "reporte: %lld comprobantes en la base (creada en %.1f s), %ld en el reporte, PDF de %.1f KiB\n", n,
        createMs / 1000, rows, bytes / 1024.0);
    PrintRow("reporte completo (leer + PDF)", print);
    PrintRow("  lectura de los comprobantes", read, raw);
    PrintRow("  armado del PDF", layout);
    std::printf("  memoria residente %.0f MiB\n", ResidentMiB());
    if (rows != n || rawRows != n || dialogs.shown > 0) {
      std::fprintf(stderr, "resultados distintos: reporte %ld, SQLite %ld, dialogos %d\n", rows, rawRows,
                   dialogs.shown);
      exitCode = 1;
    }
  }
  maker::ReleaseReports();
  return exitCode;
}

}  // namespace bench
