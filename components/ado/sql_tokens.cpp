/*
 * Splits T-SQL text into tokens with one scanner, scanTokens, which walks the text left to right
 * and hands each token's kind, start and length to a callback. Tokenize keeps a copy of each
 * token's text and TokenizeSpans keeps only its place. Every branch of the scanner takes at least
 * one character, so each character lands in exactly one token and Join of Tokenize's output gives
 * the input back. The other functions measure quoted runs (QuotedLength), take doubled closing
 * characters out of them (NameOf, StringValue) or put them in (QuoteString).
 */
#include "sql_tokens.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace ado::sql {
namespace {

bool isWordStart(QChar c) {
  return c.isLetter() || c == u'_' || c == u'@' || c == u'#';
}
bool isWordPart(QChar c) {
  return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
}

// "#1/2/2024#" style literal: digits, '/', ':' and blanks between two '#', with a '/'.
qsizetype hashDateLength(const QString &s, qsizetype from) {
  bool slash = false;
  for (qsizetype i = from + 1; i < s.size(); ++i) {
    const QChar c = s[i];
    // The length counts both '#': "#1/2/2024#" read from 0 closes at 9 and gives 10. A run with
    // nothing inside or without a '/' gives 0, and the caller then reads the '#' as the start of a
    // word.
    if (c == u'#') return slash && i > from + 1 ? i + 1 - from : 0;
    if (c == u'/')
      slash = true;
    else if (!c.isDigit() && c != u':' && c != u' ')
      return 0;
  }
  // The text ended before a closing '#', so there is no date.
  return 0;
}

qsizetype numberLength(const QString &s, qsizetype from) {
  qsizetype i = from;
  // A hex number such as "0x1F" takes the prefix and every hex digit after it. No fraction or
  // exponent follows it.
  if (QStringView(s).mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
    i += 2;
    while (i < s.size() && (s[i].isDigit() || QLatin1String("abcdefABCDEF").contains(s[i]))) ++i;
    return i - from;
  }
  while (i < s.size() && s[i].isDigit()) ++i;
  if (i < s.size() && s[i] == u'.') {
    ++i;
    while (i < s.size() && s[i].isDigit()) ++i;
  }
  // An exponent counts only when a digit follows the optional sign. In "2e+x" the number is just
  // "2", and the 'e' then starts a word.
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    qsizetype j = i + 1;
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) ++j;
    if (j < s.size() && s[j].isDigit()) {
      while (j < s.size() && s[j].isDigit()) ++j;
      i = j;
    }
  }
  return i - from;
}

// A one-character ASCII text without an allocation of its own: blanks and symbols are most of
// the tokens, and every statement is tokenized.
QString asciiText(char16_t c) {
  // Built at compile time with each ASCII code at its own index, so that fromRawData can point a
  // QString at one entry. The static array outlives every string returned from it; callers pass
  // only codes below 128.
  static constexpr auto kChars = [] {
    std::array<char16_t, 128> chars{};
    for (char16_t i = 0; i < 128; ++i) chars[i] = i;
    return chars;
  }();
  return QString::fromRawData(reinterpret_cast<const QChar *>(&kChars[c]), 1);
}

// Reads the tokens of `sql` in order, handing each to add(kind, from, length); false when a
// string, quoted name or block comment is not closed.
template <typename Add>
bool scanTokens(const QString &sql, Add &&add) {
  static constexpr std::array<std::u16string_view, 7> twoCharSymbols = {u"<>", u"<=", u">=", u"!=",
                                                                        u"!<", u"!>", u"||"};
  qsizetype i = 0;
  const qsizetype n = sql.size();
  while (i < n) {
    const QChar c = sql[i];
    // At the end of the text the lookahead is a null QChar, which matches none of the tests below.
    const QChar next = i + 1 < n ? sql[i + 1] : QChar();
    TokenKind kind = TokenKind::Symbol;
    qsizetype len = 1;
    if (c.isSpace()) {
      kind = TokenKind::Space;
      while (i + len < n && sql[i + len].isSpace()) ++len;
    } else if (c == u'-' && next == u'-') {
      kind = TokenKind::Comment;
      while (i + len < n && sql[i + len] != u'\n') ++len;
    } else if (c == u'/' && next == u'*') {
      // T-SQL block comments nest.
      int depth = 1;
      len = 2;
      // Each step needs two characters left so it can look at a pair. Text that ends inside the
      // comment leaves depth above 0, and the whole scan fails.
      while (depth > 0 && i + len + 1 < n) {
        const QStringView pair = QStringView(sql).mid(i + len, 2);
        if (pair == u"/*") {
          ++depth;
          len += 2;
        } else if (pair == u"*/") {
          --depth;
          len += 2;
        } else {
          ++len;
        }
      }
      if (depth > 0) return false;
      kind = TokenKind::Comment;
    } else if (c == u'\'' || ((c == u'N' || c == u'n') && next == u'\'')) {
      kind = TokenKind::String;
      const qsizetype open = c == u'\'' ? i : i + 1;
      const qsizetype q = QuotedLength(sql, open, u'\'');
      if (q == 0) return false;
      // The length includes the N prefix when there is one.
      len = open - i + q;
    } else if (c == u'[' || c == u'"') {
      kind = TokenKind::QuotedName;
      len = QuotedLength(sql, i, c == u'[' ? u']' : u'"');
      if (len == 0) return false;
    } else if (c == u'#' && (len = hashDateLength(sql, i)) > 0) {
      kind = TokenKind::HashDate;
    } else if (isWordStart(c)) {
      kind = TokenKind::Word;
      len = 1;
      while (i + len < n && isWordPart(sql[i + len])) ++len;
    } else if (c.isDigit() || (c == u'.' && next.isDigit())) {
      kind = TokenKind::Number;
      len = numberLength(sql, i);
    } else if (c == u'?') {
      kind = TokenKind::Param;
    } else if (const QStringView pair = QStringView(sql).mid(i, 2);
               std::any_of(twoCharSymbols.begin(), twoCharSymbols.end(),
                           [&](std::u16string_view s) { return pair == QStringView(s); })) {
      len = 2;
    }
    add(kind, i, len);
    i += len;
  }
  return true;
}

