/*
 * Turns T-SQL "SELECT [ALL|DISTINCT] TOP n [PERCENT]" into a LIMIT appended to the last token of
 * that SELECT's own body. It works over s_, the positions of the significant tokens read through
 * at(), and close_, which maps each "(" position to its ")". numberParameters has to run first
 * because a PERCENT rewrite copies the select text along with its markers. Forms LIMIT cannot
 * express are left as written: WITH TIES, a count that is neither a number nor bracketed, and a
 * body joined by UNION, EXCEPT or INTERSECT.
 */
#include "adapter.h"

namespace ado::embedded::adapt {

// SELECT TOP n [PERCENT] becomes LIMIT, also in subqueries.

// Moving or copying text that holds "?" would change the order of the markers: statements
// with TOP get numbered markers (?1, ?2, ...), which keep their place wherever they go.
void Adapter::numberParameters() {
  qsizetype start = 0;
  // p runs one past the end, so a last statement with no closing ";" is handled too.
  for (qsizetype p = 0; p <= s_.size(); ++p) {
    if (p < s_.size() && !at(p).isSymbol(u";")) continue;
    bool hasTop = false;
    for (qsizetype q = start; q < p; ++q) hasTop = hasTop || at(q).isWord(u"top");
    int n = 0;
    // Numbering restarts at ?1 in each statement; statements without TOP keep their plain "?"
    // markers.
    for (qsizetype q = start; q < p && hasTop; ++q)
      if (at(q).kind == TokenKind::Param) at(q).text = u'?' + QString::number(++n);
    start = p + 1;
  }
}

void Adapter::rewriteTop() {
  // Walking backwards rewrites an inner SELECT before the SELECT that holds it, so an outer
  // PERCENT copy already carries the inner LIMIT.
  for (qsizetype p = s_.size() - 1; p >= 0; --p)
    if (at(p).isWord(u"select")) rewriteTopOf(p);
}

void Adapter::rewriteTopOf(qsizetype select) {
  const qsizetype n = s_.size();
  qsizetype top = select + 1;
  if (top < n && (at(top).isWord(u"all") || at(top).isWord(u"distinct"))) ++top;
  if (top + 1 >= n || !at(top).isWord(u"top")) return;
  const qsizetype count = top + 1;
  qsizetype countEnd = count;
  if (at(count).isSymbol(u"("))
    countEnd = close_.value(count);
  else if (at(count).kind != TokenKind::Number)
    return;
  qsizetype body = countEnd + 1;
  const bool percent = body < n && at(body).isWord(u"percent");
  if (percent) ++body;
  if (body + 1 < n && at(body).isWord(u"with") && at(body + 1).isWord(u"ties")) return;

  qsizetype last = -1;
  // Bracketed groups are skipped whole through close_, so a ")" or ";" inside a subquery does not
  // end this body.
  for (qsizetype p = body; p < n;) {
    const Token &tok = at(p);
    if (tok.isSymbol(u")") || tok.isSymbol(u";")) break;
    // A LIMIT here would apply to the whole compound query, not to this SELECT alone.
    if (tok.isWord(u"union") || tok.isWord(u"except") || tok.isWord(u"intersect")) return;
    last = close_.contains(p) ? close_.value(p) : p;
    p = last + 1;
  }
  if (last < body) return;

  QString countText;
  for (qsizetype i = s_[count]; i <= s_[countEnd]; ++i) countText += tokens_[i].text;
  blankRange(s_[top], s_[body - 1]);
  QString limit = QStringLiteral(" LIMIT ") + countText;
  if (percent) {
    QString selectText;
    for (qsizetype i = s_[select]; i <= s_[last]; ++i) selectText += tokens_[i].text;
    // PERCENT rounds up. With 7 rows and TOP 50 PERCENT, n = 3.5 and CAST gives 3; (3.5 > 3) adds
    // 1, giving LIMIT 4. The copy is taken after TOP is blanked, so it counts every row.
    limit = QStringLiteral(
                " LIMIT (SELECT CAST(n AS INTEGER) + (n > CAST(n AS INTEGER)) FROM (SELECT COUNT(*) * %1 / "
                "100.0 "
                "AS n FROM (%2)))")
                .arg(countText, selectText);
  }
  at(last).text += limit;
}

}  // namespace ado::embedded::adapt
