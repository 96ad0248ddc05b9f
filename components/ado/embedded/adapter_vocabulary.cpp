#include "adapter_vocabulary.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>

#include "date_text.h"
#include "tsql_adapter.h"

namespace ado::embedded::adapt {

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

// A literal SQL Server converts to a date, as stored date text; raises NotADate for one that names
// none.
void convertLiteral(Token &tok) {
  // A save writes the same date and stamp into every document: the texts converted lately are kept.
  constexpr qsizetype kKept = 64;
  thread_local QHash<QString, QString> converted;
  if (const auto found = converted.constFind(tok.text); found != converted.cend()) {
    tok.text = *found;
    return;
  }
  const QString literal = tok.text;
  const QString value = sql::StringValue(tok);
  if (ParseStoredDate(value)) {
    // Already stored text: kept as it is.
  } else if (value.trimmed().isEmpty()) {  // SQL Server reads a blank as its day zero
    tok.text = QStringLiteral("'1900-01-01 00:00:00'");
  } else {
    const auto date = ParseDateValue(value);
    if (!date) throw NotADate{};
    tok.text = sql::QuoteString(StoredDateText(*date));
  }
  if (converted.size() >= kKept) converted.clear();
  converted.insert(literal, tok.text);
}

// Words that start a rewrite, or may (a date call, a table hint): their statements take the
// full path.
const WordSet &rewrittenWords() {
  static const WordSet words = {
      {"dbo", "isnull", "left", "right", "convert", "datediff", "dateadd", "datepart", "datename", "with",
       "begin", "commit", "rollback", "delete", "top", "getdate", "cast"},
      tableHints()};
  return words;
}

}  // namespace ado::embedded::adapt
