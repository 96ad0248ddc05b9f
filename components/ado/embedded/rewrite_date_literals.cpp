/*
 * Replaces quoted literals with stored date text wherever SQL Server would take them as dates,
 * judging each literal by what stands beside it. convertDateLiterals cuts the tokens at ";" and
 * passes each statement that holds a string to convertDateLiteralsOf. That method first collects
 * the statement's tables and aliases (scopeOf, tableRef) and the literals an INSERT gives to date
 * columns (markInsertedDates). Any other literal is converted when inDateContext finds it compared
 * with, bounded by BETWEEN against, or listed by IN for an operand that is a date column or a call
 * returning a date. Column types come from dates_; without dates_, only date calls count.
 */
#include <QSet>
#include <algorithm>

#include "adapter.h"

namespace ado::embedded::adapt {

// Quoted literals where SQL Server converts them to a date become stored date text.

bool Adapter::isPlainName(qsizetype p, qsizetype end) const {
  // A quoted name passes even when it spells a reserved word.
  if (p < 0 || p >= end || !isNameToken(at(p))) return false;
  return at(p).kind == TokenKind::QuotedName || !reservedWords().containsWord(at(p).text);
}

// A table named at p ("t", "s.t", "t a", "t AS a"); the position after it.
qsizetype Adapter::tableRef(qsizetype p, qsizetype end, Scope &scope) const {
  // A name followed by "(" is a function, not a table; returning p unchanged tells the caller that
  // nothing was read.
  if (!isPlainName(p, end) || (p + 1 < end && at(p + 1).isSymbol(u"("))) return p;
  qsizetype last = p;
  while (last + 2 < end && at(last + 1).isSymbol(u".") && isNameToken(at(last + 2))) last += 2;
  // For "s.t" only the last part, t, is recorded as the table.
  const QString table = sql::NameOf(at(last));
  scope.tables.append(table);
  qsizetype q = last + 1;
  if (q < end && at(q).isWord(u"as")) ++q;
  // Aliases are keyed in lower case; a reserved word such as WHERE is never taken for an alias.
  if (isPlainName(q, end) && !(q + 1 < end && at(q + 1).isSymbol(u"("))) {
    scope.aliases.insert(sql::NameOf(at(q)).toLower(), table);
    return q + 1;
  }
  return last + 1;
}

Adapter::Scope Adapter::scopeOf(qsizetype from, qsizetype to) const {
  Scope scope;
  for (qsizetype p = from; p < to; ++p) {
    const Token &tok = at(p);
    if (tok.kind != TokenKind::Word) continue;
    const bool intro = tok.isWord(u"from") || tok.isWord(u"join") || tok.isWord(u"update") ||
                       tok.isWord(u"into") || sql::EqualsIgnoringCase(tok.text, u"DELETE FROM") ||
                       tok.isWord(u"delete");
    if (!intro) continue;
    qsizetype q = tableRef(p + 1, to, scope);
    // Only FROM takes a comma list ("from a x, b y"); the list ends when tableRef reads nothing
    // after a comma.
    while (tok.isWord(u"from") && q > p + 1 && q < to && at(q).isSymbol(u",")) {
      const qsizetype after = tableRef(q + 1, to, scope);
      if (after == q + 1) break;
      q = after;
    }
  }
  return scope;
}

bool Adapter::isDateColumn(const QString &qualifier, const QString &column, const Scope &scope) const {
  if (!dates_) return false;
  // The qualifier is tried as an alias first, then as a table name in scope. Without a qualifier,
  // or with one that matches nothing, the column counts as a date if any table in scope has a date
  // column of that name.
  QString table = scope.aliases.value(qualifier.toLower());
  if (table.isEmpty() && !qualifier.isEmpty())
    for (const QString &t : scope.tables)
      if (t.compare(qualifier, Qt::CaseInsensitive) == 0) table = t;
  if (!table.isEmpty()) return dates_->isDate(table, column);
  return std::any_of(scope.tables.begin(), scope.tables.end(),
                     [&](const QString &t) { return dates_->isDate(t, column); });
}

// A call that gives a date: getdate(), dateadd(...), convert(datetime, ...), cast(... AS date).
bool Adapter::isDateCall(qsizetype name, qsizetype open) const {
  static const QSet<QString> dateTypes = {"datetime", "smalldatetime", "date", "datetime2"};
  if (name < 0 || !isNameToken(at(name))) return false;
  const QString fn = sql::NameOf(at(name)).toLower();
  if (fn == QLatin1String("getdate") || fn == QLatin1String("dateadd")) return true;
  const qsizetype close = close_.value(open);
  if (fn == QLatin1String("convert") && open + 1 < close && at(open + 1).kind == TokenKind::String) {
    const QString type = sql::StringValue(at(open + 1)).toLower();
    // "datetime2(7)" is cut to "datetime2"; with no "(", indexOf gives -1 and left keeps the whole
    // type.
    return dateTypes.contains(type.left(type.indexOf(u'(')));
  }
  // The type must be the last token before the closing ")".
  if (fn == QLatin1String("cast") && close - 2 > open && at(close - 2).isWord(u"as"))
    return dateTypes.contains(sql::NameOf(at(close - 1)).toLower());
  return false;
}

// Whether the operand that ends at p is a date.
bool Adapter::dateEndingAt(qsizetype p, qsizetype from, const Scope &scope) const {
  if (p < from) return false;
  if (at(p).isSymbol(u")")) {
    const qsizetype open = open_.value(p, -1);
    // A ")" ends a date operand only when the call just before its "(" returns a date.
    return open > from && isDateCall(open - 1, open);
  }
  if (!isPlainName(p, s_.size())) return false;
  // The column is qualified only when "q." stands before it inside this statement.
  const bool qualified = p - 2 >= from && at(p - 1).isSymbol(u".") && isNameToken(at(p - 2));
  return isDateColumn(qualified ? sql::NameOf(at(p - 2)) : QString(), sql::NameOf(at(p)), scope);
}

// Whether the operand that starts at p is a date.
bool Adapter::dateStartingAt(qsizetype p, qsizetype to, const Scope &scope) const {
  if (!isPlainName(p, to)) return false;
  if (p + 1 < to && at(p + 1).isSymbol(u"(")) return isDateCall(p, p + 1);
  qsizetype last = p;
  while (last + 2 < to && at(last + 1).isSymbol(u".") && isNameToken(at(last + 2))) last += 2;
  // In "s.t.c" the qualifier is t, the part just before the column.
  return isDateColumn(last > p ? sql::NameOf(at(last - 2)) : QString(), sql::NameOf(at(last)), scope);
}

// The operand before a keyword (BETWEEN, IN), skipping a NOT.
qsizetype Adapter::beforeKeyword(qsizetype p, qsizetype from) const {
  return p - 1 >= from && at(p - 1).isWord(u"not") ? p - 2 : p - 1;
}

// Whether SQL Server would convert the literal at p to a date.
bool Adapter::inDateContext(qsizetype p, qsizetype from, qsizetype to, const Scope &scope) const {
  // Tries comparison on either side, then the BETWEEN bounds, then IN lists; the first one that
  // applies decides.
  if (p - 1 >= from && isComparison(at(p - 1)) && dateEndingAt(p - 2, from, scope)) return true;
  if (p + 1 < to && isComparison(at(p + 1)) && dateStartingAt(p + 2, to, scope)) return true;
  if (p - 1 >= from && at(p - 1).isWord(u"between"))
    return dateEndingAt(beforeKeyword(p - 1, from), from, scope);
  // The upper bound: in "d between 'a' and 'b'", 'b' is judged by d.
  if (p - 3 >= from && at(p - 1).isWord(u"and") && at(p - 2).kind == TokenKind::String &&
      at(p - 3).isWord(u"between"))
    return dateEndingAt(beforeKeyword(p - 3, from), from, scope);
  // Example: in "d in ('a', 'b')", for 'b' q steps back over ", 'a'" to 'a', finds "(" and "in"
  // before it, and asks whether d is a date.
  qsizetype q = p;
  while (q - 2 >= from && at(q - 1).isSymbol(u",") && at(q - 2).kind == TokenKind::String) q -= 2;
  if (q - 2 >= from && at(q - 1).isSymbol(u"(") && at(q - 2).isWord(u"in"))
    return dateEndingAt(beforeKeyword(q - 2, from), from, scope);
  return false;
}

// INSERT INTO t (columns) VALUES (...), (...): the literals given to date columns.
void Adapter::markInsertedDates(qsizetype from, qsizetype to, QSet<qsizetype> &marked) const {
  qsizetype p = from;
  if (p >= to || !at(p).isWord(u"insert")) return;
  if (++p < to && at(p).isWord(u"into")) ++p;
  if (!isPlainName(p, to)) return;
  while (p + 2 < to && at(p + 1).isSymbol(u".") && isNameToken(at(p + 2))) p += 2;
  const QString table = sql::NameOf(at(p));
  if (++p >= to || !at(p).isSymbol(u"(")) return;
  QList<bool> isDate;
  // The column list is read two tokens at a time as name, comma, name; anything else abandons
  // marking for this statement.
  for (qsizetype q = p + 1; q < close_.value(p); q += 2) {
    if (!isNameToken(at(q))) return;
    isDate.append(dates_ && dates_->isDate(table, sql::NameOf(at(q))));
  }
  p = close_.value(p) + 1;
  if (p >= to || !at(p).isWord(u"values")) return;
  for (++p; p < to && at(p).isSymbol(u"(");) {
    const qsizetype close = close_.value(p);
    qsizetype column = 0;
    qsizetype start = p + 1;
    for (qsizetype q = start; q <= close; ++q) {
      if (q < close && !at(q).isSymbol(u",")) {
        // A nested group is skipped whole, so the commas inside a call never split a value.
        if (close_.contains(q)) q = close_.value(q);
        continue;
      }
      // One value between commas: a lone literal given to a date column.
      if (q == start + 1 && at(start).kind == TokenKind::String && column < isDate.size() && isDate[column])
        marked.insert(start);
      ++column;
      start = q + 1;
    }
    p = close + 1;
    // Handles several rows separated by commas.
    if (p < to && at(p).isSymbol(u",")) ++p;
  }
}

void Adapter::convertDateLiterals() {
  qsizetype from = 0;
  // p runs up to s_.size() so that a last statement without ";" is handled too.
  for (qsizetype p = 0; p <= s_.size(); ++p) {
    if (p < s_.size() && !at(p).isSymbol(u";")) continue;
    bool hasString = false;
    // A statement with no string literal is skipped before its scope is built.
    for (qsizetype q = from; q < p && !hasString; ++q) hasString = at(q).kind == TokenKind::String;
    if (hasString) convertDateLiteralsOf(from, p);
    from = p + 1;
  }
}

void Adapter::convertDateLiteralsOf(qsizetype from, qsizetype to) {
  const Scope scope = scopeOf(from, to);
  QSet<qsizetype> marked;
  markInsertedDates(from, to, marked);
  for (qsizetype p = from; p < to; ++p) {
    if (at(p).kind != TokenKind::String) continue;
    // The type argument of convert/dateadd/... was made a string above: never a date.
    if (p - 2 >= from && at(p - 1).isSymbol(u"(") && typeArgumentFunctions().containsWord(at(p - 2).text))
      continue;
    if (marked.contains(p) || inDateContext(p, from, to, scope)) convertLiteral(at(p));
  }
}

}  // namespace ado::embedded::adapt
