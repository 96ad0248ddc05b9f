#pragma once
// The words, names and literal forms every pass of the T-SQL adapter reads.
#include <QSet>
#include <QString>
#include <QStringView>
#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "sql_tokens.h"

namespace ado::embedded::adapt {

using sql::Token;
using sql::TokenKind;

// A set of lower-case ASCII words. Every word of every statement is looked up in one: an ASCII
// word is compared here without a string of its own; any other word is lowered and looked up by
// Qt, whose lowering may turn it into ASCII.
class WordSet {
public:
  WordSet(std::initializer_list<const char *> words) { add(words); }
  WordSet(std::initializer_list<const char *> words, const WordSet &more) : WordSet(more) { add(words); }

  // Whether the set holds `lowered` exactly.
  bool containsLowered(QStringView lowered) const {
    const qsizetype n = lowered.size();
    if (n > kLongest) return false;
    const char16_t *text = reinterpret_cast<const char16_t *>(lowered.data());
    return inBucket(text, n, hashOf(text, n));
  }

  // Whether the set holds the word in lower case (QString::toLower).
  bool containsWord(QStringView word) const {
    char16_t lowered[kLongest];
    const qsizetype n = word.size();
    size_t hash = 0;
    for (qsizetype i = 0; i < n; ++i) {
      const char16_t c = word[i].unicode();
      if (c >= 0x80) return words_.contains(word.toString().toLower());
      if (i >= kLongest) continue;
      lowered[i] = c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
      hash = step(hash, lowered[i]);
    }
    return n <= kLongest && inBucket(lowered, n, hash);  // ASCII keeps its length
  }

private:
  static constexpr qsizetype kLongest = 32;  // longer than any word of a set
  static constexpr size_t kBuckets = 128;
  QSet<QString> words_;
  std::array<std::vector<std::u16string>, kBuckets> buckets_;

  static size_t step(size_t hash, char16_t c) { return hash * 31 + c; }
  static size_t hashOf(const char16_t *text, qsizetype n) {
    size_t hash = 0;
    for (qsizetype i = 0; i < n; ++i) hash = step(hash, text[i]);
    return hash;
  }

  bool inBucket(const char16_t *text, qsizetype n, size_t hash) const {
    const std::u16string_view wanted(text, size_t(n));
    for (const std::u16string &w : buckets_[hash % kBuckets])
      if (w == wanted) return true;
    return false;
  }

  void add(std::initializer_list<const char *> words) {
    for (const char *w : words) {
      const QString word = QString::fromLatin1(w);
      Q_ASSERT(word.size() <= kLongest && word == word.toLower());
      if (words_.contains(word)) continue;
      words_.insert(word);
      const std::u16string text = word.toStdU16String();
      buckets_[hashOf(text.data(), qsizetype(text.size())) % kBuckets].push_back(text);
    }
  }
};

// Words that can never be an operand of "+".
const WordSet &reservedWords();
const WordSet &tableHints();
// Functions whose first argument is a type or a date part, not an expression.
const WordSet &typeArgumentFunctions();
const WordSet &textFunctions();
const WordSet &numberFunctions();
// Words that start a rewrite, or may (a date call, a table hint): their statements take the
// full path.
const WordSet &rewrittenWords();

bool isComparisonText(QStringView op);

inline bool isNameToken(const Token &t) {
  return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName;
}

bool looksNumeric(const QString &text);

enum class Kind { Text, Number, Unknown };

// A type name as written in convert/cast: text, number or neither.
Kind kindOfType(const QString &type);

// A literal SQL Server converts to a date, as stored date text; raises NotADate for one that names
// none.
void convertLiteral(Token &tok);

inline bool isAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
inline bool isAsciiDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace ado::embedded::adapt
