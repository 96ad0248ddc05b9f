/*
 * Walks a tokenized statement as expressions and rewrites each "+" so that T-SQL concatenation
 * works in SQLite. sequence drives chain over a range; chain reads runs of "+" and "-" between
 * terms, term reads runs of "*", "/" and "%" between primaries, and primary classifies each
 * operand as Text, Number or Unknown. primary recurses through group for parentheses, function
 * arguments and CASE bodies. rewritePlus edits token text in place as each "+" is met, so the
 * token positions and the close_ map stay valid for the rest of the walk. Column names are always
 * Unknown; kinds come only from literals, function names and CAST or CONVERT target types.
 */
#include "adapter.h"

namespace ado::embedded::adapt {

// "+" between text operands becomes "||"; where neither side is known, tsql_add decides per value.

// Visits every expression in [from, to).
void Adapter::sequence(qsizetype from, qsizetype to) {
  // When no expression starts at p (a keyword, a comma or a stray symbol), the walk moves one
  // token on, so each token is tried as a start.
  for (qsizetype p = from; p < to;) {
    const auto op = chain(p, to);
    p = op ? op->last + 1 : p + 1;
  }
}

// The kind of a parenthesised expression: that of its only chain.
Kind Adapter::group(qsizetype open) {
  const qsizetype close = close_.value(open);
  // close_ maps the "(" to its ")"; whatever follows the first chain (further arguments, a
  // subquery's clauses) is still visited by sequence.
  const auto first = chain(open + 1, close);
  sequence(first ? first->last + 1 : open + 1, close);
  // Only a group whose first chain reaches the token before ")" has a kind: "(a + 'x')" is Text,
  // while "(a, b)" is Unknown.
  return first && first->last == close - 1 ? first->kind : Kind::Unknown;
}

Kind Adapter::functionKind(const QString &name, qsizetype open) const {
  const sql::LowerCase lowered(name);
  const QString &lower = lowered.text();
  if (textFunctions().containsLowered(lower)) return Kind::Text;
  if (numberFunctions().containsLowered(lower)) return Kind::Number;
  // The type argument of convert arrives as a string token holding the type name.
  if (lower == QLatin1String("convert") && at(open + 1).kind == TokenKind::String)
    return kindOfType(sql::StringValue(at(open + 1)));
  if (lower == QLatin1String("cast")) {
    const qsizetype close = close_.value(open);
    // Scans back from ")" for the last "as" followed by a name, which is taken as the target type.
    for (qsizetype p = close - 1; p > open + 1; --p)
      if (at(p - 1).isWord(u"as") && isNameToken(at(p))) return kindOfType(at(p).text);
  }
  return Kind::Unknown;
}

std::optional<Operand> Adapter::primary(qsizetype p, qsizetype to) {
  if (p >= to) return std::nullopt;
  const Token &tok = at(p);
  switch (tok.kind) {
    case TokenKind::String:
      // A string that looks numeric stays Unknown, so "'5' + x" goes to tsql_add rather than
      // becoming a concatenation.
      return Operand{p, p, looksNumeric(sql::StringValue(tok)) ? Kind::Unknown : Kind::Text};
    case TokenKind::Number:
      return Operand{p, p, Kind::Number};
    case TokenKind::Param:
    case TokenKind::HashDate:
      return Operand{p, p, Kind::Unknown};
    case TokenKind::Symbol:
      if (tok.isSymbol(u"(")) {
        const Kind kind = group(p);
        return Operand{p, close_.value(p), kind};
      }
      if (tok.isSymbol(u"-") || tok.isSymbol(u"+") || tok.isSymbol(u"~")) {
        const auto inner = primary(p + 1, to);
        if (!inner) return std::nullopt;
        // A unary sign or "~" always gives a number, spanning the sign and its operand.
        return Operand{p, inner->last, Kind::Number};
      }
      return std::nullopt;
    case TokenKind::Word:
    case TokenKind::QuotedName: {
      if (tok.isWord(u"case")) {
        // close_ also maps a CASE to its END; the body is visited, but the result's kind is not
        // known.
        const qsizetype end = close_.value(p);
        sequence(p + 1, end);
        return Operand{p, end, Kind::Unknown};
      }
      // A reserved word is no operand, so a chain stops in front of it.
      if (tok.kind == TokenKind::Word && reservedWords().containsWord(tok.text)) return std::nullopt;
      if (p + 1 < to && at(p + 1).isSymbol(u"(")) {
        group(p + 1);
        return Operand{p, close_.value(p + 1), functionKind(sql::NameOf(tok), p + 1)};
      }
      qsizetype last = p;
      // Follows dotted parts, including a final "*" as in "t.*"; the operand spans the whole
      // dotted name.
      while (last + 2 < to && at(last + 1).isSymbol(u".") &&
             (isNameToken(at(last + 2)) || at(last + 2).isSymbol(u"*")))
        last += 2;
      return Operand{p, last, Kind::Unknown};
    }
    default:
      return std::nullopt;
  }
}

std::optional<Operand> Adapter::term(qsizetype p, qsizetype to) {
  auto left = primary(p, to);
  if (!left) return std::nullopt;
  qsizetype op = left->last + 1;
  while (op < to && (at(op).isSymbol(u"*") || at(op).isSymbol(u"/") || at(op).isSymbol(u"%"))) {
    const auto right = primary(op + 1, to);
    // With no operand after the operator, the loop stops and leaves the operator for sequence to
    // step over.
    if (!right) break;
    left = Operand{left->first, right->last, Kind::Number};
    op = right->last + 1;
  }
  return left;
}

// Additive chain starting at p; rewrites its "+" operators left to right.
std::optional<Operand> Adapter::chain(qsizetype p, qsizetype to) {
  auto left = term(p, to);
  if (!left) return std::nullopt;
  qsizetype op = left->last + 1;
  while (op < to && (at(op).isSymbol(u"+") || at(op).isSymbol(u"-"))) {
    const auto right = term(op + 1, to);
    if (!right) break;
    // "-" always yields a number and is never rewritten.
    const Kind kind = at(op).isSymbol(u"-") ? Kind::Number : rewritePlus(*left, op, *right);
    left = Operand{left->first, right->last, kind};
    op = right->last + 1;
  }
  return left;
}

// Example: "a + 'x' + b". The first "+" sees Text on the right, so a becomes "(a", "+" becomes
// "||" and 'x' becomes "'x')", and the result is Text. The second "+" then sees Text on the left,
// prepends another "(" to a, and gives "((a || 'x') || b)". A Number on either side leaves "+" as
// it is; two Unknowns give "tsql_add(a , b)".
Kind Adapter::rewritePlus(const Operand &left, qsizetype op, const Operand &right) {
  if (left.kind == Kind::Number || right.kind == Kind::Number) return Kind::Number;
  const bool text = left.kind == Kind::Text || right.kind == Kind::Text;
  at(left.first).text.prepend(text ? QStringLiteral("(") : QStringLiteral("tsql_add("));
  at(op).text = text ? QStringLiteral("||") : QStringLiteral(",");
  at(right.last).text.append(u')');
  return text ? Kind::Text : Kind::Unknown;
}

}  // namespace ado::embedded::adapt
