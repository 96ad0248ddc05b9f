#pragma once
// The full adaptation of one text of statements, as passes over its tokens. Each pass lives in the
// file named after what it rewrites: rewrite_local.cpp, rewrite_date_literals.cpp,
// rewrite_concatenation.cpp, rewrite_top.cpp.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <utility>

#include "adapter_vocabulary.h"
#include "tsql_adapter.h"

namespace ado::embedded::adapt {

// Positions in an Operand are indices into the list of significant tokens.
struct Operand {
  qsizetype first;
  qsizetype last;
  Kind kind;
};

class Adapter {
public:
  Adapter(QList<Token> tokens, DateColumns *dates)
      : t_(std::move(tokens)), tokens_(t_.data()), dates_(dates) {}

  // The adapted text; nothing when the text cannot be read (unbalanced parentheses).
  std::optional<QString> run();

private:
  QList<Token> t_;
  Token *tokens_;  // t_'s, which never grows or shrinks: read and written without a detach check each time
  DateColumns *dates_;
  QList<qsizetype> s_;                 // indices of the significant tokens in t_
  QHash<qsizetype, qsizetype> close_;  // position of "(" or CASE -> position of its ")" or END
  QHash<qsizetype, qsizetype> open_;   // position of ")" -> position of its "("

  // --- Tokens and their neighbours (every pass) ---------------------------------------------

  static bool wouldMerge(QChar before, QChar after);
  QString joinApart() const;

  qsizetype next(qsizetype i) const {
    for (++i; i < t_.size(); ++i)
      if (tokens_[i].significant() && !tokens_[i].text.isEmpty()) return i;
    return -1;
  }
  qsizetype prev(qsizetype i) const {
    for (--i; i >= 0; --i)
      if (tokens_[i].significant() && !tokens_[i].text.isEmpty()) return i;
    return -1;
  }
  bool isSymbolAt(qsizetype i, QStringView s) const { return i >= 0 && tokens_[i].isSymbol(s); }
  bool isWordAt(qsizetype i, QStringView w) const { return i >= 0 && tokens_[i].isWord(w); }
  void blank(qsizetype i) { tokens_[i] = Token{TokenKind::Space, QString()}; }
  void blankRange(qsizetype from, qsizetype to) {
    for (qsizetype i = from; i <= to; ++i) blank(i);
  }

  // --- Structure: parentheses and CASE ... END ----------------------------------------------

  Token &at(qsizetype p) { return tokens_[std::as_const(s_)[p]]; }
  const Token &at(qsizetype p) const { return tokens_[s_[p]]; }
  bool indexBrackets();

  // --- Single tokens and their neighbours (rewrite_local.cpp) -------------------------------

  void rewriteLiterals();
  qsizetype afterQualifiedName(qsizetype i) const;
  qsizetype hintListEnd(qsizetype open) const;
  void quoteFirstArgument(qsizetype open);
  void rewriteLocally();

  // --- Date literals where SQL Server converts them (rewrite_date_literals.cpp) -------------

  struct Scope {
    QStringList tables;
    QHash<QString, QString> aliases;  // lower-case alias -> table
  };

  static bool isComparison(const Token &t) { return t.kind == TokenKind::Symbol && isComparisonText(t.text); }
  bool isPlainName(qsizetype p, qsizetype end) const;
  qsizetype tableRef(qsizetype p, qsizetype end, Scope &scope) const;
  Scope scopeOf(qsizetype from, qsizetype to) const;
  bool isDateColumn(const QString &qualifier, const QString &column, const Scope &scope) const;
  bool isDateCall(qsizetype name, qsizetype open) const;
  bool dateEndingAt(qsizetype p, qsizetype from, const Scope &scope) const;
  bool dateStartingAt(qsizetype p, qsizetype to, const Scope &scope) const;
  qsizetype beforeKeyword(qsizetype p, qsizetype from) const;
  bool inDateContext(qsizetype p, qsizetype from, qsizetype to, const Scope &scope) const;
  void markInsertedDates(qsizetype from, qsizetype to, QSet<qsizetype> &marked) const;
  void convertDateLiterals();
  void convertDateLiteralsOf(qsizetype from, qsizetype to);

  // --- "+" between text operands (rewrite_concatenation.cpp) --------------------------------

  void sequence(qsizetype from, qsizetype to);
  Kind group(qsizetype open);
  Kind functionKind(const QString &name, qsizetype open) const;
  std::optional<Operand> primary(qsizetype p, qsizetype to);
  std::optional<Operand> term(qsizetype p, qsizetype to);
  std::optional<Operand> chain(qsizetype p, qsizetype to);
  Kind rewritePlus(const Operand &left, qsizetype op, const Operand &right);

  // --- TOP -> LIMIT (rewrite_top.cpp) -------------------------------------------------------

  void numberParameters();
  void rewriteTop();
  void rewriteTopOf(qsizetype select);
};

}  // namespace ado::embedded::adapt
