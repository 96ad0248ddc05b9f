#include "tsql_adapter.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "date_text.h"
#include "sql_tokens.h"

namespace ado::embedded {
namespace {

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
const WordSet &reservedWords() {
  static const WordSet words = {
      "select",   "from",        "where",   "and",       "or",      "not",        "in",      "is",
      "like",     "between",     "as",      "on",        "join",    "inner",      "left",    "right",
      "outer",    "full",        "cross",   "group",     "order",   "by",         "having",  "union",
      "all",      "distinct",    "top",     "percent",   "into",    "values",     "set",     "update",
      "delete",   "insert",      "when",    "then",      "else",    "end",        "exists",  "asc",
      "desc",     "escape",      "collate", "limit",     "offset",  "with",       "begin",   "commit",
      "rollback", "transaction", "tran",    "create",    "drop",    "alter",      "table",   "view",
      "index",    "trigger",     "primary", "key",       "foreign", "references", "default", "check",
      "unique",   "constraint",  "except",  "intersect", "return",  "declare",    "if",      "while",
      "print",    "exec",        "execute", "glob",      "regexp",  "match",      "isnull",  "notnull"};
  return words;
}

const WordSet &tableHints() {
  static const WordSet hints = {
      "nolock",  "readuncommitted", "readcommitted", "readcommittedlock", "repeatableread", "serializable",
      "updlock", "rowlock",         "paglock",       "tablock",           "tablockx",       "holdlock",
      "xlock",   "nowait",          "readpast",      "noexpand",          "forceseek"};
  return hints;
}

// Functions whose first argument is a type or a date part, not an expression.
const WordSet &typeArgumentFunctions() {
  static const WordSet names = {"convert", "datediff", "dateadd", "datepart", "datename"};
  return names;
}

const WordSet &textFunctions() {
  static const WordSet names = {"ltrim",   "rtrim", "trim",  "upper", "lower",     "substring", "substr",
                                "replace", "left",  "right", "space", "replicate", "str",       "char"};
  return names;
}

const WordSet &numberFunctions() {
  static const WordSet names = {"len", "charindex", "count", "year", "month", "day", "datediff"};
  return names;
}

bool isComparisonText(QStringView op) {
  static constexpr std::u16string_view ops[] = {u"=", u"<>", u"!=", u"<", u"<=", u">", u">=", u"!<", u"!>"};
  return std::any_of(std::begin(ops), std::end(ops),
                     [&](std::u16string_view o) { return QStringView(o.data(), o.size()) == op; });
}

bool isNameToken(const Token &t) {
  return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName;
}

bool looksNumeric(const QString &text) {
  // Most literals hold no digit at all, and most keys hold a letter or a sign the pattern never
  // takes: those need no pattern match.
  if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || c.isSurrogate(); }))
    return false;
  const auto outsidePattern = [](QChar c) {
    const char16_t u = c.unicode();
    return u > u' ' && u < 0x7f && !(u >= u'0' && u <= u'9') && u != u'.' && u != u'e' && u != u'E' &&
           u != u'+' && u != u'-';
  };
  if (std::any_of(text.begin(), text.end(), outsidePattern)) return false;
  static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)([eE][-+]?\\d+)?\\s*$"));
  return re.match(text).hasMatch();
}

enum class Kind { Text, Number, Unknown };

