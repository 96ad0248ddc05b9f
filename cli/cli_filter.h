#pragma once
// The listar / reporte filters turned into what the screen's fields would hold: its defaults for
// what is not given (date from the first of the month, the stored document types, the stored
// register check box with the first register the user may pick, the first ordering option).
#include <QStringList>

#include "cli_args.h"
#include "control_report.h"
#include "query_documents.h"

namespace cli {

// The document-type entries ("Descripción /    FA") selected: the given codes, else the ones the
// screen ticks from its stored setting. Reads the type catalogue: needs the connection.
QStringList SelectedTypeEntries(const Filters &filters);

delivery::DocumentFilter ScreenFilter(const Filters &filters, const QStringList &typeEntries);
delivery::ControlReportScreen ReportScreen(const Filters &filters, const QStringList &typeEntries);

}  // namespace cli
