// The two document lists: their columns, the header-click sort and ticking every row.
#include <QHeaderView>
#include <QListWidget>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>

#include "document_columns.h"
#include "frm_cec.h"
#include "list_view.h"
#include "marked_totals.h"
#include "twips.h"

namespace {
struct ColumnDesign {
  const char *caption;
  int letters;  // width: that many "X" in the window's font
  bool padded;  // holds a number padded to 12 characters: wide enough to show it whole
};
// In the order of delivery::DocumentColumn.
constexpr ColumnDesign kColumns[] = {
    {"", 3, false},           {"TC  ", 8, false},     {"Nº Comprobante", 14, false},
    {"Fecha", 10, false},     {"Cuenta", 10, false},  {"Razon Social", 18, false},
    {"Importe", 10, true},    {"Cantidad", 10, true}, {"Domicilio", 15, false},
    {"Localidad", 15, false}, {"Vendedor", 5, false}, {"Fecha Entrega", 18, false},
};
static_assert(std::size(kColumns) == delivery::kDocumentColumnCount);
// The widest padded number the columns are sized for, and the cell's own margins.
const QString kWidestPadded = QStringLiteral("  9999999.99");
constexpr int kCellMargins = 12;
constexpr int kCheckRoom = 10;
}  // namespace

void FrmCEC::Encolumnar(ui::ListView *lv) {
  lv->Clear();
  lv->ClearColumnHeaders();
  const QFontMetrics metrics(font());
  for (const ColumnDesign &c : kColumns) {
    int pixels = metrics.horizontalAdvance(QString(c.letters, QLatin1Char('X')));
    if (c.padded) pixels = std::max(pixels, metrics.horizontalAdvance(kWidestPadded) + kCellMargins);
    const int column =
        lv->AddColumnHeader(QString::fromUtf8(c.caption), ui::PixelsToTwips(pixels, logicalDpiX()),
                            c.padded ? ui::lvwColumnRight : ui::lvwColumnLeft);
    // The first column holds the check boxes: the box with room on both sides. A caption wider than
    // its column widens it: no header is cut.
    int wanted = lv->header()->sectionSizeHint(column);
    if (column == 0)
      wanted =
          std::max(wanted, lv->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, lv) + 2 * kCheckRoom);
    if (wanted > pixels) lv->SetColumnWidth(column, ui::PixelsToTwips(wanted, logicalDpiX()));
  }
  // An operator reads "01/12" before "02/10" as a broken sort: the date column sorts by date.
  lv->items()->setColumnSortsByDate(delivery::Col(delivery::DocumentColumn::Fecha), true);
  // A wider window widens the texts that get cut first.
  lv->SetGrowColumns({delivery::Col(delivery::DocumentColumn::RazonSocial),
                      delivery::Col(delivery::DocumentColumn::Domicilio),
                      delivery::Col(delivery::DocumentColumn::Localidad)});
}

void FrmCEC::ListView_ColumnClick(ui::ListView *lv, int column) {
  // The order flips on every click, whichever column was sorted before.
  const Qt::SortOrder order = lv->SortOrder() == ui::lvwAscending ? Qt::DescendingOrder : Qt::AscendingOrder;
  lv->items()->setSorting(true, column, order);
}

void FrmCEC::CmdMarcar_Click() {
  switch (SSTab1->currentIndex()) {
    case TabPendientes:
      ListView1->items()->setAllChecked(true);
      marcados1_->allTicked(true);
      break;
    case TabEntregados:
      ListView2->items()->setAllChecked(true);
      marcados2_->allTicked(true);
      break;
    default:
      LstCpte->selectAll();
      break;
  }
  ActualizarMarcados();
}
