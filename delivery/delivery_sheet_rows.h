#pragma once
// The documents of a "Hoja de reparto": from the screen's pending list (its ticked rows, or every row
// when none is ticked), or read for the command line by the document query, alike: the key the scan
// box reads, the shown columns and the figures, packages counted as the screen's totals count them.
#include <QList>
#include <optional>

#include "delivery_sheet.h"
#include "query_documents.h"

namespace ui {
class ListModel;
}

namespace delivery {

QList<maker::DeliverySheetRow> SheetRowsFromList(const ui::ListModel &model, bool bultosPorRenglones);

// Nothing when the database failed (said through the dialog service).
std::optional<QList<maker::DeliverySheetRow>> ReadSheetRows(const DocumentQuery &query,
                                                            bool bultosPorRenglones);

// Company, print time and sellers' names around the rows.
maker::DeliverySheetData SheetData(QList<maker::DeliverySheetRow> rows, const QString &filtro);

}  // namespace delivery
