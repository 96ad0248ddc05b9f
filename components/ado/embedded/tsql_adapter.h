#pragma once
#include <QString>

namespace ado::embedded {

// Rewrites the program's T-SQL into SQLite's dialect, statement text in, statement text out:
// - table hints (WITH (NOLOCK), (NOLOCK), ...) and "dbo." go;
// - SELECT TOP n [PERCENT] becomes LIMIT, also in subqueries;
// - DELETE table WHERE gets its FROM; [names] become "names"; N'x' becomes 'x';
// - 'd/m/yyyy[ h:mm[:ss]]' and #d/m/yyyy# literals naming real dates (also with a two-digit
//   year) become stored date text;
// - BEGIN/COMMIT/ROLLBACK TRAN[SACTION] become SQLite's transaction statements;
// - a + b becomes (a || b) when an operand is text for sure, stays a + b when one is a number
//   for sure, and becomes tsql_add(a, b) (decided per value at run time) otherwise;
// - T-SQL function calls are put in a form SQLite parses: isnull -> ifnull, "left"/"right",
//   and the type or date-part argument of convert/datediff/dateadd/datepart as a string.
// - nested block comments lose their inner markers, which SQLite would end the comment on;
// Text it cannot read (an unclosed quote, unbalanced parentheses) comes back unchanged and
// fails in SQLite with SQLite's message.
QString AdaptTsql(const QString &sql);

}  // namespace ado::embedded
