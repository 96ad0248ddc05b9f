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

struct Token {
  TokenKind kind;
  QString text;

  bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
  bool isSymbol(QStringView s) const { return kind == TokenKind::Symbol && text == s; }
  // A Word equal to `keyword` without regard to case.
  bool isWord(QStringView keyword) const {
    return kind == TokenKind::Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
  }
};

// nullopt when a string, quoted name or block comment is not closed.
std::optional<QList<Token>> Tokenize(const QString &sql);

QString Join(const QList<Token> &tokens);

// The name a Word or QuotedName stands for ("[a]]b]" -> "a]b").
QString NameOf(const Token &token);
// The value of a String token ("N'it''s'" -> "it's").
QString StringValue(const Token &token);
// A T-SQL string literal with apostrophes doubled.
QString QuoteString(const QString &value);

}  // namespace ado::sql
