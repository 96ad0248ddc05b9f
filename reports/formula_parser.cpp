// The selection formula's parser: tokens, then recursive descent into SQL text. Every piece of
// the output is produced here (names checked, values re-quoted), never copied from the formula.
#include <QDate>
#include <QStringList>

#include "report_formula.h"
#include "sql_literals.h"

namespace maker {

namespace {

struct Token {
  enum Kind { End, Ref, Text, Number, Word, Op, LParen, RParen, Comma } kind = End;
  QString text;  // Ref: "VIEW.Column"; Text: the value, apostrophes undoubled; Word: lower case
  qsizetype pos = 0;
};

struct FormulaError {
  QString message;
};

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
      if (i < n && f[i] == QLatin1Char('.')) {
        t.text += f[i++];
        if (i >= n || !f[i].isDigit()) Fail(QStringLiteral("número incompleto"), t.pos);
        while (i < n && f[i].isDigit() && f[i].unicode() < 128) t.text += f[i++];
      }
    } else if (c.isLetter() || c == QLatin1Char('_')) {
      t.kind = Token::Word;
      while (i < n && (f[i].isLetterOrNumber() || f[i] == QLatin1Char('_'))) t.text += f[i++];
      t.text = t.text.toLower();
    } else if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',')) {
      t.kind = c == QLatin1Char('(') ? Token::LParen : c == QLatin1Char(')') ? Token::RParen : Token::Comma;
      ++i;
    } else if (c == QLatin1Char('=') || c == QLatin1Char('<') || c == QLatin1Char('>')) {
      t.kind = Token::Op;
      t.text = c;
      ++i;
      if (i < n && ((c == QLatin1Char('<') && (f[i] == QLatin1Char('=') || f[i] == QLatin1Char('>'))) ||
                    (c == QLatin1Char('>') && f[i] == QLatin1Char('='))))
        t.text += f[i++];
    } else {
      Fail(QStringLiteral("carácter inesperado \"%1\"").arg(c), i);
    }
    tokens << t;
  }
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
    if (peek().kind == Token::End) return w;
    if (isWord("and")) ++at_;
    w.sql = orExpr();
    if (peek().kind != Token::End) Fail(QStringLiteral("sobra \"%1\"").arg(describe(peek())), peek().pos);
    w.view = view_;
    return w;
  }

private:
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

  QString orExpr() {
    QString left = andExpr();
    while (isWord("or")) {
      ++at_;
      left = QLatin1Char('(') + left + QStringLiteral(" OR ") + andExpr() + QLatin1Char(')');
    }
    return left;
  }
  QString andExpr() {
    QString left = notExpr();
    while (isWord("and")) {
      ++at_;
      left = QLatin1Char('(') + left + QStringLiteral(" AND ") + notExpr() + QLatin1Char(')');
    }
    return left;
  }
  QString notExpr() {
    if (isWord("not")) {
      ++at_;
      return QStringLiteral("NOT (") + notExpr() + QLatin1Char(')');
    }
    return primary();
  }
  QString primary() {
    if (peek().kind == Token::LParen) {
      ++at_;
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
      return column + QStringLiteral(" IS NULL");
    }
    const QString left = operand();
    if (peek().kind != Token::Op)
      Fail(QStringLiteral("se esperaba una comparación y hay \"%1\"").arg(describe(peek())), peek().pos);
    const QString op = tokens_[at_++].text;
    const QString right = operand();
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
        return db::QuoteSql(t.text);
      case Token::Number:
        ++at_;
        return t.text;
      case Token::Word:
        if (t.text == QLatin1String("date")) return date();
        break;
      default:
        break;
    }
    Fail(QStringLiteral("se esperaba un campo o un valor y hay \"%1\"").arg(describe(t)), t.pos);
  }
  QString date() {
    const qsizetype pos = peek().pos;
    ++at_;
    expect(Token::LParen, QStringLiteral("\"(\""));
    int parts[3];
    for (int i = 0; i < 3; ++i) {
      if (i > 0) expect(Token::Comma, QStringLiteral("\",\""));
      if (peek().kind != Token::Number || peek().text.contains(QLatin1Char('.')))
        Fail(QStringLiteral("Date pide año, mes y día"), peek().pos);
      parts[i] = tokens_[at_++].text.toInt();
    }
    expect(Token::RParen, QStringLiteral("\")\""));
    const QDate d(parts[0], parts[1], parts[2]);
    if (!d.isValid()) Fail(QStringLiteral("fecha inexistente"), pos);
    return db::QuoteSql(d.toString(QStringLiteral("dd/MM/yyyy")));
  }
  QString reference(const Token &t) {
    const qsizetype dot = t.text.indexOf(QLatin1Char('.'));
    const QString view = dot < 0 ? QString() : t.text.left(dot).trimmed();
    const QString column = dot < 0 ? QString() : t.text.mid(dot + 1).trimmed();
    if (!IsName(view) || !IsName(column)) Fail(QStringLiteral("campo \"{%1}\" no válido").arg(t.text), t.pos);
    if (view_.isEmpty())
      view_ = view;
    else if (view_.compare(view, Qt::CaseInsensitive) != 0)
      Fail(QStringLiteral("la fórmula nombra dos vistas (%1, %2)").arg(view_, view), t.pos);
    return column;
  }

  QList<Token> tokens_;
  qsizetype at_ = 0;
  QString view_;
};

}  // namespace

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