// A type name as written in convert/cast: text, number or neither.
Kind kindOfType(const QString &type) {
  static const QRegularExpression text(QStringLiteral("^(n?var)?n?char|^n?text"),
                                       QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression number(
      QStringLiteral("^(big|small|tiny)?int|^numeric|^decimal|^(small)?money|^float|^real"),
      QRegularExpression::CaseInsensitiveOption);
  if (text.match(type).hasMatch()) return Kind::Text;
  if (number.match(type).hasMatch()) return Kind::Number;
  return Kind::Unknown;
}

// Positions in an Operand are indices into the list of significant tokens.
struct Operand {
  qsizetype first;
  qsizetype last;
  Kind kind;
};

// A literal SQL Server converts to a date, as stored date text; raises NotADate for one that names
// none.
void convertLiteral(Token &tok) {
  // A save writes the same date into every document: the last one converted is kept.
  thread_local QString lastLiteral, lastConverted;
  if (!lastLiteral.isNull() && tok.text == lastLiteral) {
    tok.text = lastConverted;
    return;
  }
  const QString literal = tok.text;
  const QString value = sql::StringValue(tok);
  if (ParseStoredDate(value)) return;
  if (value.trimmed().isEmpty()) {  // SQL Server reads a blank as its day zero
    tok.text = QStringLiteral("'1900-01-01 00:00:00'");
  } else {
    const auto date = ParseDateValue(value);
    if (!date) throw NotADate{};
    tok.text = sql::QuoteString(StoredDateText(*date));
  }
  lastLiteral = literal;
  lastConverted = tok.text;
}

class Adapter {
public:
  Adapter(QList<Token> tokens, DateColumns *dates)
      : t_(std::move(tokens)), tokens_(t_.data()), dates_(dates) {}

  std::optional<QString> run() {
    rewriteLiterals();
    rewriteLocally();
    if (!indexBrackets()) return std::nullopt;
    convertDateLiterals();
    // Only a "+" is ever rewritten there.
    if (std::any_of(s_.cbegin(), s_.cend(), [&](qsizetype i) { return tokens_[i].isSymbol(u"+"); }))
      sequence(0, s_.size());
    numberParameters();
    rewriteTop();
    return joinApart();
  }

private:
  QList<Token> t_;
  Token *tokens_;  // t_'s, which never grows or shrinks: read and written without a detach check each time
  DateColumns *dates_;
  QList<qsizetype> s_;                 // indices of the significant tokens in t_
  QHash<qsizetype, qsizetype> close_;  // position of "(" or CASE -> position of its ")" or END
  QHash<qsizetype, qsizetype> open_;   // position of ")" -> position of its "("

  // Two texts that would read as one token when written side by side: words, the same quote
  // ("a""b" is one name, 'a''b' one literal, [a]]b] one name) or the start of a comment.
  static bool wouldMerge(QChar before, QChar after) {
    const auto wordChar = [](QChar c) {
      return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$';
    };
    if (wordChar(before) && wordChar(after)) return true;
    // A quote doubled is one quoted text ("a""b", 'a''b', [a]]b]); "--" starts a comment.
    if (before == after && (before == u'\'' || before == u'"' || before == u']' || before == u'-'))
      return true;
    return before == u'/' && after == u'*';
  }

  // The tokens' texts, with a blank wherever removing or adding text brought two tokens
  // together that would otherwise merge ("FROM[dbo].T" must not become "FROMT").
  QString joinApart() const {
    QString out;
    qsizetype size = 0;
    for (const Token &tok : t_)
      if (!tok.text.isEmpty()) size += tok.text.size() + 1;  // with room for a blank
    if (size > 0) out.reserve(size);                         // nothing to join stays a null text
    for (const Token &tok : t_) {
      if (tok.text.isEmpty()) continue;
      if (!out.isEmpty() && wouldMerge(out.back(), tok.text.front())) out += u' ';
      out += tok.text;
    }
    return out;
  }

  // --- Passes over single tokens and their neighbours -------------------------------------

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

  void rewriteLiterals() {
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
  qsizetype afterQualifiedName(qsizetype i) const {
    qsizetype j = next(i);
    while (isSymbolAt(j, u".") && next(j) >= 0 && isNameToken(tokens_[next(j)])) j = next(next(j));
    return j;
  }

  // "(hint[, hint]...)" starting at `open`: the index of its ")" or -1.
  qsizetype hintListEnd(qsizetype open) const {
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
  void quoteFirstArgument(qsizetype open) {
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
                            tokens_[i].isSymbol(u"(") || tokens_[i].isSymbol(u")") ||
                            tokens_[i].isSymbol(u",");
      if (!typePart) return;
      text += tokens_[i].text;
      last = i;
    }
    blankRange(first + 1, last);
    tokens_[first] = Token{TokenKind::String, sql::QuoteString(text)};
  }

  void rewriteLocally() {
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

  // --- Structure: parentheses and CASE ... END ----------------------------------------------

  Token &at(qsizetype p) { return tokens_[std::as_const(s_)[p]]; }
  const Token &at(qsizetype p) const { return tokens_[s_[p]]; }

  bool indexBrackets() {
    s_.reserve(t_.size());
    for (qsizetype i = 0; i < t_.size(); ++i)
      if (tokens_[i].significant() && !tokens_[i].text.isEmpty()) s_.append(i);
    QList<qsizetype> open;
    for (qsizetype p = 0; p < s_.size(); ++p) {
      const Token &tok = at(p);
      if (tok.isSymbol(u"(") || tok.isWord(u"case")) {
        open.append(p);
      } else if (tok.isSymbol(u")")) {
        if (open.isEmpty() || !at(open.last()).isSymbol(u"(")) return false;
        open_.insert(p, open.last());
        close_.insert(open.takeLast(), p);
      } else if (tok.isWord(u"end") && !open.isEmpty() && at(open.last()).isWord(u"case")) {
        close_.insert(open.takeLast(), p);
      }
    }
    return open.isEmpty();
  }

  // --- Date literals where SQL Server converts them -----------------------------------------

  struct Scope {
    QStringList tables;
    QHash<QString, QString> aliases;  // lower-case alias -> table
  };

  bool isPlainName(qsizetype p, qsizetype end) const {
    if (p < 0 || p >= end || !isNameToken(at(p))) return false;
    return at(p).kind == TokenKind::QuotedName || !reservedWords().containsWord(at(p).text);
  }

  // A table named at p ("t", "s.t", "t a", "t AS a"); the position after it.
  qsizetype tableRef(qsizetype p, qsizetype end, Scope &scope) const {
    if (!isPlainName(p, end) || (p + 1 < end && at(p + 1).isSymbol(u"("))) return p;
    qsizetype last = p;
    while (last + 2 < end && at(last + 1).isSymbol(u".") && isNameToken(at(last + 2))) last += 2;
    const QString table = sql::NameOf(at(last));
    scope.tables.append(table);
    qsizetype q = last + 1;
    if (q < end && at(q).isWord(u"as")) ++q;
    if (isPlainName(q, end) && !(q + 1 < end && at(q + 1).isSymbol(u"("))) {
      scope.aliases.insert(sql::NameOf(at(q)).toLower(), table);
      return q + 1;
    }
    return last + 1;
  }

  Scope scopeOf(qsizetype from, qsizetype to) const {
    Scope scope;
    for (qsizetype p = from; p < to; ++p) {
      const Token &tok = at(p);
      if (tok.kind != TokenKind::Word) continue;
      const bool intro = tok.isWord(u"from") || tok.isWord(u"join") || tok.isWord(u"update") ||
                         tok.isWord(u"into") || sql::EqualsIgnoringCase(tok.text, u"DELETE FROM") ||
                         tok.isWord(u"delete");
      if (!intro) continue;
      qsizetype q = tableRef(p + 1, to, scope);
      while (tok.isWord(u"from") && q > p + 1 && q < to && at(q).isSymbol(u",")) {
        const qsizetype after = tableRef(q + 1, to, scope);
        if (after == q + 1) break;
        q = after;
      }
    }
    return scope;
  }

  bool isDateColumn(const QString &qualifier, const QString &column, const Scope &scope) const {
    if (!dates_) return false;
    QString table = scope.aliases.value(qualifier.toLower());
    if (table.isEmpty() && !qualifier.isEmpty())
      for (const QString &t : scope.tables)
        if (t.compare(qualifier, Qt::CaseInsensitive) == 0) table = t;
    if (!table.isEmpty()) return dates_->isDate(table, column);
    return std::any_of(scope.tables.begin(), scope.tables.end(),
                       [&](const QString &t) { return dates_->isDate(t, column); });
  }

  // A call that gives a date: getdate(), dateadd(...), convert(datetime, ...), cast(... AS date).
  bool isDateCall(qsizetype name, qsizetype open) const {
    static const QSet<QString> dateTypes = {"datetime", "smalldatetime", "date", "datetime2"};
    if (name < 0 || !isNameToken(at(name))) return false;
    const QString fn = sql::NameOf(at(name)).toLower();
    if (fn == QLatin1String("getdate") || fn == QLatin1String("dateadd")) return true;
    const qsizetype close = close_.value(open);
    if (fn == QLatin1String("convert") && open + 1 < close && at(open + 1).kind == TokenKind::String) {
      const QString type = sql::StringValue(at(open + 1)).toLower();
      return dateTypes.contains(type.left(type.indexOf(u'(')));
    }
    if (fn == QLatin1String("cast") && close - 2 > open && at(close - 2).isWord(u"as"))
      return dateTypes.contains(sql::NameOf(at(close - 1)).toLower());
    return false;
  }

  // Whether the operand that ends at p is a date.
  bool dateEndingAt(qsizetype p, qsizetype from, const Scope &scope) const {
    if (p < from) return false;
    if (at(p).isSymbol(u")")) {
      const qsizetype open = open_.value(p, -1);
      return open > from && isDateCall(open - 1, open);
    }
    if (!isPlainName(p, s_.size())) return false;
    const bool qualified = p - 2 >= from && at(p - 1).isSymbol(u".") && isNameToken(at(p - 2));
    return isDateColumn(qualified ? sql::NameOf(at(p - 2)) : QString(), sql::NameOf(at(p)), scope);
  }

  // Whether the operand that starts at p is a date.
  bool dateStartingAt(qsizetype p, qsizetype to, const Scope &scope) const {
    if (!isPlainName(p, to)) return false;
    if (p + 1 < to && at(p + 1).isSymbol(u"(")) return isDateCall(p, p + 1);
    qsizetype last = p;
    while (last + 2 < to && at(last + 1).isSymbol(u".") && isNameToken(at(last + 2))) last += 2;
    return isDateColumn(last > p ? sql::NameOf(at(last - 2)) : QString(), sql::NameOf(at(last)), scope);
  }

  static bool isComparison(const Token &t) { return t.kind == TokenKind::Symbol && isComparisonText(t.text); }

  // The operand before a keyword (BETWEEN, IN), skipping a NOT.
  qsizetype beforeKeyword(qsizetype p, qsizetype from) const {
    return p - 1 >= from && at(p - 1).isWord(u"not") ? p - 2 : p - 1;
  }

  // Whether SQL Server would convert the literal at p to a date.
  bool inDateContext(qsizetype p, qsizetype from, qsizetype to, const Scope &scope) const {
    if (p - 1 >= from && isComparison(at(p - 1)) && dateEndingAt(p - 2, from, scope)) return true;
    if (p + 1 < to && isComparison(at(p + 1)) && dateStartingAt(p + 2, to, scope)) return true;
    if (p - 1 >= from && at(p - 1).isWord(u"between"))
      return dateEndingAt(beforeKeyword(p - 1, from), from, scope);
    if (p - 3 >= from && at(p - 1).isWord(u"and") && at(p - 2).kind == TokenKind::String &&
        at(p - 3).isWord(u"between"))
      return dateEndingAt(beforeKeyword(p - 3, from), from, scope);
    qsizetype q = p;
    while (q - 2 >= from && at(q - 1).isSymbol(u",") && at(q - 2).kind == TokenKind::String) q -= 2;
    if (q - 2 >= from && at(q - 1).isSymbol(u"(") && at(q - 2).isWord(u"in"))
      return dateEndingAt(beforeKeyword(q - 2, from), from, scope);
    return false;
  }

  // INSERT INTO t (columns) VALUES (...), (...): the literals given to date columns.
  void markInsertedDates(qsizetype from, qsizetype to, QSet<qsizetype> &marked) const {
    qsizetype p = from;
    if (p >= to || !at(p).isWord(u"insert")) return;
    if (++p < to && at(p).isWord(u"into")) ++p;
    if (!isPlainName(p, to)) return;
    while (p + 2 < to && at(p + 1).isSymbol(u".") && isNameToken(at(p + 2))) p += 2;
    const QString table = sql::NameOf(at(p));
    if (++p >= to || !at(p).isSymbol(u"(")) return;
    QList<bool> isDate;
    for (qsizetype q = p + 1; q < close_.value(p); q += 2) {
      if (!isNameToken(at(q))) return;
      isDate.append(dates_ && dates_->isDate(table, sql::NameOf(at(q))));
    }
    p = close_.value(p) + 1;
    if (p >= to || !at(p).isWord(u"values")) return;
    for (++p; p < to && at(p).isSymbol(u"(");) {
      const qsizetype close = close_.value(p);
      qsizetype column = 0;
      qsizetype start = p + 1;
      for (qsizetype q = start; q <= close; ++q) {
        if (q < close && !at(q).isSymbol(u",")) {
          if (close_.contains(q)) q = close_.value(q);
          continue;
        }
        // One value between commas: a lone literal given to a date column.
        if (q == start + 1 && at(start).kind == TokenKind::String && column < isDate.size() && isDate[column])
          marked.insert(start);
        ++column;
        start = q + 1;
      }
      p = close + 1;
      if (p < to && at(p).isSymbol(u",")) ++p;
    }
  }

  void convertDateLiterals() {
    qsizetype from = 0;
    for (qsizetype p = 0; p <= s_.size(); ++p) {
      if (p < s_.size() && !at(p).isSymbol(u";")) continue;
      bool hasString = false;
      for (qsizetype q = from; q < p && !hasString; ++q) hasString = at(q).kind == TokenKind::String;
      if (hasString) convertDateLiteralsOf(from, p);
      from = p + 1;
    }
  }

  void convertDateLiteralsOf(qsizetype from, qsizetype to) {
    const Scope scope = scopeOf(from, to);
    QSet<qsizetype> marked;
    markInsertedDates(from, to, marked);
    for (qsizetype p = from; p < to; ++p) {
      if (at(p).kind != TokenKind::String) continue;
      // The type argument of convert/dateadd/... was made a string above: never a date.
      if (p - 2 >= from && at(p - 1).isSymbol(u"(") && typeArgumentFunctions().containsWord(at(p - 2).text))
        continue;
      if (marked.contains(p) || inDateContext(p, from, to, scope)) convertLiteral(at(p));
    }
  }

  // --- "+" between text operands ------------------------------------------------------------

  // Visits every expression in [from, to).
  void sequence(qsizetype from, qsizetype to) {
    for (qsizetype p = from; p < to;) {
      const auto op = chain(p, to);
      p = op ? op->last + 1 : p + 1;
    }
  }

  // The kind of a parenthesised expression: that of its only chain.
  Kind group(qsizetype open) {
    const qsizetype close = close_.value(open);
    const auto first = chain(open + 1, close);
    sequence(first ? first->last + 1 : open + 1, close);
    return first && first->last == close - 1 ? first->kind : Kind::Unknown;
  }

  Kind functionKind(const QString &name, qsizetype open) const {
    const sql::LowerCase lowered(name);
    const QString &lower = lowered.text();
    if (textFunctions().containsLowered(lower)) return Kind::Text;
    if (numberFunctions().containsLowered(lower)) return Kind::Number;
    if (lower == QLatin1String("convert") && at(open + 1).kind == TokenKind::String)
      return kindOfType(sql::StringValue(at(open + 1)));
    if (lower == QLatin1String("cast")) {
      const qsizetype close = close_.value(open);
      for (qsizetype p = close - 1; p > open + 1; --p)
        if (at(p - 1).isWord(u"as") && isNameToken(at(p))) return kindOfType(at(p).text);
    }
    return Kind::Unknown;
  }

  std::optional<Operand> primary(qsizetype p, qsizetype to) {
    if (p >= to) return std::nullopt;
    const Token &tok = at(p);
    switch (tok.kind) {
      case TokenKind::String:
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
          return Operand{p, inner->last, Kind::Number};
        }
        return std::nullopt;
      case TokenKind::Word:
      case TokenKind::QuotedName: {
        if (tok.isWord(u"case")) {
          const qsizetype end = close_.value(p);
          sequence(p + 1, end);
          return Operand{p, end, Kind::Unknown};
        }
        if (tok.kind == TokenKind::Word && reservedWords().containsWord(tok.text)) return std::nullopt;
        if (p + 1 < to && at(p + 1).isSymbol(u"(")) {
          group(p + 1);
          return Operand{p, close_.value(p + 1), functionKind(sql::NameOf(tok), p + 1)};
        }
        qsizetype last = p;
        while (last + 2 < to && at(last + 1).isSymbol(u".") &&
               (isNameToken(at(last + 2)) || at(last + 2).isSymbol(u"*")))
          last += 2;
        return Operand{p, last, Kind::Unknown};
      }
      default:
        return std::nullopt;
    }
  }

  std::optional<Operand> term(qsizetype p, qsizetype to) {
    auto left = primary(p, to);
    if (!left) return std::nullopt;
    qsizetype op = left->last + 1;
    while (op < to && (at(op).isSymbol(u"*") || at(op).isSymbol(u"/") || at(op).isSymbol(u"%"))) {
      const auto right = primary(op + 1, to);
      if (!right) break;
      left = Operand{left->first, right->last, Kind::Number};
      op = right->last + 1;
    }
    return left;
  }

  // Additive chain starting at p; rewrites its "+" operators left to right.
  std::optional<Operand> chain(qsizetype p, qsizetype to) {
    auto left = term(p, to);
    if (!left) return std::nullopt;
    qsizetype op = left->last + 1;
    while (op < to && (at(op).isSymbol(u"+") || at(op).isSymbol(u"-"))) {
      const auto right = term(op + 1, to);
      if (!right) break;
      const Kind kind = at(op).isSymbol(u"-") ? Kind::Number : rewritePlus(*left, op, *right);
      left = Operand{left->first, right->last, kind};
      op = right->last + 1;
    }
    return left;
  }

  Kind rewritePlus(const Operand &left, qsizetype op, const Operand &right) {
    if (left.kind == Kind::Number || right.kind == Kind::Number) return Kind::Number;
    const bool text = left.kind == Kind::Text || right.kind == Kind::Text;
    at(left.first).text.prepend(text ? QStringLiteral("(") : QStringLiteral("tsql_add("));
    at(op).text = text ? QStringLiteral("||") : QStringLiteral(",");
    at(right.last).text.append(u')');
    return text ? Kind::Text : Kind::Unknown;
  }

  // --- TOP -> LIMIT -------------------------------------------------------------------------

  // Moving or copying text that holds "?" would change the order of the markers: statements
  // with TOP get numbered markers (?1, ?2, ...), which keep their place wherever they go.
  void numberParameters() {
    qsizetype start = 0;
    for (qsizetype p = 0; p <= s_.size(); ++p) {
      if (p < s_.size() && !at(p).isSymbol(u";")) continue;
      bool hasTop = false;
      for (qsizetype q = start; q < p; ++q) hasTop = hasTop || at(q).isWord(u"top");
      int n = 0;
      for (qsizetype q = start; q < p && hasTop; ++q)
        if (at(q).kind == TokenKind::Param) at(q).text = u'?' + QString::number(++n);
      start = p + 1;
    }
  }

  void rewriteTop() {
    for (qsizetype p = s_.size() - 1; p >= 0; --p)
      if (at(p).isWord(u"select")) rewriteTopOf(p);
  }

  void rewriteTopOf(qsizetype select) {
    const qsizetype n = s_.size();
    qsizetype top = select + 1;
    if (top < n && (at(top).isWord(u"all") || at(top).isWord(u"distinct"))) ++top;
    if (top + 1 >= n || !at(top).isWord(u"top")) return;
    const qsizetype count = top + 1;
    qsizetype countEnd = count;
    if (at(count).isSymbol(u"("))
      countEnd = close_.value(count);
    else if (at(count).kind != TokenKind::Number)
      return;
    qsizetype body = countEnd + 1;
    const bool percent = body < n && at(body).isWord(u"percent");
    if (percent) ++body;
    if (body + 1 < n && at(body).isWord(u"with") && at(body + 1).isWord(u"ties")) return;

    qsizetype last = -1;
    for (qsizetype p = body; p < n;) {
      const Token &tok = at(p);
      if (tok.isSymbol(u")") || tok.isSymbol(u";")) break;
      if (tok.isWord(u"union") || tok.isWord(u"except") || tok.isWord(u"intersect")) return;
      last = close_.contains(p) ? close_.value(p) : p;
      p = last + 1;
    }
    if (last < body) return;

    QString countText;
    for (qsizetype i = s_[count]; i <= s_[countEnd]; ++i) countText += tokens_[i].text;
    blankRange(s_[top], s_[body - 1]);
    QString limit = QStringLiteral(" LIMIT ") + countText;
    if (percent) {
      QString selectText;
      for (qsizetype i = s_[select]; i <= s_[last]; ++i) selectText += tokens_[i].text;
      limit = QStringLiteral(
                  " LIMIT (SELECT CAST(n AS INTEGER) + (n > CAST(n AS INTEGER)) FROM (SELECT COUNT(*) * %1 / "
                  "100.0 "
                  "AS n FROM (%2)))")
                  .arg(countText, selectText);
    }
    at(last).text += limit;
  }
};

}  // namespace

namespace {

// Words that start a rewrite, or may (a date call, a table hint): their statements take the
// full path.
const WordSet &rewrittenWords() {
  static const WordSet words = {
      {"dbo", "isnull", "left", "right", "convert", "datediff", "dateadd", "datepart", "datename", "with",
       "begin", "commit", "rollback", "delete", "top", "getdate", "cast"},
      tableHints()};
  return words;
}

bool isAsciiLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool isAsciiDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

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

std::optional<QString> AdaptPlainUpdate(const QString &sql, DateColumns *dates) {
  const qsizetype n = sql.size();
  const char16_t *s = reinterpret_cast<const char16_t *>(sql.constData());
  qsizetype i = 0;
  auto spaces = [&] {
    const qsizetype from = i;
    while (i < n && s[i] == u' ') ++i;
    return i > from;
  };
  auto word = [&] {
    const qsizetype from = i;
    if (i < n && (isAsciiLetter(s[i]) || s[i] == u'_'))
      while (i < n && (isAsciiLetter(s[i]) || isAsciiDigit(s[i]) || s[i] == u'_')) ++i;
    return QStringView(s + from, i - from);
  };
  auto keyword = [&](QLatin1StringView k) { return sql::EqualsIgnoringCase(word(), k); };
  // A table or column: a word no pass of the adapter reads as anything but a name.
  auto name = [&] {
    const QStringView w = word();
    return w.isEmpty() || reservedWords().containsWord(w) || rewrittenWords().containsWord(w) ? QStringView()
                                                                                             : w;
  };
  struct Literal {
    qsizetype from, to;
    bool date;
  };
  QVarLengthArray<Literal, 8> literals;
  QStringView table;
  // column = 'text', with nothing but blanks around the "=".
  auto pair = [&] {
    const QStringView column = name();
    spaces();
    if (column.isEmpty() || i >= n || s[i] != u'=') return false;
    ++i;
    spaces();
    const qsizetype from = i;
    const qsizetype length = i < n && s[i] == u'\'' ? sql::QuotedLength(sql, i, u'\'') : 0;
    if (length == 0) return false;
    i += length;
    literals.append({from, i, dates && dates->isDate(table.toString(), column.toString())});
    return true;
  };

  spaces();
  if (!keyword(QLatin1StringView("update")) || !spaces()) return std::nullopt;
  table = name();
  if (table.isEmpty() || !spaces() || !keyword(QLatin1StringView("set")) || !spaces() || !pair())
    return std::nullopt;
  for (;;) {
    const qsizetype before = i;
    spaces();
    if (i >= n || s[i] != u',') {
      i = before;
      break;
    }
    ++i;
    spaces();
    if (!pair()) return std::nullopt;
  }
  if (!spaces() || !keyword(QLatin1StringView("where")) || !spaces() || !pair()) return std::nullopt;
  while (spaces() && i < n)
    if (!keyword(QLatin1StringView("and")) || !spaces() || !pair()) return std::nullopt;
  if (i < n) return std::nullopt;

  QString out;
  out.reserve(n + 16);
  qsizetype copied = 0;
  for (const Literal &literal : literals) {
    if (!literal.date) continue;
    Token tok{TokenKind::String, sql.mid(literal.from, literal.to - literal.from)};
    convertLiteral(tok);
    out.append(QStringView(s + copied, literal.from - copied)).append(tok.text);
    copied = literal.to;
  }
  if (copied == 0) return sql;
  out.append(QStringView(s + copied, n - copied));
  return out;
}

QString AdaptTsql(const QString &sql, DateColumns *dates) {
  if (NeedsNoAdaptation(sql, dates)) return sql;
  if (auto plain = AdaptPlainUpdate(sql, dates)) return *plain;
  return AdaptTsqlFully(sql, dates);
}

QString AdaptTsqlFully(const QString &sql, DateColumns *dates) {
  auto tokens = sql::Tokenize(sql);
  if (!tokens) return sql;
  return Adapter(std::move(*tokens), dates).run().value_or(sql);
}

}  // namespace ado::embedded