// A statement has about a token for every three or four characters.
qsizetype expectedTokens(const QString &sql) {
  // For a 300-character statement this reserves 108 tokens. A low guess costs only a regrowth.
  return sql.size() / 3 + 8;
}

}  // namespace

std::optional<QList<Token>> Tokenize(const QString &sql) {
  QList<Token> out;
  out.reserve(expectedTokens(sql));
  const bool closed = scanTokens(sql, [&](TokenKind kind, qsizetype from, qsizetype length) {
    const char16_t c = sql[from].unicode();
    // Single ASCII characters share the static table instead of getting a copy. Longer tokens and
    // non-ASCII characters get their own text; sql[from] always exists because every token has at
    // least one character.
    out.append(Token{kind, length == 1 && c < 0x80 ? asciiText(c) : sql.mid(from, length)});
  });
  // The tokens read before the unclosed run are thrown away.
  if (!closed) return std::nullopt;
  return out;
}

std::optional<QList<TokenSpan>> TokenizeSpans(const QString &sql) {
  QList<TokenSpan> out;
  out.reserve(expectedTokens(sql));
  if (!scanTokens(sql, [&](TokenKind kind, qsizetype from, qsizetype length) {
        out.append(TokenSpan{kind, from, length});
      }))
    return std::nullopt;
  return out;
}

QString Join(const QList<Token> &tokens) {
  QString out;
  for (const Token &t : tokens) out += t.text;
  return out;
}

// A doubled close stands for one character and is stepped over; the first single close ends the
// run. For "'it''s'" from 0, the pair at 3 and 4 is skipped and the close at 6 gives 7.
qsizetype QuotedLength(QStringView text, qsizetype from, QChar close) {
  for (qsizetype i = from + 1; i < text.size(); ++i) {
    if (text[i] != close) continue;
    if (i + 1 < text.size() && text[i + 1] == close) {
      ++i;
      continue;
    }
    return i + 1 - from;
  }
  return 0;
}

QString NameOf(const Token &token) {
  // A Word's text is already its name; only quoted names need their doubled closers undone.
  return token.kind == TokenKind::QuotedName ? NameOf(token.kind, token.text) : token.text;
}

QString NameOf(TokenKind kind, QStringView text) {
  if (kind != TokenKind::QuotedName) return text.toString();
  // The text must be a whole quoted name, as QuotedLength measures it. Only the closing character
  // is undoubled: "[a]]b]" gives "a]b".
  const QChar close = text.front() == u'[' ? u']' : u'"';
  QString inner = text.sliced(1, text.size() - 2).toString();
  return inner.replace(QString(2, close), QString(close));
}

QString StringValue(const Token &token) {
  return StringValue(QStringView(token.text));
}

QString StringValue(QStringView text) {
  // Looking for the first apostrophe skips an N prefix, and the last character is taken as the
  // closing one. For "N'it''s'", open is 1 and sliced(2, 5) gives "it''s", then "it's".
  const qsizetype open = text.indexOf(u'\'');
  return text.sliced(open + 1, text.size() - open - 2)
      .toString()
      .replace(QLatin1String("''"), QLatin1String("'"));
}

QString QuoteString(const QString &value) {
  // "O'Neil" becomes "'O''Neil'". The copy leaves the caller's string untouched, because replace
  // edits in place.
  return u'\'' + QString(value).replace(u'\'', QLatin1String("''")) + u'\'';
}

}  // namespace ado::sql
