// marcar: the command line's marcar of N document keys read from a file against the screen's save of
// the same N ticked documents, in the same run, on the same connection. Both end in the same rows
// written; every round starts from the same N pending documents. Medians of a few rounds.
#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_dialogs.h"
#include "bench_timing.h"
#include "cli.h"
#include "document_columns.h"
#include "frm_cec.h"
#include "list_view.h"

namespace bench {

int Marcar(const QStringList &args) {
  const long long n = DocumentsOption(args, 2000, 1'000'000);
  if (n < 0) return 2;
  QTemporaryDir dir;
  const QDate hoy = QDate::currentDate();
  const QString file = CreateDemoIn(dir, {.documentos = int(n), .hoy = hoy});
  if (file.isEmpty()) return 1;
  const QString keys = dir.filePath(QStringLiteral("claves.txt"));

  sqlite3 *raw = OpenForWriting(file);
  if (!raw) return 1;
  std::FILE *quiet = std::fopen("/dev/null", "w");
  std::FILE *summary = std::tmpfile();
  if (!quiet || !summary) return 1;

  UnattendedRun dialogs;
  int exitCode = 0;
  {
    FrmCEC form;
    OpenOnDemoPending(form, hoy);

    const int rounds = n <= 5000 ? 5 : 3;
    std::vector<double> cli, screen;
    long pending = 0, listed = 0, bySave = 0, byCli = 0;
    int status = 0;
    for (int r = 0; r < rounds; ++r) {
      pending = ResetToPending(raw);
      form.CargarCPTE();
      form.CmdMarcar_Click();
      listed = form.ListView1->items()->checkedCount();
      // The same documents as keys, one a line, as a delivery app would hand them over.
      QFile out(keys);
      if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
      for (int i = 0; i < form.ListView1->Count(); ++i)
        out.write((form.ListView1->SubItems(i, delivery::Col(delivery::DocumentColumn::TC)) +
                   form.ListView1->SubItems(i, delivery::Col(delivery::DocumentColumn::IdComprobante)) +
                   QLatin1Char('\n'))
                      .toUtf8());
      out.close();
      screen.push_back(TimeMs([&] { form.GrabarMarcas(); }));
      bySave = MarkedDocuments(raw);

      ResetToPending(raw);
      cli.push_back(TimeMs([&] {
        status = cli::Run({QStringLiteral("marcar"), kDemoParams, keys}, summary, quiet);
      }));
      byCli = MarkedDocuments(raw);
      if (status != 0) break;
    }
    std::printf("marcar: %lld comprobantes, %ld pendientes, %ld claves, mediana de %d vueltas\n", n, pending,
                listed, rounds);
    PrintRow("Grabar de la pantalla", Median(screen));
    PrintRow("marcar desde un archivo", Median(cli), Median(screen));
    if (status != 0 || listed != pending || bySave != listed || byCli != listed || form.HuboError ||
        dialogs.shown > 0) {
      std::fprintf(stderr,
                   "resultados distintos: estado %d, pendientes %ld, claves %ld, grabados %ld / %ld, "
                   "dialogos %d\n",
                   status, pending, listed, bySave, byCli, dialogs.shown);
      exitCode = 1;
    }
    form.close();
  }
  std::fclose(quiet);
  std::fclose(summary);
  sqlite3_close(raw);
  return exitCode;
}

}  // namespace bench
