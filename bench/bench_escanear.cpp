// escanear: scans into the box of the pending tab with a long list loaded, each ending with Enter
// and a paint of the window, as a barcode reader drives it. Against the plainest look-up: walking the
// list's rows comparing each row's type and number with the scanned key.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QTabWidget>
#include <cstdio>
#include <random>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_opening.h"
#include "bench_timing.h"
#include "document_columns.h"
#include "frm_cec.h"
#include "list_view.h"
#include "scan_to_tick.h"

namespace bench {

namespace {

QString RowKey(const ui::ListModel &m, int row) {
  return m.text(row, delivery::Col(delivery::DocumentColumn::TC)).trimmed() +
         m.text(row, delivery::Col(delivery::DocumentColumn::IdComprobante)).trimmed();
}

// The baseline: the first row whose key, in the scan's form, equals the scanned one.
int LinearFind(const ui::ListModel &m, const QString &scanned) {
  const QString key = delivery::ScanKey(scanned);
  for (int row = 0; row < m.count(); ++row)
    if (delivery::ScanKey(RowKey(m, row)) == key) return row;
  return -1;
}

}  // namespace

int Escanear(const QStringList &args, Table &table) {
  const long long scans = IntOption(args, QStringLiteral("--escaneos"), 500);
  if (scans <= 0 || scans > 100'000) {
    std::fprintf(stderr, "escanear: --escaneos necesita un numero positivo\n");
    return 2;
  }
  const Opening opening("escanear", args, {.documentos = 66000, .most = 1'000'000, .vueltas = 1});
  if (!opening.ok()) return 2;
  {
    // Every document pending, so the list holds all of them.
    sqlite3 *raw = OpenForWriting(opening.file());
    if (!raw) return 1;
    ResetToPending(raw);
    sqlite3_close(raw);
  }
  const long long n = opening.documentos();
  int exitCode = 0;
  {
    FrmCEC form;
    OpenOnDemoPending(form, opening.hoy());
    const double load = TimeMs([&] { form.CargarCPTE(); });
    // The index is built as soon as the window gets back to its events, with the first paint.
    const double settle = TimeMs([] { QCoreApplication::processEvents(); });
    const ui::ListModel &model = *form.ListView1->items();
    const int rows = model.count();
    std::printf("escanear: %lld comprobantes, %d en la lista (cargada en %.0f ms), %lld escaneos\n", n, rows,
                load, scans);
    PrintRow("indice y primer dibujo tras la carga", settle);
    if (rows == 0) {
      std::fprintf(stderr, "la lista quedo vacia\n");
      exitCode = 1;
    } else {
      // Distinct rows spread over the list, in a fixed random order; every tenth scanned twice.
      std::mt19937 rng(20260613);
      std::uniform_int_distribution<int> pick(0, rows - 1);
      QStringList keys;
      for (long long i = 0; i < scans; ++i)
        keys << (i % 10 == 9 && i > 0 ? keys.value(int(i) - 5) : RowKey(model, pick(rng)));

      const double first = TimeMs([&] {
        form.TxtEscanear->setText(keys.first());
        form.EscanearComprobante();
        QCoreApplication::processEvents();
      });
      double total = 0, worst = 0;
      for (qsizetype i = 1; i < keys.size(); ++i) {
        const double ms = TimeMs([&] {
          form.TxtEscanear->setText(keys[i]);
          form.EscanearComprobante();
          QCoreApplication::processEvents();
        });
        total += ms;
        worst = std::max(worst, ms);
      }
      const double perScan = keys.size() > 1 ? total / double(keys.size() - 1) : first;

      // The baseline over a sample of the same keys.
      const int sample = int(std::min<qsizetype>(keys.size(), 50));
      long found = 0;
      const double linear = TimeMs([&] {
        for (int i = 0; i < sample; ++i) found += LinearFind(model, keys[i]) >= 0;
      });

      QStringList distinct = keys;
      distinct.removeDuplicates();
      PrintRow("primer escaneo", first);
      std::printf("  %-34s %10.3f ms  (peor %.3f ms, objetivo < 16 ms)\n", "promedio por escaneo", perScan,
                  worst);
      PrintRow("  contra recorrer la lista", perScan, linear / sample);
      table.Add({QStringLiteral("escanear: por escaneo (%1 filas)").arg(rows), perScan, linear / sample});
      std::printf("  marcados %d de %lld distintos, %s\n", form.ListView1->items()->checkedCount(),
                  static_cast<long long>(distinct.size()), qPrintable(form.LblMarcCpte->text()));
      if (form.ListView1->items()->checkedCount() != distinct.size() || found != sample ||
          opening.dialogs() > 0) {
        std::fprintf(stderr, "resultados distintos: marcados %d, esperados %lld, dialogos %d\n",
                     form.ListView1->items()->checkedCount(), static_cast<long long>(distinct.size()),
                     opening.dialogs());
        exitCode = 1;
      }
    }
    form.CmdDesmarcar_Click();  // nothing left ticked: the window closes without asking
    form.close();
  }
  return exitCode;
}

}  // namespace bench
