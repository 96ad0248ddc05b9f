// A one-table UPDATE of plain assignments and conditions, as a save writes one per document, adapted
// without tokenizing the whole statement.
#include <QVarLengthArray>

#include "adapter_vocabulary.h"
#include "tsql_adapter.h"

namespace ado::embedded {

using namespace adapt;

// Returns nullopt unless the whole statement is "update T set c = 'x'[, ...] where c = 'y' [and
// ...]", so that the caller can fall back to the full adaptation. Separators must be plain spaces:
// a tab or a newline fails the match.
std::optional<QString> AdaptPlainUpdate(const QString &sql, DateColumns *dates) {
  const qsizetype n = sql.size();
  const char16_t *s = reinterpret_cast<const char16_t *>(sql.constData());
  qsizetype i = 0;
  auto spaces = [&] {
    const qsizetype from = i;
    while (i < n && s[i] == u' ') ++i;
    return i > from;
  };
  auto word = [&] {
    const qsizetype from = i;
    if (i < n && (isAsciiLetter(s[i]) || s[i] == u'_'))
      while (i < n && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]) || s[i] == u'_')) ++i;
    return QStringView(s + from, i - from);
  };
  auto keyword = [&](QLatin1StringView k) { return sql::EqualsIgnoringCase(word(), k); };
  // A table or column: a word no pass of the adapter reads as anything but a name.
  auto name = [&] {
    const QStringView w = word();
    // Rejecting reserved and rewritten words means that "set from = 'x'" falls back, because a
    // later pass might read that word as something other than a name.
    return w.isEmpty() || reservedWords().containsWord(w) || rewrittenWords().containsWord(w) ? QStringView()
                                                                                              : w;
  };
  struct Literal {
    qsizetype from, to;
    bool date;
  };
  QVarLengthArray<Literal, 8> literals;
  QStringView table;
  // "column = 'text'", with nothing but blanks around the "="; assigned, "column = null" too; as a
  // condition, "column is [not] null" too.
  auto pair = [&](bool assignment) {
    const QStringView column = name();
    spaces();
    if (column.isEmpty() || i >= n) return false;
    if (!assignment && s[i] != u'=') {
      if (!keyword(QLatin1StringView("is")) || !spaces()) return false;
      const qsizetype at = i;
      // A failed "not" test has already consumed the word it read (in "is null", the "null"), so i
      // goes back to at before the null test.
      if (!keyword(QLatin1StringView("not")) || !spaces()) i = at;
      return keyword(QLatin1StringView("null"));
    }
    if (s[i] != u'=') return false;
    ++i;
    spaces();
    if (assignment) {
      const qsizetype at = i;
      if (keyword(QLatin1StringView("null"))) return true;
      i = at;
    }
    const qsizetype from = i;
    // Only a closed quoted literal is accepted; a number, a parameter or an expression on the
    // right makes the statement fall back.
    const qsizetype length = i < n && s[i] == u'\'' ? sql::QuotedLength(sql, i, u'\'') : 0;
    if (length == 0) return false;
    i += length;
    // table was set before any pair ran. dates may be null, and then no literal counts as a date.
    literals.append({from, i, dates && dates->isDate(table.toString(), column.toString())});
    return true;
  };

  spaces();
  if (!keyword(QLatin1StringView("update")) || !spaces()) return std::nullopt;
  table = name();
  if (table.isEmpty() || !spaces() || !keyword(QLatin1StringView("set")) || !spaces() || !pair(true))
    return std::nullopt;
  for (;;) {
    const qsizetype before = i;
    spaces();
    if (i >= n || s[i] != u',') {
      // Rewinding to before leaves the blanks ahead of WHERE for the spaces() call that the next
      // check requires.
      i = before;
      break;
    }
    ++i;
    spaces();
    if (!pair(true)) return std::nullopt;
  }
  if (!spaces() || !keyword(QLatin1StringView("where")) || !spaces() || !pair(false)) return std::nullopt;
  // Trailing blanks end the loop with i == n; anything after the last condition other than "and
  // ..." fails the check below.
  while (spaces() && i < n)
    if (!keyword(QLatin1StringView("and")) || !spaces() || !pair(false)) return std::nullopt;
  if (i < n) return std::nullopt;

  QString out;
  out.reserve(n + 16);
  qsizetype copied = 0;
  for (const Literal &literal : literals) {
    if (!literal.date) continue;
    Token tok{TokenKind::String, sql.mid(literal.from, literal.to - literal.from)};
    convertLiteral(tok);
    out.append(QStringView(s + copied, literal.from - copied)).append(tok.text);
    copied = literal.to;
  }
  // With no date literal nothing was copied, and the statement goes out unchanged.
  if (copied == 0) return sql;
  out.append(QStringView(s + copied, n - copied));
  return out;
}

}  // namespace ado::embedded
