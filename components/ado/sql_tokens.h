#pragma once
// A lossless tokenizer for T-SQL text: joining the tokens' texts gives the input back, so
// rewriting a statement means editing tokens and never touches the inside of a string
// literal, a quoted name or a comment.
#include <QList>
#include <QString>
#include <optional>

namespace ado::sql {

enum class TokenKind {
  Space,
  Comment,     // -- to end of line, /* ... */ (which may hold further /* ... */)
  Word,        // names and keywords; may start with @ or # (variables, temporary tables)
  QuotedName,  // [name] or "name"
  String,      // 'text' or N'text'
  Number,
  Param,     // ?
  HashDate,  // #d/m/yyyy[ hh:mm[:ss]]#
  Symbol,    // operators and punctuation; <> <= >= != !< !> || are one token
};

namespace detail {
template <typename Keyword>
bool equalsIgnoringCase(QStringView text, Keyword keyword) {
  if (text.size() != keyword.size()) return false;  // folding keeps the length
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t a = text[i].unicode(), b = char16_t(keyword[i].unicode());
    if (a >= 0x80 || b >= 0x80) return text.compare(keyword, Qt::CaseInsensitive) == 0;
    if (a == b) continue;
    const char16_t la = a >= u'A' && a <= u'Z' ? char16_t(a + 32) : a;
    const char16_t lb = b >= u'A' && b <= u'Z' ? char16_t(b + 32) : b;
    if (la != lb) return false;
  }
  return true;
}
}  // namespace detail

// Whether `text` equals `keyword` without regard to case, as QString::compare with
// Qt::CaseInsensitive says. ASCII is compared here; anything else is left to Qt, whose case
// folding takes some other characters for ASCII letters (KELVIN SIGN for "k").
inline bool EqualsIgnoringCase(QStringView text, QStringView keyword) {
  return detail::equalsIgnoringCase(text, keyword);
}
inline bool EqualsIgnoringCase(QStringView text, QLatin1StringView keyword) {
  return detail::equalsIgnoringCase(text, keyword);
}

// A text in lower case (QString::toLower). Short ASCII texts (nearly every name and keyword) are
// lowered into a buffer of its own instead of a new string: every word of every statement goes
// through here.
class LowerCase {
public:
  explicit LowerCase(QStringView text) {
    const qsizetype n = text.size();
    bool ascii = n <= qsizetype(sizeof buffer_ / sizeof buffer_[0]);
    for (qsizetype i = 0; ascii && i < n; ++i) {
      const char16_t c = text[i].unicode();
      ascii = c < 0x80;
      buffer_[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
    }
    text_ =
        ascii ? QString::fromRawData(reinterpret_cast<const QChar *>(buffer_), n) : text.toString().toLower();
  }
  LowerCase(const LowerCase &) = delete;
  LowerCase &operator=(const LowerCase &) = delete;
  const QString &text() const { return text_; }

private:
  char16_t buffer_[40];
  QString text_;
};

struct Token {
  TokenKind kind;
  QString text;

  bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
  bool isSymbol(QStringView s) const {
    return kind == TokenKind::Symbol && text.size() == s.size() &&
           (s.size() == 1 ? text.front() == s.front() : QStringView(text) == s);
  }
  // A Word equal to `keyword` without regard to case.
  bool isWord(QStringView keyword) const {
    return kind == TokenKind::Word && EqualsIgnoringCase(text, keyword);
  }
};

// nullopt when a string, quoted name or block comment is not closed.
std::optional<QList<Token>> Tokenize(const QString &sql);

// A token's kind and its place in the text it was read from.
struct TokenSpan {
  TokenKind kind;
  qsizetype from;
  qsizetype size;
};

// Tokenize's tokens without copies of their texts, for a reader that only reads.
std::optional<QList<TokenSpan>> TokenizeSpans(const QString &sql);

QString Join(const QList<Token> &tokens);

// Length of the quoted run that opens at `from` ('it''s', [a]]b], "x") and closes with `close`,
// doubled inside to stand for itself; 0 when it is not closed.
qsizetype QuotedLength(QStringView text, qsizetype from, QChar close);

// The name a Word or QuotedName stands for ("[a]]b]" -> "a]b"); also for a token's text seen
// through a view.
QString NameOf(const Token &token);
QString NameOf(TokenKind kind, QStringView text);
// The value of a String token ("N'it''s'" -> "it's").
QString StringValue(const Token &token);
QString StringValue(QStringView text);
// A T-SQL string literal with apostrophes doubled.
QString QuoteString(const QString &value);

}  // namespace ado::sql
