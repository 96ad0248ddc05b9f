// lista: the list model and view with a document list's worth of rows: the load against a vector
// model in the same view class, the sorts against the same rows in a std::vector sorted with
// std::stable_sort over the same collation keys.
#include <QCollator>
#include <QCoreApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "bench_commands.h"
#include "bench_timing.h"
#include "list_view.h"
#include "vector_model.h"

namespace bench {

namespace {
// Every generated row has exactly this many cells, in the same order as kHeaders.
constexpr int kColumns = 12;
constexpr int kNameColumn = 4;    // names with accents and blanks
constexpr int kAmountColumn = 9;  // amounts as text

const char *const kHeaders[kColumns] = {"TC",           "Número",   "Fecha", "Cliente",
                                        "Razón social", "Vendedor", "Kilos", "Bultos",
                                        "M3",           "Importe",  "Caja",  "Observaciones"};
const char *const kTypes[] = {"FAC", "FCB", "NCR", "NDB", "REM", "TIQ"};
const char *const kNames[] = {"Álvarez", "Núñez",  "Pérez",      "García", "Ibáñez", "Ortega",
                              "Muñoz",   "Zapata", "Échevarría", "López",  "Díaz",   "Sosa",
                              "Benítez", "Romero", "Acuña",      "Ruiz"};
const char *const kKinds[] = {"Distribuidora", "Almacén", "Ferretería", "Supermercado", "Kiosco", "Farmacia"};
const char *const kNotes[] = {"", "", "", "Entregar por la mañana", "Llamar antes", "Frágil", "Contado"};

// Draws whole cents from 0 to maxUnits·100 and writes them with '.' every three digits and ','
// before the cents. For 123456789 cents: units "1234567", dots inserted at 4 and then at 1 give
// "1.234.567", and 89 cents gives "1.234.567,89". Five cents gives "0,05".
QString Amount(std::mt19937 &rng, int maxUnits) {
  const int cents = std::uniform_int_distribution<int>(0, maxUnits * 100)(rng);
  QString units = QString::number(cents / 100);
  for (qsizetype i = units.size() - 3; i > 0; i -= 3) units.insert(i, QLatin1Char('.'));
  return units + QLatin1Char(',') + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
}

QList<QStringList> MakeRows(int n) {
  // A fixed seed makes every run generate the same rows, so timings can be compared between runs.
  std::mt19937 rng(20240611);
  auto pick = [&rng](const auto &array) {
    // Picks a uniform index over the whole array. In kNotes, three of the seven entries are empty,
    // so many rows get no note.
    return QString::fromUtf8(array[std::uniform_int_distribution<size_t>(0, std::size(array) - 1)(rng)]);
  };
  QList<QStringList> rows;
  rows.reserve(n);
  for (int i = 0; i < n; ++i) {
    const int customer = std::uniform_int_distribution<int>(1, 5000)(rng);
    QStringList r;
    r.reserve(kColumns);
    // Cells follow kHeaders. The number is "0001-" plus i+1 padded to eight digits (row 0 gives
    // "0001-00000001"). Days stop at 28 so every month is valid. The name repeats for every
    // customer with the same kind, name and customer % 97, so the sorts meet equal keys.
    r << pick(kTypes) << QStringLiteral("0001-%1").arg(i + 1, 8, 10, QLatin1Char('0'))
      << QStringLiteral("%1/%2/2024")
             .arg(std::uniform_int_distribution<int>(1, 28)(rng), 2, 10, QLatin1Char('0'))
             .arg(std::uniform_int_distribution<int>(1, 12)(rng), 2, 10, QLatin1Char('0'))
      << QString::number(customer)
      << pick(kKinds) + QLatin1Char(' ') + pick(kNames) + QStringLiteral(" %1").arg(customer % 97)
      << QStringLiteral("%1").arg(std::uniform_int_distribution<int>(1, 40)(rng), 4) << Amount(rng, 2000)
      << QString::number(std::uniform_int_distribution<int>(1, 60)(rng)) << Amount(rng, 20)
      << Amount(rng, 900000) << QStringLiteral("   1") << pick(kNotes);
    rows.append(std::move(r));
  }
  return rows;
}

// Numeric mode is off, so amounts compare as text character by character: ascending, "9,00" comes
// after "10,00".
QCollator MakeCollator() {
  QCollator c(QLocale(QLocale::Spanish, QLocale::Spain));
  c.setCaseSensitivity(Qt::CaseInsensitive);
  c.setNumericMode(false);
  return c;
}

// The plainest way: rows in a std::vector, collation keys made on each sort, std::stable_sort.
struct PlainRow {
  QStringList cells;
  bool checked = false;
};

// The timing includes making a key for every row on every call, as the plain way would. Rows are
// moved out and back, so the vector keeps the sorted order and the next sort starts from it, just
// as the view does. Because descending uses c > 0 rather than reversing, equal keys keep their
// earlier order in both directions.
double PlainSort(std::vector<PlainRow> &rows, const QCollator &collator, int column, bool ascending) {
  return TimeMs([&] {
    struct Keyed {
      QCollatorSortKey key;
      PlainRow row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (PlainRow &r : rows) keyed.push_back({collator.sortKey(r.cells.value(column)), std::move(r)});
    std::stable_sort(keyed.begin(), keyed.end(), [ascending](const Keyed &a, const Keyed &b) {
      const int c = a.key.compare(b.key);
      return ascending ? c < 0 : c > 0;
    });
    for (size_t i = 0; i < keyed.size(); ++i) rows[i] = std::move(keyed[i].row);
  });
}

// processEvents runs pending layout and updates first. repaint then draws synchronously, so a
// timed block includes its drawing.
void Paint(QWidget *view) {
  QCoreApplication::processEvents();
  view->repaint();
}

// Runs only with --estandar, after the main view is hidden. It builds one item per cell and sorts
// only the name column, both ways.
void StandardItemBaseline(const QList<QStringList> &data) {
  std::printf("\nQStandardItemModel, the same rows (one item per cell):\n");
  QStandardItemModel model;
  QTreeView view;
  view.setUniformRowHeights(true);
  view.resize(1200, 600);
  view.show();
  Paint(&view);
  const double load = TimeMs([&] {
    // Filled before the view sees it: row by row into a shown view takes minutes.
    model.setColumnCount(kColumns);
    for (const QStringList &r : data) {
      QList<QStandardItem *> row;
      row.reserve(kColumns);
      for (const QString &cell : r) {
        auto *item = new QStandardItem(cell);
        // Only the first cell of each row is checkable, matching a check box in the first column.
        item->setCheckable(row.isEmpty());
        row.append(item);
      }
      model.appendRow(row);
    }
    view.setModel(&model);
    Paint(&view);
  });
  PrintRow("carga", load);
  PrintRow("orden ascendente (Razón social)", TimeMs([&] {
             model.sort(kNameColumn, Qt::AscendingOrder);
             Paint(&view);
           }));
  PrintRow("orden descendente (Razón social)", TimeMs([&] {
             model.sort(kNameColumn, Qt::DescendingOrder);
             Paint(&view);
           }));
}
}  // namespace

int Lista(const QStringList &args, Table &table) {
  // The upper limit of 10,000,000 keeps the later cast to int exact.
  const long long filas = IntOption(args, QStringLiteral("--filas"), 200000);
  if (filas <= 0 || filas > 10'000'000) {
    std::fprintf(stderr, "lista: --filas necesita un número entre 1 y 10000000\n");
    return 2;
  }
  const int n = static_cast<int>(filas);
  std::printf("lista: %d filas x %d columnas\n", n, kColumns);

  QList<QStringList> data;
  const double made = TimeMs([&] { data = MakeRows(n); });
  std::printf("  datos generados en %.1f ms\n\n", made);
  std::printf("  %-34s %13s %13s %9s\n", "", "ListModel", "vector", "razón");

  // Ours: the widget as the forms use it, shown (offscreen) so that layout and paint count.
  const double rssBefore = ResidentMiB();
  // Built and shown before the load, so the load's timing excludes making the widget but the
  // memory difference includes it.
  ui::ListView view;
  view.resize(1200, 600);
  for (const char *h : kHeaders) view.AddColumnHeader(QString::fromUtf8(h), 1200);
  view.SetCheckboxes(true);
  view.SetFullRowSelect(true);
  view.show();
  Paint(&view);

  QList<QStringList> forModel = data;  // shares the texts, as rows read from a recordset would not
  forModel.detach();
  const double load = TimeMs([&] {
    view.AppendItems(std::move(forModel));
    Paint(&view);
  });
  const double rssAfter = ResidentMiB();
  // Selects the middle row, which the single tick below reads back through SelectedItem.
  view.SetSelectedItem(n / 2);

  // Baseline of the load: the same rows into the plainest vector model, in the same view class.
  double vectorLoad = 0;
  {
    QStringList headers;
    for (const char *h : kHeaders) headers << QString::fromUtf8(h);
    VectorModel model(headers);
    QTreeView plainView;
    plainView.setRootIsDecorated(false);
    plainView.setUniformRowHeights(true);
    plainView.setModel(&model);
    plainView.resize(1200, 600);
    plainView.show();
    Paint(&plainView);
    std::vector<QStringList> rows(data.begin(), data.end());
    for (QStringList &r : rows) r.detach();  // its own copy, as ours has
    vectorLoad = TimeMs([&] {
      model.setRows(std::move(rows));
      Paint(&plainView);
    });
  }
  PrintRow("carga (con primer dibujo)", load, vectorLoad);
  table.Add({QStringLiteral("lista: carga de %1 filas").arg(n), load, vectorLoad});

  // Baseline of the sorts: the same rows in a vector.
  std::vector<PlainRow> plain;
  plain.reserve(n);
  // Copies of the generated rows, all unticked. PlainSort reorders this vector in place.
  for (const QStringList &r : data) plain.push_back({r, false});

  const QCollator collator = MakeCollator();
  struct SortCase {
    const char *what;
    int column;
    ui::ListSortOrder order;
  };
  const SortCase sorts[] = {
      {"orden ascendente (Razón social)", kNameColumn, ui::lvwAscending},
      {"orden descendente (Razón social)", kNameColumn, ui::lvwDescending},
      {"orden ascendente (Importe)", kAmountColumn, ui::lvwAscending},
      {"orden descendente (Importe)", kAmountColumn, ui::lvwDescending},
  };
  // Both sides start each case from the previous case's order, so ascending followed by descending
  // on the same column is measured alike for ours and the vector.
  for (const SortCase &s : sorts) {
    const double ours = TimeMs([&] {
      view.SetSortKey(s.column);
      view.SetSortOrder(s.order);
      view.SetSorted(true);
      Paint(&view);
    });
    const double base = PlainSort(plain, collator, s.column, s.order == ui::lvwAscending);
    PrintRow(s.what, ours, base);
  }

  // The operator's tick: through the model as the view's check box does it.
  ui::ListModel *model = view.items();
  // The row selected before the sorts is scrolled into view and painted outside the timing, so the
  // tick measures only the change and its repaint.
  const int row = view.SelectedItem();
  view.EnsureVisible(row);
  Paint(&view);
  const double tick = TimeMs([&] {
    // Column 0 with CheckStateRole is the same path the view's check box takes.
    model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    Paint(&view);
  });
  PrintRow("marca de una fila", tick);  // nothing comparable: a vector flips a flag
  const double tickAll = TimeMs([&] {
    model->setAllChecked(true);
    Paint(&view);
  });
  int ticked = 0;
  // After ticking every row, exactly n rows must come back checked. Any other count is reported
  // and the command returns 1.
  const double collect = TimeMs([&] { ticked = static_cast<int>(model->checkedRows().size()); });
  PrintRow("marcar todas", tickAll);
  PrintRow("leer las marcadas", collect);
  if (ticked != n) {
    std::fprintf(stderr, "lista: %d filas marcadas de %d\n", ticked, n);
    return 1;
  }
  const double clear = TimeMs([&] {
    view.Clear();
    Paint(&view);
  });
  PrintRow("vaciar", clear);
  // Printed only when the later reading is positive. The figure covers the view and its load.
  if (rssAfter > 0) std::printf("\n  memoria residente de la carga: %.0f MiB\n", rssAfter - rssBefore);
  view.hide();

  // Runs last, so its memory and timing stay out of the figures above.
  if (args.contains(QStringLiteral("--estandar"))) StandardItemBaseline(data);
  return 0;
}

}  // namespace bench
