#pragma once
#include <sqlite3.h>

namespace ado::embedded {

// Registers on `db` the T-SQL functions that adapted statements call: getdate, len, charindex,
// convert, left, right, space, replicate, str, year, month, day, datediff, dateadd, Unicode
// upper/lower, and tsql_add (the "+" whose meaning depends on its operands). Failures carry
// SQL Server's conversion messages. Returns SQLITE_OK or the first registration error.
int RegisterTsqlFunctions(sqlite3 *db);

}  // namespace ado::embedded
