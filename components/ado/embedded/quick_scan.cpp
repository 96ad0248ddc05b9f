// The quick scan: a statement with nothing to rewrite goes to SQLite as written, untokenized.
#include <QVarLengthArray>
#include <string_view>

#include "adapter_vocabulary.h"
#include "tsql_adapter.h"

namespace ado::embedded {

using namespace adapt;

namespace {

// A token as the quick scan sees it.
struct ScanToken {
  enum Kind { Word, String, Number, Symbol } kind;
  QStringView text;
};

bool mayBeDate(DateColumns *dates, QStringView word) {
  return dates->mayBeDate(QString::fromRawData(reinterpret_cast<const QChar *>(word.data()), word.size()));
}

enum class LiteralPlace { NeverADate, MayBeADate, Unsure };

// Whether the adaptation could take the literal at k for a date: only beside a comparison with a
// name that may be a date column, or after BETWEEN such a name. Lists and value lists ("(" or ","
// before it) and anything unusual are left to the statement-wide rule.
using ScanTokens = QVarLengthArray<ScanToken, 64>;

LiteralPlace placeOf(const ScanTokens &t, qsizetype k, DateColumns *dates) {
  const auto at = [&](qsizetype i) -> const ScanToken * { return i >= 0 && i < t.size() ? &t[i] : nullptr; };
  const auto isWord = [&](qsizetype i, QLatin1StringView w) {
    return at(i) && at(i)->kind == ScanToken::Word && at(i)->text.compare(w, Qt::CaseInsensitive) == 0;
  };
  const auto isSymbol = [&](qsizetype i, QStringView sym) {
    return at(i) && at(i)->kind == ScanToken::Symbol && at(i)->text == sym;
  };
  // The operand that ends at i: a name that may be a date, or a parenthesis (unsure).
  const auto dateEndsAt = [&](qsizetype i) {
    if (isSymbol(i, u")")) return LiteralPlace::Unsure;
    return at(i) && at(i)->kind == ScanToken::Word && mayBeDate(dates, at(i)->text)
               ? LiteralPlace::MayBeADate
               : LiteralPlace::NeverADate;
  };
  const ScanToken *before = at(k - 1);
  const ScanToken *after = at(k + 1);
  if (before && before->kind == ScanToken::Symbol) {
    if (before->text == u"(" || before->text == u",") return LiteralPlace::Unsure;
    if (isComparisonText(before->text)) {
      if (const LiteralPlace p = dateEndsAt(k - 2); p != LiteralPlace::NeverADate) return p;
    } else if (QStringView(u"<>=!").contains(before->text.front())) {
      return LiteralPlace::Unsure;
    }
  }
  if (isWord(k - 1, QLatin1StringView("between")))
    return dateEndsAt(isWord(k - 2, QLatin1StringView("not")) ? k - 3 : k - 2) == LiteralPlace::NeverADate
               ? LiteralPlace::NeverADate
               : LiteralPlace::MayBeADate;
  if (isWord(k - 1, QLatin1StringView("and")) && at(k - 2) && at(k - 2)->kind == ScanToken::String)
    return LiteralPlace::Unsure;
  if (after && after->kind == ScanToken::Symbol) {
    if (isComparisonText(after->text)) {
      qsizetype last = k + 2;
      while (isSymbol(last + 1, u".") && at(last + 2) && at(last + 2)->kind == ScanToken::Word) last += 2;
      if (!at(last) || at(last)->kind != ScanToken::Word) return LiteralPlace::NeverADate;
      if (isSymbol(last + 1, u"(")) return LiteralPlace::Unsure;
      return mayBeDate(dates, at(last)->text) ? LiteralPlace::MayBeADate : LiteralPlace::NeverADate;
    }
    if (QStringView(u"<>=!").contains(after->text.front())) return LiteralPlace::Unsure;
  }
  return LiteralPlace::NeverADate;
}

}  // namespace

bool NeedsNoAdaptation(const QString &sql, DateColumns *dates) {
  static constexpr std::u16string_view symbols = u"(),.*=<>!;?%-/|&~^";
  static constexpr std::u16string_view comparing = u"<>=!";
  const qsizetype n = sql.size();
  const char16_t *s = reinterpret_cast<const char16_t *>(sql.constData());
  ScanTokens tokens;
  bool hasString = false;
  for (qsizetype i = 0; i < n;) {
    const char16_t c = s[i];
    const qsizetype start = i;
    if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
      ++i;
    } else if (c == u'\'') {
      // A literal: apostrophes doubled inside. N'...' and an unclosed one take the full path.
      if (i > 0 && (s[i - 1] == u'N' || s[i - 1] == u'n')) return false;
      const qsizetype length = sql::QuotedLength(sql, i, u'\'');
      if (length == 0) return false;
      i += length;
      hasString = true;
      tokens.append({ScanToken::String, QStringView(s + start, i - start)});
    } else if (isAsciiLetter(c) || isAsciiDigit(c)) {
      bool letters = false;
      while (i < n && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]))) letters |= isAsciiLetter(s[i++]);
      // A number glued to letters ("1e5", "0x1F", "2abc") may read as two tokens.
      if (isAsciiDigit(c)) {
        if (letters) return false;
        tokens.append({ScanToken::Number, QStringView(s + start, i - start)});
        continue;
      }
      const QStringView word(s + start, i - start);
      if (rewrittenWords().containsWord(word)) return false;
      tokens.append({ScanToken::Word, word});
    } else if (c == u'[') {
      // A name in brackets, as SQLite reads it unless a "]" is doubled inside.
      while (++i < n && s[i] != u']') {
      }
      if (i + 1 >= n ? i >= n : s[i + 1] == u']') return false;
      const QStringView name(s + start + 1, i - start - 1);
      ++i;
      if (name.isEmpty() || rewrittenWords().containsWord(name)) return false;
      tokens.append({ScanToken::Word, name});
    } else if (symbols.find(c) != std::u16string_view::npos) {
      if (i + 1 < n && ((c == u'-' && s[i + 1] == u'-') || (c == u'/' && s[i + 1] == u'*'))) return false;
      ++i;
      if (comparing.find(c) != std::u16string_view::npos)
        while (i < n && comparing.find(s[i]) != std::u16string_view::npos) ++i;
      tokens.append({ScanToken::Symbol, QStringView(s + start, i - start)});
    } else {
      return false;  // "+", names in quotes, #dates, @variables, anything else
    }
  }
  if (!hasString || !dates) return true;
  // A literal becomes a date only beside a date column: none of the names it stands beside may be
  // one; where that is unclear, none of the statement's names may be one.
  bool unsure = false;
  for (qsizetype k = 0; k < tokens.size() && !unsure; ++k) {
    if (tokens[k].kind != ScanToken::String) continue;
    const LiteralPlace place = placeOf(tokens, k, dates);
    if (place == LiteralPlace::MayBeADate) return false;
    unsure = place == LiteralPlace::Unsure;
  }
  if (unsure)
    for (const ScanToken &t : tokens)
      if (t.kind == ScanToken::Word && mayBeDate(dates, t.text)) return false;
  return true;
}

}  // namespace ado::embedded
