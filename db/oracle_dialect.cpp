/*
 * Rewrites statements written in SQL Server's dialect for Oracle, but only when the connection
 * string names an Oracle provider or driver. TranslateToOracle applies its steps in a fixed order
 * on one working copy: TOP becomes a ROWNUM limit, LEN becomes LENGTH, brackets become double
 * quotes, day/month/year literals become TO_DATE calls, function names are swapped, empty-string
 * tests after WHERE become IS NULL, and style 103 inside TO_CHAR becomes a date mask. NamesOracle
 * keeps its last answer in function statics shared by every caller.
 */
#include "oracle_dialect.h"

#include <QDate>
#include <QRegularExpression>

#include "connection_string.h"
#include "runtime_error.h"
#include "utility.h"

namespace db {
namespace {

constexpr auto CI = Qt::CaseInsensitive;

[[noreturn]] void invalidArgument() {
  throw runtime::RuntimeError(runtime::err::InvalidProcedureCall,
                              QStringLiteral("Invalid procedure call or argument"));
}

// Example: "SELECT TOP 5 a FROM t WHERE x=1 ORDER BY a" gives count "5"; ORDER BY is cut from the
// body and put back after the limit, giving "SELECT  a FROM t WHERE x=1    AND ROWNUM <= 5  ORDER
// BY a".
QString topToRownum(const QString &text) {
  const int p = text.indexOf(QLatin1String("top"), 0, CI);
  const QString head = text.left(p);
  const QString rest = text.mid(p + 3).trimmed();
  const int space = rest.indexOf(QLatin1Char(' '));
  // A TOP with nothing after its count raises an invalid-argument error.
  if (space < 0) invalidArgument();
  const QString count = rest.left(space);
  QString body = rest.mid(space + 1);

  QString groupTail, orderTail;
  // Only one tail is moved: when GROUP BY is present, any ORDER BY stays inside groupTail.
  if (const int g = text.indexOf(QLatin1String(" GROUP BY "), 0, CI); g >= 0)
    groupTail = text.mid(g);
  else if (const int o = text.indexOf(QLatin1String("ORDER BY "), 0, CI); o >= 0)
    orderTail = text.mid(o);
  // ROWNUM is tested in the WHERE part, before grouping and ordering, which is why the tails are
  // moved after the limit.
  const QString limit = (text.contains(QLatin1String(" WHERE "), CI) ? QStringLiteral(" AND ROWNUM <= ")
                                                                     : QStringLiteral(" WHERE ROWNUM <= ")) +
                        count;
  if (!groupTail.trimmed().isEmpty()) body.replace(groupTail.trimmed(), QStringLiteral(" "), CI);
  if (!orderTail.trimmed().isEmpty()) body.replace(orderTail.trimmed(), QStringLiteral(" "), CI);
  return head + QLatin1Char(' ') + body + QLatin1Char(' ') + limit + QLatin1Char(' ') + groupTail +
         QLatin1Char(' ') + orderTail;
}

// A literal the machine would take for a date: day/month/year with "/" or "-", two- or four-digit year.
QDate literalDate(const QString &literal) {
  static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[/-](\\d{1,2})[/-](\\d{2}|\\d{4})\\s*$"));
  const auto m = re.match(literal);
  if (!m.hasMatch()) return {};
  int year = m.captured(3).toInt();
  // Two-digit years below 30 read as 20xx, the rest as 19xx: "05/03/29" gives 5 March 2029. An
  // impossible day or month yields an invalid date, and the literal stays unchanged.
  if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
  return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

// Literals are located in the untouched copy so earlier replacements cannot shift the scan; each
// date literal is replaced everywhere it occurs in work.
void dateLiterals(QString &work, const QString &original) {
  int pos = 0;
  for (;;) {
    const int open = original.indexOf(QLatin1Char('\''), pos);
    if (open < 0) break;
    const int close = original.indexOf(QLatin1Char('\''), open + 1);
    // An unclosed quote raises an invalid-argument error.
    if (close < 0) invalidArgument();
    const QString literal = original.mid(open + 1, close - open - 1);
    const QDate date = literalDate(literal);
    if (date.isValid())
      work.replace(QLatin1Char('\'') + literal + QLatin1Char('\''),
                   QStringLiteral("TO_DATE('") + date.toString(QStringLiteral("dd/MM/yyyy")) +
                       QStringLiteral("','DD/MM/YYYY')"),
                   CI);
    pos = close + 1;
  }
  // Undoes the double wrap left when a literal already sat in TO_DATE('05/03/2029','DD/MM/YYYY'):
  // the inner replacement nests a second TO_DATE, and these two replacements restore the single
  // call.
  while (work.contains(QLatin1String("TO_DATE(TO_DATE("), CI)) {
    work.replace(QLatin1String("TO_DATE(TO_DATE("), QLatin1String("TO_DATE("), CI);
    work.replace(QLatin1String("'DD/MM/YYYY'),'DD/MM/YYYY')"), QLatin1String("'DD/MM/YYYY')"), CI);
  }
}

// Oracle stores an empty string as NULL, so "= ''" would never match; only the text from the first
// WHERE on changes, leaving an UPDATE's SET values before it as they are.
void emptyStringTests(QString &work) {
  const int where = work.indexOf(QLatin1String("WHERE "), 0, CI);
  if (where < 0) return;
  QString tail = work.mid(where);
  tail.replace(QLatin1String("= ''"), QLatin1String(" IS NULL "), CI);
  tail.replace(QLatin1String("=''"), QLatin1String(" IS NULL "), CI);
  work = work.left(where) + tail;
}

void style103(QString &work) {
  // A "103" is replaced only when its nearest preceding "(" opens TO_CHAR(, so this must run after
  // CONVERT(NVARCHAR, becomes TO_CHAR(: "CONVERT(NVARCHAR,d,103)" ends as
  // "TO_CHAR(d,'DD/MM/YYYY')".
  for (int k = work.indexOf(QLatin1String("103")); k >= 0; k = work.indexOf(QLatin1String("103"), k + 3)) {
    const int paren = work.lastIndexOf(QLatin1Char('('), k);
    if (paren >= 7 && work.mid(paren - 7, 8).compare(QLatin1String("TO_CHAR("), CI) == 0)
      work.replace(k, 3, QStringLiteral("'DD/MM/YYYY'"));
  }
}

}  // namespace

bool NamesOracle(const QString &connString) {
  // Asked before every statement, nearly always with the same string: the last answer is kept.
  static QString lastString;
  static bool lastAnswer = false;
  static bool known = false;
  if (known && connString == lastString) return lastAnswer;
  const ado::ConnectionString cs(connString);
  // Either a Provider or a Driver item containing "ORACLE" in any letter case counts as Oracle.
  lastAnswer = cs.provider().contains(QLatin1String("ORACLE"), CI) ||
               cs.value(QStringLiteral("Driver")).contains(QLatin1String("ORACLE"), CI);
  lastString = connString;
  known = true;
  return lastAnswer;
}

QString TranslateToOracle(const QString &sql, const QString &connString) {
  if (!NamesOracle(connString)) return sql;
  // Text of fewer than two words is taken as a bare name and returned as it is, except that a lone
  // LEN becomes LENGTH.
  if (maker::WordCount(sql) < 2)
    return sql.toUpper() == QLatin1String("LEN") ? QStringLiteral("LENGTH") : sql;

  QString work = sql;
  if (work.contains(QLatin1String("top "), CI)) work = topToRownum(work);
  // Up to four blanks may separate LEN from its "("; the blank required before LEN leaves names
  // that merely end in "LEN" alone.
  for (int spaces = 0; spaces <= 4; ++spaces)
    work.replace(QStringLiteral(" LEN") + QString(spaces, QLatin1Char(' ')) + QLatin1Char('('),
                 QStringLiteral(" LENGTH("), CI);
  work.replace(QLatin1Char('['), QLatin1Char('"'));
  work.replace(QLatin1Char(']'), QLatin1Char('"'));
  // The scan reads a separate copy because work changes under its own replacements.
  dateLiterals(work, QString(work));
  work.replace(QLatin1String("Charindex"), QLatin1String("InStr"), CI);
  work.replace(QLatin1String("CONVERT(NVARCHAR,"), QLatin1String("TO_CHAR("), CI);
  work.replace(QLatin1String("CONVERT(INT,"), QLatin1String("TO_NUMBER("), CI);
  emptyStringTests(work);
  style103(work);
  // These renames come after the CONVERT and 103 steps, which look for the original names.
  work.replace(QLatin1String("SUBSTRING("), QLatin1String("SUBSTR("), CI);
  work.replace(QLatin1String("ISNULL("), QLatin1String("NVL("), CI);
  return work;
}

}  // namespace db
