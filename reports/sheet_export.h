#pragma once
// The sheet's rows as a spreadsheet (.xlsx): each column typed by what it holds (dates, amounts,
// counts, texts), in the order the grid shows them.
#include <QString>

#include "xlsx_writer.h"

namespace maker {

class SheetModel;
class SheetWindow;

// The column kinds of the sheet's values: a date column holds only dates, a count column only
// whole numbers, an amount column numbers (decimals as many as its values have, 2 to 4); any other
// column is text.
QList<XlsxColumn> SheetColumns(const SheetModel &model);

// The book's title and filter for the window's rows of `vista`: every row of the view, in the
// grid's order.
XlsxProperties SheetProperties(const SheetWindow &window, const QString &vista);

bool WriteXlsx(const SheetModel &model, const QString &path, const XlsxProperties &properties,
               QString *error = nullptr);

}  // namespace maker
