#pragma once
// The "Marcados" figures: documents, packages, kilograms, cubic metres and amount of the ticked rows
// of one document list, kept up to date as rows are ticked. Each row carries its own figures beyond
// its shown columns (DocumentFigure), so a single tick adds or takes away one row, and ticking or
// unticking every row costs nothing once the list's whole figures are known.
#include <QString>
#include <QStringList>

#include "currency.h"
#include "document_columns.h"

namespace ui {
class ListModel;
}

namespace delivery {

struct Figures {
  qint64 documentos = 0;
  qint64 renglones = 0;  // packages counted from the document lines
  runtime::Currency kilos, bultos, m3, importe;

  Figures &operator+=(const Figures &o);
  Figures &operator-=(const Figures &o);
  bool operator==(const Figures &) const = default;
};

// The hidden cells of one row, which CargarCPTE adds after the shown cells: the figures in currency
// units (1/10000) and the packages counted from the lines, as texts read back without any locale.
class RowFigureTexts {
public:
  RowFigureTexts(runtime::Currency kilos, runtime::Currency bultos, runtime::Currency m3,
                 runtime::Currency importe, int renglones);
  QStringView text(DocumentFigure figure) const;

private:
  static constexpr int kFigures = Fig(DocumentFigure::End) - Fig(DocumentFigure::Kilos);
  static constexpr int kWidth = 21;  // a sign and 20 digits
  void write(DocumentFigure figure, std::int64_t value);
  char16_t digits_[kFigures][kWidth];
  int start_[kFigures];
};
Figures RowFigures(const ui::ListModel &model, int row);

class MarkedTotals {
public:
  explicit MarkedTotals(const ui::ListModel *model);

  // The figures of the ticked rows. Recounted in one pass only when rows came or went since.
  const Figures &marked();
  // After a tick of one row by the operator.
  void rowTicked(int row, bool on);
  // After the program ticked or unticked every row at once.
  void allTicked(bool on);
  // The rows changed (load, clear): the next read counts again.
  void invalidate() { valid_ = false; }

private:
  void recount();

  const ui::ListModel *model_;
  Figures all_, marked_;
  bool valid_ = false;
};

}  // namespace delivery
