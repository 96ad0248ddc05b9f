#include "marked_totals.h"

#include <QLabel>
#include <QTabWidget>

#include "document_columns.h"
#include "formatting.h"
#include "frm_cec.h"
#include "list_model.h"
#include "list_view.h"
#include "query_documents.h"

namespace delivery {

namespace {
// The hidden cells lie beyond the columns, where text() does not reach: read from the row's texts.
runtime::Currency cellAmount(const QStringList &cells, DocumentFigure figure) {
  return runtime::Currency::fromRaw(cells.value(Fig(figure)).toLongLong());
}

// A figure's text: five per listed row.
QString integerText(std::int64_t value) {
  char buffer[24];
  char *const end = buffer + sizeof buffer;
  char *p = runtime::WriteDigits(value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value), end);
  if (value < 0) *--p = '-';
  return QString::fromLatin1(p, end - p);
}
}  // namespace

Figures &Figures::operator+=(const Figures &o) {
  documentos += o.documentos;
  renglones += o.renglones;
  kilos += o.kilos;
  bultos += o.bultos;
  m3 += o.m3;
  importe += o.importe;
  return *this;
}

Figures &Figures::operator-=(const Figures &o) {
  documentos -= o.documentos;
  renglones -= o.renglones;
  kilos -= o.kilos;
  bultos -= o.bultos;
  m3 -= o.m3;
  importe -= o.importe;
  return *this;
}

void AppendRowFigures(QStringList &cells, runtime::Currency kilos, runtime::Currency bultos,
                      runtime::Currency m3, runtime::Currency importe, int renglones) {
  // In currency units (1/10000), read back without any locale.
  cells.resize(kDocumentRowCells);
  cells[Fig(DocumentFigure::Kilos)] = integerText(kilos.raw());
  cells[Fig(DocumentFigure::Bultos)] = integerText(bultos.raw());
  cells[Fig(DocumentFigure::M3)] = integerText(m3.raw());
  cells[Fig(DocumentFigure::Importe)] = integerText(importe.raw());
  cells[Fig(DocumentFigure::Renglones)] = integerText(renglones);
}

Figures RowFigures(const ui::ListModel &model, int row) {
  const QStringList cells = model.rowTexts(row);  // shared, not copied
  Figures f;
  f.documentos = 1;
  f.kilos = cellAmount(cells, DocumentFigure::Kilos);
  f.bultos = cellAmount(cells, DocumentFigure::Bultos);
  f.m3 = cellAmount(cells, DocumentFigure::M3);
  f.importe = cellAmount(cells, DocumentFigure::Importe);
  f.renglones = cells.value(Fig(DocumentFigure::Renglones)).toLongLong();
  return f;
}

MarkedTotals::MarkedTotals(const ui::ListModel *model) : model_(model) {}

const Figures &MarkedTotals::marked() {
  if (!valid_) recount();
  return marked_;
}

void MarkedTotals::rowTicked(int row, bool on) {
  if (!valid_) return recount();
  if (on)
    marked_ += RowFigures(*model_, row);
  else
    marked_ -= RowFigures(*model_, row);
}

void MarkedTotals::allTicked(bool on) {
  if (!valid_) return recount();
  marked_ = on ? all_ : Figures{};
}

void MarkedTotals::recount() {
  all_ = marked_ = Figures{};
  for (int i = 0; i < model_->count(); ++i) {
    const Figures row = RowFigures(*model_, i);
    all_ += row;
    if (model_->checked(i)) marked_ += row;
  }
  valid_ = true;
}

}  // namespace delivery

ui::ListView *FrmCEC::listaActiva() const {
  return SSTab1->currentIndex() == TabEntregados ? ListView2 : ListView1;
}

void FrmCEC::ActualizarMarcados() {
  delivery::MarkedTotals &totals = listaActiva() == ListView2 ? *marcados2_ : *marcados1_;
  const delivery::Figures &f = totals.marked();
  // Packages as the list's own total counted them at load.
  const bool porRenglones = BultosPorRenglones;
  LblMarcCpte->setText(delivery::PlainNumber(double(f.documentos)));
  LblMarcBultos->setText(delivery::PlainNumber(porRenglones ? double(f.renglones) : f.bultos.toDouble()));
  LblMarcKilos->setText(delivery::PlainNumber(f.kilos.toDouble()));
  LblMarcM3->setText(delivery::PlainNumber(f.m3.toDouble()));
  LblMarcImporte->setText(shell::FmtMoneda(delivery::PlainNumber(f.importe.toDouble()), -1, false));
}
