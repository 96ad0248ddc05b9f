// The selection formula's parser: tokens, then recursive descent into SQL text. Every piece of
// the output is produced here (names checked, values re-quoted), never copied from the formula.
#include <QDate>
#include <QSet>
#include <QStringList>

#include "report_formula.h"
#include "sql_literals.h"

namespace maker {

namespace {

// A lexed piece of the formula; pos is its offset, used in error messages, and an End token closes
// every list Tokenize returns.
struct Token {
  enum Kind { End, Ref, Text, Number, Word, Op, LParen, RParen, Comma } kind = End;
  QString text;  // Ref: "VIEW.Column"; Text: the value, apostrophes undoubled; Word: lower case
  qsizetype pos = 0;
};

// Thrown by Fail and caught only in FormulaToWhere, which turns it into the clause's error.
struct FormulaError {
  QString message;
};

// ASCII letters, digits and underscores, not starting with a digit: "V_1" passes, "1V" and "Año"
// do not.
bool IsName(const QString &s) {
  if (s.isEmpty()) return false;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const QChar c = s[i];
    const bool letter = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
    const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

// Words SQL Server or the embedded engine reserve: as a bare column name they would change the
// statement (or break it), so a reference may not use them.
constexpr const char kReserved[] =
    "add all alter and any as asc authorization autoincrement backup begin between break browse bulk by "
    "cascade case cast check checkpoint close clustered coalesce collate column commit compute "
    "constraint contains containstable continue convert create cross current current_date current_time "
    "current_timestamp current_user cursor database dbcc deallocate declare default deferrable delete "
    "deny desc disk distinct distributed double drop dump else end errlvl escape except exec execute "
    "exists exit external fetch file fillfactor for foreign freetext freetexttable from full function "
    "goto grant group having holdlock identity identity_insert identitycol if in index inner insert "
    "intersect into is isnull join key kill left like limit lineno load merge national nocheck "
    "nonclustered not nothing notnull null nullif of off offsets on open opendatasource openquery "
    "openrowset openxml option or order outer over percent pivot plan precision primary print proc "
    "procedure public raise raiserror read readtext reconfigure references replication restore restrict "
    "return returning revert revoke right rollback rowcount rowguidcol rule save schema securityaudit "
    "select semantickeyphrasetable semanticsimilaritydetailstable semanticsimilaritytable session_user "
    "set setuser shutdown some statistics system_user table tablesample textsize then to top tran "
    "transaction trigger truncate try_convert tsequal union unique unpivot update updatetext use user "
    "using values varying view waitfor when where while with within writetext";

bool IsReserved(const QString &name) {
  // The word set is built once, on the first call, and looked up in lower case, so "Select" is
  // refused as well.
  static const QSet<QString> words = [] {
    const QStringList list = QString::fromLatin1(kReserved).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
  }();
  return words.contains(name.toLower());
}

// Nested parentheses and "not" deeper than this are refused: the engines' parsers have a bounded
// stack, and no selection needs more than a few levels.
constexpr int kMaxDepth = 16;
// Every comparison of a chain deepens the engines' expression tree by one (the embedded engine
// stops at 1,000); this keeps a whole formula below that.
constexpr int kMaxComparisons = 900;

// Positions are shown counting from 1.
[[noreturn]] void Fail(const QString &what, qsizetype pos) {
  throw FormulaError{
      QStringLiteral("Fórmula de selección incorrecta: %1 (posición %2).").arg(what).arg(pos + 1)};
}

QList<Token> Tokenize(const QString &f) {
  QList<Token> tokens;
  qsizetype i = 0;
  const qsizetype n = f.size();
  while (i < n) {
    const QChar c = f[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    Token t;
    t.pos = i;
    if (c == QLatin1Char('{')) {
      // A reference runs to the first "}" with no nesting, and its inside is trimmed: "{ V.Col }"
      // gives "V.Col".
      const qsizetype close = f.indexOf(QLatin1Char('}'), i);
      if (close < 0) Fail(QStringLiteral("falta \"}\""), i);
      t.kind = Token::Ref;
      t.text = f.mid(i + 1, close - i - 1).trimmed();
      i = close + 1;
    } else if (c == QLatin1Char('\'')) {
      t.kind = Token::Text;
      ++i;
      for (;;) {
        if (i >= n) Fail(QStringLiteral("texto sin cerrar"), t.pos);
        if (f[i] == QLatin1Char('\'')) {
          // A doubled apostrophe is one apostrophe in the value: 'O''Hara' gives O'Hara.
          if (i + 1 < n && f[i + 1] == QLatin1Char('\'')) {
            t.text += QLatin1Char('\'');
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        t.text += f[i++];
      }
    } else if (c.isDigit() && c.unicode() < 128) {
      t.kind = Token::Number;
      while (i < n && f[i].isDigit() && f[i].unicode() < 128) t.text += f[i++];
      // A point needs a digit after it: "12." fails as an incomplete number, while "12.5" is one
      // token.
      if (i < n && f[i] == QLatin1Char('.')) {
        t.text += f[i++];
        if (i >= n || !f[i].isDigit()) Fail(QStringLiteral("número incompleto"), t.pos);
        while (i < n && f[i].isDigit() && f[i].unicode() < 128) t.text += f[i++];
      }
    } else if (c.isLetter() || c == QLatin1Char('_')) {
      t.kind = Token::Word;
      while (i < n && (f[i].isLetterOrNumber() || f[i] == QLatin1Char('_'))) t.text += f[i++];
      // Words are lower-cased, so AND, And and and are the same keyword.
      t.text = t.text.toLower();
    } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')) {
      t.kind = c == QLatin1Char('(') ? Token::LParen : c == QLatin1Char(')') ? Token::RParen : Token::Comma;
      ++i;
    } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
      t.kind = Token::Op;
      t.text = c;
      ++i;
      // The two-character operators are <=, <> and >=; "=" stands alone, so "=<" lexes as two
      // operators and fails in the parser.
      if (i < n && ((c == QLatin1Char('<') && (f[i] == QLatin1Char('=') || f[i] == QLatin1Char('>'))) ||
                    (c == QLatin1Char('>') && f[i] == QLatin1Char('='))))
        t.text += f[i++];
    } else {
      Fail(QStringLiteral("carácter inesperado \"%1\"").arg(c), i);
    }
    tokens << t;
  }
  // The End token sits at the formula's length, so peek() never runs past the list and errors at
  // the end point just past the last character.
  Token end;
  end.pos = n;
  tokens << end;
  return tokens;
}

class Parser {
public:
  explicit Parser(QList<Token> tokens) : tokens_(std::move(tokens)) {}

  WhereClause parse() {
    WhereClause w;
    // An empty or blank formula gives a clause with no SQL and no view.
    if (peek().kind == Token::End) return w;
    // A single leading "and" is skipped.
    if (isWord("and")) ++at_;
    w.sql = orExpr();
    if (peek().kind != Token::End) Fail(QStringLiteral("sobra \"%1\"").arg(describe(peek())), peek().pos);
    // The view comes from the references; a formula with none leaves it empty.
    w.view = view_;
    return w;
  }

private:
  // One more level of parentheses or "not" while it lives.
  class Nesting {
  public:
    // Each live Nesting counts one level in depth_, and its destructor gives the level back when
    // the rule returns.
    explicit Nesting(Parser &p) : p_(p) {
      if (++p_.depth_ > kMaxDepth)
        Fail(QStringLiteral("más de %1 niveles de paréntesis o \"not\" anidados").arg(kMaxDepth),
             p_.peek().pos);
    }
    ~Nesting() { --p_.depth_; }
    Nesting(const Nesting &) = delete;
    Nesting &operator=(const Nesting &) = delete;

  private:
    Parser &p_;
  };

  const Token &peek() const { return tokens_[at_]; }
  bool isWord(const char *w) const { return peek().kind == Token::Word && peek().text == QLatin1String(w); }
  static QString describe(const Token &t) {
    switch (t.kind) {
      case Token::Ref:
        return QLatin1Char('{') + t.text + QLatin1Char('}');
      case Token::Text:
        return QLatin1Char('\'') + t.text + QLatin1Char('\'');
      case Token::LParen:
        return QStringLiteral("(");
      case Token::RParen:
        return QStringLiteral(")");
      case Token::Comma:
        return QStringLiteral(",");
      case Token::End:
        return QStringLiteral("fin");
      default:
        return t.text;
    }
  }
  void expect(Token::Kind kind, const QString &what) {
    if (peek().kind != kind)
      Fail(QStringLiteral("se esperaba %1 y hay \"%2\"").arg(what, describe(peek())), peek().pos);
    ++at_;
  }

  // A chain of OR (or AND) terms is written flat, in one pair of parentheses: nesting one more pair
  // per term overflows the engine's parser with a few dozen document types.
  QString orExpr() { return chain("or", &Parser::andExpr); }
  QString andExpr() { return chain("and", &Parser::notExpr); }
  // Example: "{V.A} = 1 or {V.B} = 2 or {V.C} = 3" gives "(A = 1 OR B = 2 OR C = 3)"; a single
  // term comes back without parentheses.
  QString chain(const char *word, QString (Parser::*term)()) {
    QStringList terms{(this->*term)()};
    while (isWord(word)) {
      ++at_;
      terms << (this->*term)();
    }
    if (terms.size() == 1) return terms.first();
    return QLatin1Char('(') +
           terms.join(QLatin1Char(' ') + QString::fromLatin1(word).toUpper() + QLatin1Char(' ')) +
           QLatin1Char(')');
  }
  QString notExpr() {
    if (isWord("not")) {
      const Nesting nested(*this);
      ++at_;
      // "not not {V.A} = 1" gives "NOT (NOT (A = 1))", each not taking one nesting level.
      return QStringLiteral("NOT (") + notExpr() + QLatin1Char(')');
    }
    return primary();
  }
  QString primary() {
    // Every primary that is not a parenthesis counts, isnull included, and the count runs over the
    // whole formula, not per level.
    if (peek().kind != Token::LParen && ++comparisons_ > kMaxComparisons)
      Fail(QStringLiteral("más de %1 comparaciones").arg(kMaxComparisons), peek().pos);
    if (peek().kind == Token::LParen) {
      const Nesting nested(*this);
      ++at_;
      // No parentheses are added here: a chain of two or more terms already wraps itself, and a
      // single comparison needs none.
      QString inner = orExpr();
      expect(Token::RParen, QStringLiteral("\")\""));
      return inner;
    }
    if (isWord("isnull")) {
      ++at_;
      expect(Token::LParen, QStringLiteral("\"(\""));
      if (peek().kind != Token::Ref) Fail(QStringLiteral("isnull pide un campo"), peek().pos);
      const QString column = reference(tokens_[at_++]);
      expect(Token::RParen, QStringLiteral("\")\""));
      // isnull takes exactly one reference: "isnull({V.A})" gives "A IS NULL".
      return column + QStringLiteral(" IS NULL");
    }
    const QString left = operand();
    if (peek().kind != Token::Op)
      Fail(QStringLiteral("se esperaba una comparación y hay \"%1\"").arg(describe(peek())), peek().pos);
    // The operator text is one that Tokenize built from =, < and >, so only those six forms reach
    // the SQL.
    const QString op = tokens_[at_++].text;
    const QString right = operand();
    // Either side may be a field or a value, so "1 = 1" is accepted.
    return left + QLatin1Char(' ') + op + QLatin1Char(' ') + right;
  }
  QString operand() {
    const Token t = peek();
    switch (t.kind) {
      case Token::Ref:
        ++at_;
        return reference(t);
      case Token::Text:
        ++at_;
        // Text is quoted again by db::QuoteSql from the undoubled value.
        return db::QuoteSql(t.text);
      case Token::Number:
        ++at_;
        // A number goes out as the digits Tokenize read, with at most one point.
        return t.text;
      case Token::Word:
        if (t.text == QLatin1String("date")) return date();
        break;
      default:
        break;
    }
    // Fail never returns, so the function needs no return after it.
    Fail(QStringLiteral("se esperaba un campo o un valor y hay \"%1\"").arg(describe(t)), t.pos);
  }
  QString date() {
    const qsizetype pos = peek().pos;
    ++at_;
    expect(Token::LParen, QStringLiteral("\"(\""));
    int parts[3];
    for (int i = 0; i < 3; ++i) {
      if (i > 0) expect(Token::Comma, QStringLiteral("\",\""));
      // Each part must be a whole number; a part such as 5.0 fails here.
      if (peek().kind != Token::Number || peek().text.contains(QLatin1Char('.')))
        Fail(QStringLiteral("Date pide año, mes y día"), peek().pos);
      // A number too long for int reads as 0 and is then refused as an invalid date.
      parts[i] = tokens_[at_++].text.toInt();
    }
    expect(Token::RParen, QStringLiteral("\")\""));
    const QDate d(parts[0], parts[1], parts[2]);
    // Parts that make no calendar day, such as month 13, fail at the position of the Date word.
    if (!d.isValid()) Fail(QStringLiteral("fecha inexistente"), pos);
    // The date goes out as quoted dd/MM/yyyy text.
    return db::QuoteSql(d.toString(QStringLiteral("dd/MM/yyyy")));
  }
  QString reference(const Token &t) {
    const qsizetype dot = t.text.indexOf(QLatin1Char('.'));
    // "V.Col" splits at the first point into view "V" and column "Col"; without a point both are
    // empty and IsName refuses them, and "V.A.B" leaves column "A.B", which also fails.
    const QString view = dot < 0 ? QString() : t.text.left(dot).trimmed();
    const QString column = dot < 0 ? QString() : t.text.mid(dot + 1).trimmed();
    if (!IsName(view) || !IsName(column)) Fail(QStringLiteral("campo \"{%1}\" no válido").arg(t.text), t.pos);
    if (IsReserved(column))
      Fail(QStringLiteral("campo \"{%1}\": \"%2\" es una palabra reservada").arg(t.text, column), t.pos);
    // The first reference fixes the view with its own spelling; later ones must name the same
    // view, in any letter case, or the formula fails.
    if (view_.isEmpty())
      view_ = view;
    else if (view_.compare(view, Qt::CaseInsensitive) != 0)
      Fail(QStringLiteral("la fórmula nombra dos vistas (%1, %2)").arg(view_, view), t.pos);
    // Only the bare column is written to the SQL; the view is returned separately in
    // WhereClause.view.
    return column;
  }

  QList<Token> tokens_;
  qsizetype at_ = 0;
  int depth_ = 0;
  int comparisons_ = 0;
  QString view_;
};

}  // namespace

// Any FormulaError becomes a clause holding only the message; the SQL and view stay empty.
WhereClause FormulaToWhere(const QString &formula) {
  try {
    return Parser(Tokenize(formula)).parse();
  } catch (const FormulaError &e) {
    WhereClause w;
    w.error = e.message;
    return w;
  }
}

}  // namespace maker
