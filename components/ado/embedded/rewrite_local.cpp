#include "adapter.h"
#include "date_text.h"
#include "tsql_adapter.h"

namespace ado::embedded::adapt {

// Rewrites of single tokens and their neighbours: literals, comments, names in brackets, "dbo.",
// table hints, T-SQL function names and arguments, transactions and DELETE without FROM.

void Adapter::rewriteLiterals() {
  for (Token &tok : t_) {
    if (tok.kind == TokenKind::String) {
      if (tok.text.front() != u'\'') tok.text.remove(0, 1);  // N'...'
    } else if (tok.kind == TokenKind::HashDate) {
      const auto date = ParseDayMonthYear(tok.text.mid(1, tok.text.size() - 2).trimmed());
      if (!date) throw NotADate{};
      tok = Token{TokenKind::String, sql::QuoteString(StoredDateText(*date))};
    } else if (tok.kind == TokenKind::Comment && tok.text.startsWith(QLatin1String("/*"))) {
      // SQLite's comments do not nest: the inner markers go. An inner text ending in "/" would
      // make a new "/*" with the closing marker.
      QString inner = tok.text.mid(2, tok.text.size() - 4);
      inner.replace(QLatin1String("/*"), QLatin1String("/ "))
          .replace(QLatin1String("*/"), QLatin1String(" /"));
      if (inner.endsWith(u'/')) inner += u' ';
      tok.text = QStringLiteral("/*") + inner + QStringLiteral("*/");
    } else if (tok.kind == TokenKind::QuotedName && tok.text.front() == u'[' &&
               tok.text.indexOf(QLatin1String("]]")) >= 0) {
      // SQLite reads [name] itself, but not a "]" doubled inside it.
      tok.text = u'"' + sql::NameOf(tok).replace(u'"', QLatin1String("\"\"")) + u'"';
    }
  }
}

// The index after a possibly qualified name starting at i ("a", "a.b", "a.b.c").
qsizetype Adapter::afterQualifiedName(qsizetype i) const {
  qsizetype j = next(i);
  while (isSymbolAt(j, u".") && next(j) >= 0 && isNameToken(tokens_[next(j)])) j = next(next(j));
  return j;
}

// "(hint[, hint]...)" starting at `open`: the index of its ")" or -1.
qsizetype Adapter::hintListEnd(qsizetype open) const {
  qsizetype i = next(open);
  while (i >= 0 && tokens_[i].kind == TokenKind::Word && tableHints().containsWord(tokens_[i].text)) {
    const qsizetype j = next(i);
    if (isSymbolAt(j, u")")) return j;
    if (!isSymbolAt(j, u",")) return -1;
    i = next(j);
  }
  return -1;
}

// convert(varchar(10), ...) -> convert('varchar(10)', ...). Only a type name is quoted: words,
// numbers and their brackets; anything else (a literal, a name in quotes) is left as written so
// that it is never swallowed into the new literal.
void Adapter::quoteFirstArgument(qsizetype open) {
  const qsizetype first = next(open);
  if (first < 0 || tokens_[first].kind != TokenKind::Word) return;
  QString text;
  qsizetype last = first;
  int depth = 0;
  for (qsizetype i = first; i >= 0; i = next(i)) {
    if (depth == 0 && (tokens_[i].isSymbol(u",") || tokens_[i].isSymbol(u")"))) break;
    if (tokens_[i].isSymbol(u"(")) ++depth;
    if (tokens_[i].isSymbol(u")")) --depth;
    const bool typePart = tokens_[i].kind == TokenKind::Word || tokens_[i].kind == TokenKind::Number ||
                          tokens_[i].isSymbol(u"(") || tokens_[i].isSymbol(u")") || tokens_[i].isSymbol(u",");
    if (!typePart) return;
    text += tokens_[i].text;
    last = i;
  }
  blankRange(first + 1, last);
  tokens_[first] = Token{TokenKind::String, sql::QuoteString(text)};
}

void Adapter::rewriteLocally() {
  for (qsizetype i = next(-1); i >= 0; i = next(i)) {
    Token &tok = tokens_[i];
    const qsizetype j = next(i);
    if (isNameToken(tok) && sql::NameOf(tok).compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
        isSymbolAt(j, u".")) {
      blank(i);
      blank(j);
      continue;
    }
    if (tok.isSymbol(u"(") && prev(i) >= 0 && isNameToken(tokens_[prev(i)])) {
      if (const qsizetype end = hintListEnd(i); end >= 0) blankRange(i, end);
      continue;
    }
    if (tok.kind != TokenKind::Word) continue;
    const sql::LowerCase lowered(tok.text);
    const QString &word = lowered.text();
    if (isSymbolAt(j, u"(")) {
      if (word == QLatin1String("isnull")) {
        tok.text = QStringLiteral("ifnull");
      } else if (word == QLatin1String("left") || word == QLatin1String("right")) {
        tok = Token{TokenKind::QuotedName, u'"' + word + u'"'};
      } else if (typeArgumentFunctions().containsLowered(word)) {
        quoteFirstArgument(j);
      } else if (word == QLatin1String("with")) {
        if (const qsizetype end = hintListEnd(j); end >= 0) blankRange(i, end);
      }
    } else if (word == QLatin1String("begin") || word == QLatin1String("commit") ||
               word == QLatin1String("rollback")) {
      if (isWordAt(j, u"tran") || isWordAt(j, u"transaction")) {
        tokens_[j].text = QStringLiteral("TRANSACTION");
        if (word == QLatin1String("begin")) tok.text = QStringLiteral("BEGIN IMMEDIATE");
      }
    } else if (word == QLatin1String("delete") && j >= 0 && isNameToken(tokens_[j]) &&
               !tokens_[j].isWord(u"from") && !tokens_[j].isWord(u"top")) {
      const qsizetype after = afterQualifiedName(j);
      if (after < 0 || tokens_[after].isSymbol(u";") || tokens_[after].isWord(u"where"))
        tok.text += QStringLiteral(" FROM");
    }
  }
}

}  // namespace ado::embedded::adapt
