#pragma once

namespace demo {

// The demo company database as a SQL Server database would hold it, in SQLite's dialect:
// SQL Server-style declared types (so the embedded provider maps them to ADO types), codes
// and names compared without regard to case, dates as 'yyyy-MM-dd HH:mm:ss' text, and
// INSTEAD OF triggers on the views the program writes through.
const char *CompanySchemaSql();

// The indexes of the documents, their lines and their journal entries (the unique one among them),
// made after the documents are written.
const char *DocumentIndexesSql();

// The statistics database QV_ESTADISTICAS: only its settings table.
const char *StatisticsSchemaSql();

}  // namespace demo
