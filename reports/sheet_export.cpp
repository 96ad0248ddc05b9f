/*
 * Turns the sheet model into an .xlsx book. SheetColumns scans every row to give each column a
 * type, and SheetProperties builds the title and filter text from the window and its sort.
 * WriteXlsx then feeds the raw values to XlsxWriter in the grid's current order.
 */
#include "sheet_export.h"

#include "currency.h"
#include "sheet.h"
#include "utility.h"
#include "variant_util.h"

namespace maker {

namespace {

enum class Seen { Nothing, Date, Integer, Number, Text };

// Currency is tested first because it is a custom type with no fixed type id. Booleans, and
// numbers held as text, count as text.
Seen KindOf(const QVariant &v) {
  if (IsEmptyCell(v)) return Seen::Nothing;
  if (v.metaType() == QMetaType::fromType<runtime::Currency>()) return Seen::Number;
  switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
      return Seen::Date;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
      return Seen::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
      return Seen::Number;
    default:
      return Seen::Text;
  }
}

// The decimals a number needs, up to 4 (currency's own).
int DecimalsOf(const QVariant &v) {
  const double d = v.metaType() == QMetaType::fromType<runtime::Currency>()
                       ? v.value<runtime::Currency>().toDouble()
                       : v.toDouble();
  // The value is printed with four decimals and its trailing zeros are counted off: 2.1250 gives 3
  // and 7.0000 gives 0.
  const QString text = QString::number(d, 'f', 4);
  int decimals = 4;
  while (decimals > 0 && text.at(text.size() - 1 - (4 - decimals)) == QLatin1Char('0')) --decimals;
  return decimals;
}

}  // namespace

QList<XlsxColumn> SheetColumns(const SheetModel &model) {
  QList<XlsxColumn> columns;
  const QStringList headers = model.headers();
  for (int c = 0; c < headers.size(); ++c) {
    Seen kind = Seen::Nothing;
    // Amount columns get at least two decimals: values 1.5 and 2.125 give 3, while values 4 and
    // 1.5 give 2.
    int decimals = 2;
    // The scan stops once a column has turned to text. Empty cells change nothing, so a column
    // with only empty cells ends up as text.
    for (int r = 0; r < model.totalRows() && kind != Seen::Text; ++r) {
      const QVariant v = FieldValue(model.value(r, c));
      const Seen seen = KindOf(v);
      if (seen == Seen::Nothing) continue;
      if (seen == Seen::Number) decimals = qMax(decimals, DecimalsOf(v));
      // A column keeps its kind while every value agrees. Whole numbers mixed with other numbers
      // make an amount column; any other mix, such as dates with numbers, makes a text column.
      if (kind == Seen::Nothing || kind == seen)
        kind = seen;
      else if ((kind == Seen::Integer && seen == Seen::Number) ||
               (kind == Seen::Number && seen == Seen::Integer))
        kind = Seen::Number;
      else
        kind = Seen::Text;
    }
    XlsxColumn column{headers[c]};
    column.kind = kind == Seen::Date      ? XlsxColumn::Date
                  : kind == Seen::Integer ? XlsxColumn::Integer
                  : kind == Seen::Number  ? XlsxColumn::Number
                                          : XlsxColumn::Text;
    column.decimals = decimals;
    columns << column;
  }
  return columns;
}

XlsxProperties SheetProperties(const SheetWindow &window, const QString &vista) {
  XlsxProperties p;
  p.title = window.windowTitle().trimmed();
  p.subject = QStringLiteral("Planilla de %1").arg(vista);
  // With the grid sorted, the filter reads for example "Vista ventas: todas sus filas, ordenadas
  // por Nombre (ascendente)".
  p.filtro = QStringLiteral("Vista %1: todas sus filas").arg(vista);
  const SheetModel &model = *window.model();
  if (model.sortColumn() >= 0)
    p.filtro += QStringLiteral(", ordenadas por %1 (%2)")
                    .arg(model.headers().value(model.sortColumn()), model.sortOrder() == Qt::AscendingOrder
                                                                        ? QStringLiteral("ascendente")
                                                                        : QStringLiteral("descendente"));
  return p;
}

bool WriteXlsx(const SheetModel &model, const QString &path, const XlsxProperties &properties,
               QString *error) {
  XlsxWriter book;
  // A book that fails to open writes nothing. Errors raised while adding rows are kept by the
  // writer and come out of Close.
  if (!book.Open(path, SheetColumns(model), properties, error)) return false;
  const int columns = int(model.headers().size());
  for (int r = 0; r < model.totalRows(); ++r) {
    QList<QVariant> cells;
    cells.reserve(columns);
    for (int c = 0; c < columns; ++c) cells << model.value(r, c);
    book.AddRow(cells);
  }
  return book.Close(error);
}

}  // namespace maker
