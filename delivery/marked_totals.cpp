/*
 * Keeps the totals of the ticked rows of a document list, read from hidden cells holding
 * locale-free integer texts. RowFigureTexts writes those texts when a row is built; RowFigures
 * reads them back; MarkedTotals caches both the whole list's totals and the ticked ones. A single
 * tick adds or subtracts one row, ticking all copies the whole totals, and invalidate makes the
 * next read recount everything in one pass.
 */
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
// The hidden cells lie beyond the columns, where text() does not reach: read without a copy.
qint64 cellNumber(const ui::ListModel &model, int row, DocumentFigure figure) {
  // The figures are stored as raw currency units and the package count as a plain integer, so one
  // integer conversion reads both.
  return model.cell(row, Fig(figure)).toLongLong();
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

// Exactly undoes operator+=, so ticking and then unticking a row brings the totals back to where
// they were.
Figures &Figures::operator-=(const Figures &o) {
  documentos -= o.documentos;
  renglones -= o.renglones;
  kilos -= o.kilos;
  bultos -= o.bultos;
  m3 -= o.m3;
  importe -= o.importe;
  return *this;
}

RowFigureTexts::RowFigureTexts(runtime::Currency kilos, runtime::Currency bultos, runtime::Currency m3,
                               runtime::Currency importe, int renglones) {
  // Raw units keep the value exact as text: 12.5 kg is raw 125000 and is written as "125000".
  write(DocumentFigure::Kilos, kilos.raw());
  write(DocumentFigure::Bultos, bultos.raw());
  write(DocumentFigure::M3, m3.raw());
  write(DocumentFigure::Importe, importe.raw());
  write(DocumentFigure::Renglones, renglones);
}

void RowFigureTexts::write(DocumentFigure figure, std::int64_t value) {
  // The index counts from Kilos, so the figures must sit together from Kilos up to End.
  const int i = Fig(figure) - Fig(DocumentFigure::Kilos);
  char16_t *const end = digits_[i] + kWidth;
  // The magnitude is taken in unsigned arithmetic, so even the lowest int64 value is negated
  // without overflow; the digits are written to end at the buffer's end.
  char16_t *p = runtime::WriteDigits(value < 0 ? 0 - std::uint64_t(value) : std::uint64_t(value), end);
  // A sign plus at most 20 digits of a 64-bit magnitude fits the 21 places.
  if (value < 0) *--p = u'-';
  start_[i] = int(p - digits_[i]);
}

QStringView RowFigureTexts::text(DocumentFigure figure) const {
  const int i = Fig(figure) - Fig(DocumentFigure::Kilos);
  // The view points into this object's buffer and is valid only while the object lives.
  return QStringView(digits_[i] + start_[i], kWidth - start_[i]);
}

Figures RowFigures(const ui::ListModel &model, int row) {
  auto amount = [&](DocumentFigure figure) {
    return runtime::Currency::fromRaw(cellNumber(model, row, figure));
  };
  Figures f;
  // Each row counts as one document in the totals.
  f.documentos = 1;
  f.kilos = amount(DocumentFigure::Kilos);
  f.bultos = amount(DocumentFigure::Bultos);
  f.m3 = amount(DocumentFigure::M3);
  f.importe = amount(DocumentFigure::Importe);
  f.renglones = cellNumber(model, row, DocumentFigure::Renglones);
  return f;
}

MarkedTotals::MarkedTotals(const ui::ListModel *model) : model_(model) {}

const Figures &MarkedTotals::marked() {
  if (!valid_) recount();
  return marked_;
}

void MarkedTotals::rowTicked(int row, bool on) {
  // A recount reads the ticks from the model, which already include this tick, so nothing is added
  // again.
  if (!valid_) return recount();
  if (on)
    marked_ += RowFigures(*model_, row);
  else
    marked_ -= RowFigures(*model_, row);
}

void MarkedTotals::allTicked(bool on) {
  if (!valid_) return recount();
  // all_ holds the whole list's totals from the last recount; unticking every row just resets the
  // totals to zero.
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
  // Any tab other than TabEntregados shows ListView1.
  return SSTab1->currentIndex() == TabEntregados ? ListView2 : ListView1;
}

void FrmCEC::ActualizarMarcados() {
  delivery::MarkedTotals &totals = listaActiva() == ListView2 ? *marcados2_ : *marcados1_;
  const delivery::Figures &f = totals.marked();
  // Packages as the list's own total counted them at load.
  const bool porRenglones = BultosPorRenglones;
  LblMarcCpte->setText(delivery::PlainNumber(double(f.documentos)));
  // When BultosPorRenglones is set, the packages come from the counts of the lines rather than the
  // BL figure.
  LblMarcBultos->setText(delivery::PlainNumber(porRenglones ? double(f.renglones) : f.bultos.toDouble()));
  LblMarcKilos->setText(delivery::PlainNumber(f.kilos.toDouble()));
  LblMarcM3->setText(delivery::PlainNumber(f.m3.toDouble()));
  LblMarcImporte->setText(shell::FmtMoneda(delivery::PlainNumber(f.importe.toDouble()), -1, false));
}
