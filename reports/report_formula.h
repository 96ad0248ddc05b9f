#pragma once
// The report engine's selection formulas: criteria records turned into formula text, the formula
// text turned into the WHERE clause of the statement that reads the report's rows, and the
// "name = 'value'" assignments read back. The formula language: {VIEW.Column} references,
// = <> < <= > >=, 'text' (apostrophes doubled), numbers, Date(yyyy,mm,dd), isnull(ref), not, and,
// or, parentheses. Nothing of a formula reaches SQL except through this parser: columns must be
// plain names, values are re-quoted with the one quoting helper.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace maker {

// Type of a criterion's bounds.
inline constexpr qint16 kCriterioFecha = 7;
inline constexpr qint16 kCriterioTexto = 129;

// One selection criterion: bounds as typed, the field reference "{VIEW.Column}", the bounds' type.
struct SelectionCriterion {
  QString desde;
  QString hasta;
  QString campo;
  qint16 tipo = 0;
  qint32 reservado = 0;  // kept empty
};

struct SelectionFormula {
  QString formula;  // empty when no criterion has a bound
  QString mensaje;  // not empty: the bounds are wrong and no report may be printed
};

// "{F} >= Date(2026,03,01) and {F} <= Date(2026,03,31) and {G} >= 'A'..." for the bounds given;
// records with no field reference are skipped. A date bound that is not a date, or a range whose
// start is after its end, gives the Spanish message and no formula.
SelectionFormula BuildSelectionFormula(const QList<SelectionCriterion> &criterios);

// "d/m/yyyy" or "d/m/yy" (two-digit years as the server reads them: below 50 is 20xx).
std::optional<QDate> ParseFormDate(const QString &text);

struct WhereClause {
  QString sql;    // the condition, without "WHERE"; empty when the formula is empty
  QString view;   // the view the references name (one view per formula); empty when none
  QString error;  // not empty: the formula is malformed and nothing else is set
};

// Parses a selection formula into a SQL condition. A formula may begin with "and" (the screen
// appends its conditions with a leading connective even when the criteria gave nothing).
WhereClause FormulaToWhere(const QString &formula);

struct FormulaAssignment {
  QString name;
  QString value;
};

// "name = 'value'" (blanks around "=" optional, apostrophes inside doubled) → name and value;
// nullopt when the text is not of that form.
std::optional<FormulaAssignment> ParseAssignment(const QString &text);

}  // namespace maker
