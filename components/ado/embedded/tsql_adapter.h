#pragma once
#include <QString>
#include <optional>

namespace ado::embedded {

// Which columns are declared as dates; the adapter asks it for the columns that literals are
// compared with. Without one no column is a date.
class DateColumns {
public:
  virtual ~DateColumns() = default;
  virtual bool isDate(const QString &table, const QString &column) = 0;
  // False only when no table or view has a date column by that name: a statement whose names all
  // answer false has no literal to convert. True is always a safe answer.
  virtual bool mayBeDate(const QString &column) {
    (void)column;
    return true;
  }
};

// Thrown by AdaptTsql for a literal that must be converted to a date and names none.
struct NotADate {};

// Rewrites the program's T-SQL into SQLite's dialect, statement text in, statement text out:
// - table hints (WITH (NOLOCK), (NOLOCK), ...) and "dbo." go;
// - SELECT TOP n [PERCENT] becomes LIMIT, also in subqueries;
// - DELETE table WHERE gets its FROM; [na]]mes] become "na]mes" (SQLite reads other [names]);
//   N'x' becomes 'x';
// - #d/m/yyyy# literals, and quoted literals where SQL Server converts them to a date (compared
//   with, assigned to or inserted into a date column, or compared with a date function's result),
//   become stored date text; a quoted text anywhere else stays text;
// - BEGIN/COMMIT/ROLLBACK TRAN[SACTION] become SQLite's transaction statements;
// - a + b becomes (a || b) when an operand is text for sure, stays a + b when one is a number
//   for sure, and becomes tsql_add(a, b) (decided per value at run time) otherwise;
// - T-SQL function calls are put in a form SQLite parses: isnull -> ifnull, "left"/"right",
//   and the type or date-part argument of convert/datediff/dateadd/datepart as a string.
// - nested block comments lose their inner markers, which SQLite would end the comment on;
// Text it cannot read (an unclosed quote, unbalanced parentheses) comes back unchanged and
// fails in SQLite with SQLite's message.
// A literal that must be a date (see above) and is none: SQL Server's error 241.
// Without tokenizing: a save's plain UPDATE is adapted on its own path, and a quick scan hands back
// unchanged a statement with nothing to rewrite.
QString AdaptTsql(const QString &sql, DateColumns *dates = nullptr);

// Whether the quick scan finds nothing the adaptation could change (false when in doubt).
bool NeedsNoAdaptation(const QString &sql, DateColumns *dates);

// A one-table UPDATE of plain assignments and equalities of quoted literals ("update t set c =
// '13/12/2026' where k = 'FA' and n = '1'"), as a save writes one per document, adapted without
// the full analysis: the same text as AdaptTsqlFully. Nothing for any other text.
std::optional<QString> AdaptPlainUpdate(const QString &sql, DateColumns *dates);

// The adaptation without the quick scan: the reference the scan is checked against.
QString AdaptTsqlFully(const QString &sql, DateColumns *dates = nullptr);

}  // namespace ado::embedded
