// Fuzz target of the scan box's key reader: lines of "TC<TAB>number" make the list; ScanKey is
// idempotent, and every listed document is found by its own key (its type and number as listed,
// with any blanks around or between), and a number alone by the rule of the index.
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "document_columns.h"
#include "list_model.h"
#include "scan_to_tick.h"

namespace {

using delivery::ScanKey;

[[noreturn]] void Violated(const char *what, const QString &key, int got, int wanted) {
  std::fprintf(stderr, "%s\n  key: \"%s\"\n  row: %d, wanted %d\n", what, qPrintable(key), got, wanted);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  ui::ListModel model;
  for (int i = 0; i < delivery::kDocumentColumnCount; ++i) model.addColumn(QString());
  QList<QStringList> rows;
  for (const QString &line : text.split(QLatin1Char('\n')).mid(0, 64)) {
    if (ScanKey(ScanKey(line)) != ScanKey(line)) Violated("ScanKey is not idempotent", line, 0, 0);
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    rows.append({QString(), tab < 0 ? QString() : line.left(tab), line.mid(tab + 1)});
  }
  model.appendRows(std::move(rows));
  delivery::ScanIndex index(&model);

  const int n = model.count();
  const auto tc = [&](int row) {
    return ScanKey(model.text(row, delivery::Col(delivery::DocumentColumn::TC)));
  };
  const auto number = [&](int row) {
    return ScanKey(model.text(row, delivery::Col(delivery::DocumentColumn::IdComprobante)));
  };
  for (int row = 0; row < n; ++row) {
    if (number(row).isEmpty()) continue;
    const QString full = tc(row) + number(row);
    // The type and number as listed, blanks around and between.
    const QString scanned = QStringLiteral("  ") +
                            model.text(row, delivery::Col(delivery::DocumentColumn::TC)) + QLatin1Char(' ') +
                            model.text(row, delivery::Col(delivery::DocumentColumn::IdComprobante)) +
                            QStringLiteral("\t");
    const int found = index.find(scanned);
    int first = row;
    for (int r = 0; r < row; ++r)
      if (!number(r).isEmpty() && tc(r) + number(r) == full) {
        first = r;
        break;
      }
    if (found != first) Violated("a document is not found by its own key", scanned, found, first);

    // The number alone: a full key first, else the one row with that number, else ambiguous.
    const QString key = number(row);
    int wanted = delivery::ScanIndex::kNotFound, withNumber = 0;
    for (int r = 0; r < n && wanted == delivery::ScanIndex::kNotFound; ++r)
      if (!number(r).isEmpty() && tc(r) + number(r) == key) wanted = r;
    if (wanted == delivery::ScanIndex::kNotFound) {
      for (int r = 0; r < n; ++r)
        if (number(r) == key && ++withNumber == 1) wanted = r;
      if (withNumber > 1) wanted = delivery::ScanIndex::kAmbiguous;
    }
    if (index.find(key) != wanted)
      Violated("a number alone finds the wrong row", key, index.find(key), wanted);
  }
  return 0;
}
