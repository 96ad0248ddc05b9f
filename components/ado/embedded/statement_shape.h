#pragma once
// The shape of an adapted statement: its literal values taken out and bound as parameters, so that
// statements that differ only in their values share one prepared statement.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace ado::embedded {

// A value taken out of a statement: an integer, or a text as UTF-8.
struct Literal {
  bool isText = false;
  qint64 integer = 0;
  QByteArray text;
};

// One statement of a text, as SQLite will be given it.
struct ShapedStatement {
  QString text;  // as adapted, with its ";" if it had one
  // Set for SELECT, INSERT, UPDATE and DELETE: the text with every user marker numbered (?1..?n,
  // the numbers SQLite would give them) and each literal taken out replaced by ?n+1, ?n+2, ...
  // Empty for any other statement (transactions, PRAGMA, schema), which runs as written.
  QByteArray shape;
  int userMarkers = 0;  // the caller's parameters the statement takes
  QList<Literal> literals;
  bool changesRows = false;         // INSERT, UPDATE or DELETE
  bool hasSignificantText = false;  // false for blanks and comments alone
};

// The statements of an adapted text in order. A literal is taken out only where it is a plain value
// (WHERE, ON, HAVING, SET, VALUES) and its text cannot matter: never in a select list (a column's
// name is its text), ORDER BY, GROUP BY, LIMIT, a CAST's type or the type argument of CONVERT and
// the date functions. Integers that fit 64 bits and quoted texts are taken out; other numbers stay.
// A statement with named parameters, a blob literal or a number SQLite would not read gets no
// shape. nullopt when the text is not split safely (an unclosed quote or comment, unbalanced
// parentheses, CREATE: a trigger's body holds ";"): it then runs as written, all of it.
std::optional<QList<ShapedStatement>> ShapeStatements(const QString &adapted);

}  // namespace ado::embedded
