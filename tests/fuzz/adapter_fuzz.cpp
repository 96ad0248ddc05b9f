// Fuzz target of the T-SQL adapter. Besides not crashing or hanging, the adapted text keeps every
// literal and quoted name of the input, in order and unchanged, except that a literal may become a
// stored date (in a date context) and a leading "dbo" name may go; no two of them merge into one.
// A statement the quick scan lets through is one the full adaptation leaves as it is, and the plain
// UPDATE path writes what the full adaptation writes.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "date_text.h"
#include "sql_tokens.h"
#include "tsql_adapter.h"

namespace {

using namespace ado;
using sql::Token;
using sql::TokenKind;

// Columns named like the program's dates are dates, so the date contexts are exercised.
class NamedDates final : public embedded::DateColumns {
public:
  bool isDate(const QString &, const QString &column) override { return mayBeDate(column); }
  bool mayBeDate(const QString &column) override {
    return column.contains(QLatin1String("fecha"), Qt::CaseInsensitive) ||
           column.compare(QLatin1String("Alta"), Qt::CaseInsensitive) == 0;
  }
};

[[noreturn]] void violated(const char *what, const QString &in, const QString &out) {
  std::fprintf(stderr, "%s\n  input:   %s\n  adapted: %s\n", what, qPrintable(in), qPrintable(out));
  std::abort();
}

bool isStoredDate(const QString &value) {
  return embedded::ParseStoredDate(value).has_value();
}

// Whether `out` may stand for the input token `in`.
bool stands(const Token &in, const Token &out) {
  if (in.kind == TokenKind::QuotedName)
    return out.kind == TokenKind::QuotedName && sql::NameOf(in) == sql::NameOf(out);
  if (out.kind != TokenKind::String) return false;
  if (in.kind == TokenKind::HashDate) return isStoredDate(sql::StringValue(out));
  const QString before = sql::StringValue(in), after = sql::StringValue(out);
  if (before == after) return true;
  return isStoredDate(after) && (before.trimmed().isEmpty() || embedded::ParseDateValue(before) ||
                                 embedded::ParseStoredDate(before));
}

QList<Token> quotedTokens(const QList<Token> &tokens) {
  QList<Token> out;
  for (const Token &t : tokens)
    if (t.kind == TokenKind::String || t.kind == TokenKind::HashDate ||
        (t.kind == TokenKind::QuotedName &&
         sql::NameOf(t).compare(QLatin1String("dbo"), Qt::CaseInsensitive)))
      out.append(t);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString in = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  NamedDates dates;
  QString out;
  try {
    out = embedded::AdaptTsql(in, &dates);
  } catch (const embedded::NotADate &) {
    if (embedded::NeedsNoAdaptation(in, &dates))
      violated("the quick scan passed a statement with a date", in, in);
    try {
      embedded::AdaptTsqlFully(in, &dates);
      violated("a literal that is no date to the plain UPDATE path only", in, in);
    } catch (const embedded::NotADate &) {
    }
    return 0;
  }
  // The plain UPDATE path gives what the full adaptation gives, its error included.
  try {
    if (const auto plain = embedded::AdaptPlainUpdate(in, &dates)) {
      QString full;
      try {
        full = embedded::AdaptTsqlFully(in, &dates);
      } catch (const embedded::NotADate &) {
        violated("the plain UPDATE path missed a literal that is no date", in, *plain);
      }
      if (*plain != full) violated("the plain UPDATE path differs from the full adaptation", in, *plain);
    }
  } catch (const embedded::NotADate &) {
    try {
      embedded::AdaptTsqlFully(in, &dates);
      violated("the plain UPDATE path found a literal that is no date where the full one did not", in, out);
    } catch (const embedded::NotADate &) {
    }
  }
  // The quick scan only ever hands back what the full adaptation would.
  if (embedded::NeedsNoAdaptation(in, &dates) && embedded::AdaptTsqlFully(in, &dates) != in)
    violated("the quick scan passed a statement the adaptation changes", in,
             embedded::AdaptTsqlFully(in, &dates));
  // A statement the adapter cannot make sense of (unbalanced brackets, say) goes to the engine as
  // written, which reports its syntax error: an unchanged text changes no literal.
  if (out == in) return 0;
  const auto before = sql::Tokenize(in);
  if (!before) violated("text the adapter cannot read was changed", in, out);
  const auto after = sql::Tokenize(out);
  if (!after) violated("the adapted text cannot be read back", in, out);
  const QList<Token> wanted = quotedTokens(*before);
  QList<Token> got;
  for (const Token &t : *after)
    if (t.kind == TokenKind::String || t.kind == TokenKind::QuotedName) got.append(t);
  qsizetype j = 0;
  for (const Token &t : wanted) {
    while (j < got.size() && !stands(t, got[j])) ++j;
    if (j == got.size()) violated("a literal or quoted name was changed or merged", in, out);
    ++j;
  }
  return 0;
}
