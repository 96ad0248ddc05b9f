#include "statement_shape.h"

#include <QStringView>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "sql_tokens.h"

namespace ado::embedded {
namespace {

// More markers than this and the statement runs as written: a long IN list is not worth a place
// in the cache, and SQLite's own limit on markers stays out of reach.
constexpr int kMostMarkers = 999;

bool isDigit(char16_t c) {
  return c >= u'0' && c <= u'9';
}
bool isIdStart(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
}
bool isIdChar(char16_t c) {
  return isIdStart(c) || isDigit(c) || c == u'$';
}

bool is(QStringView word, QLatin1StringView keyword) {
  return sql::EqualsIgnoringCase(word, keyword);
}

// Where a literal stands, as far as taking it out goes.
enum class Clause {
  Other,       // FROM, ORDER BY, GROUP BY, LIMIT, an INSERT's column list...: it stays
  SelectList,  // it stays, and so does everything nested in it: a column's name is its text
  Values,      // WHERE, ON, HAVING, VALUES: taken out
  Set,         // SET: taken out, except a quoted column name before "="
};

struct Level {
  Clause clause = Clause::Other;
  bool locked = false;        // nothing in here is taken out
  bool cast = false;          // the parentheses of CAST(...): the type after AS stays
  bool typeArgument = false;  // CONVERT(, DATEADD(...: the first argument, a type or a part, is next
};

// The clause a keyword starts, or nullopt for any other word.
std::optional<Clause> clauseStartedBy(QStringView word) {
  struct Start {
    QLatin1StringView word;
    Clause clause;
  };
  static constexpr Start kStarts[] = {
      {QLatin1StringView("select"), Clause::SelectList}, {QLatin1StringView("where"), Clause::Values},
      {QLatin1StringView("on"), Clause::Values},         {QLatin1StringView("having"), Clause::Values},
      {QLatin1StringView("values"), Clause::Values},     {QLatin1StringView("set"), Clause::Set},
      {QLatin1StringView("from"), Clause::Other},        {QLatin1StringView("join"), Clause::Other},
      {QLatin1StringView("into"), Clause::Other},        {QLatin1StringView("update"), Clause::Other},
      {QLatin1StringView("insert"), Clause::Other},      {QLatin1StringView("delete"), Clause::Other},
      {QLatin1StringView("group"), Clause::Other},       {QLatin1StringView("order"), Clause::Other},
      {QLatin1StringView("limit"), Clause::Other},       {QLatin1StringView("offset"), Clause::Other},
      {QLatin1StringView("returning"), Clause::Other},   {QLatin1StringView("using"), Clause::Other},
      {QLatin1StringView("window"), Clause::Other},      {QLatin1StringView("partition"), Clause::Other},
      {QLatin1StringView("union"), Clause::Other},       {QLatin1StringView("except"), Clause::Other},
      {QLatin1StringView("intersect"), Clause::Other},   {QLatin1StringView("indexed"), Clause::Other},
  };
  // Every word is asked: only the keywords of its length are compared.
  static constexpr qsizetype kLongest = 9;
  static_assert(std::all_of(std::begin(kStarts), std::end(kStarts),
                            [](const Start &s) { return s.word.size() <= kLongest; }));
  static const auto byLength = [] {
    std::array<std::vector<Start>, kLongest + 1> lists;
    for (const Start &s : kStarts) lists[size_t(s.word.size())].push_back(s);
    return lists;
  }();
  if (word.size() > kLongest) return std::nullopt;
  for (const Start &s : byLength[size_t(word.size())])
    if (is(word, s.word)) return s.clause;
  return std::nullopt;
}

bool takesTypeArgument(QStringView word) {
  return is(word, QLatin1StringView("convert")) || is(word, QLatin1StringView("datediff")) ||
         is(word, QLatin1StringView("dateadd")) || is(word, QLatin1StringView("datepart")) ||
         is(word, QLatin1StringView("datename"));
}

class Shaper {
public:
  explicit Shaper(const QString &sql)
      : sql_(sql), s_(reinterpret_cast<const char16_t *>(sql.constData())), n_(sql.size()) {}

  std::optional<QList<ShapedStatement>> run() {
    QList<ShapedStatement> out;
    qsizetype i = 0;
    while (i < n_) {
      auto statement = statementAt(i);
      if (!statement) return std::nullopt;
      out.append(std::move(*statement));
    }
    return out;
  }

private:
  const QString &sql_;
  const char16_t *s_;
  qsizetype n_;

  // Where a "--" or "/*" comment that starts at i ends; -1 for a block comment never closed.
  qsizetype commentEnd(qsizetype i) const {
    if (s_[i] == u'-') {
      while (i < n_ && s_[i] != u'\n') ++i;
      return i;
    }
    for (i += 2; i + 1 < n_; ++i)
      if (s_[i] == u'*' && s_[i + 1] == u'/') return i + 2;
    return -1;
  }

  bool commentAt(qsizetype i) const {
    return i + 1 < n_ && ((s_[i] == u'-' && s_[i + 1] == u'-') || (s_[i] == u'/' && s_[i + 1] == u'*'));
  }

  // Whether the next significant character from i is a lone "=" (an assignment in SET).
  bool assignmentFollows(qsizetype i) const {
    while (i < n_) {
      if (s_[i] == u' ' || s_[i] == u'\t' || s_[i] == u'\n' || s_[i] == u'\r') {
        ++i;
      } else if (commentAt(i)) {
        i = commentEnd(i);
        if (i < 0) return true;
      } else {
        return s_[i] == u'=' && (i + 1 >= n_ || s_[i + 1] != u'=');
      }
    }
    return false;
  }

  // One statement from i to its ";" (included) or the end; i is left after it.
  std::optional<ShapedStatement> statementAt(qsizetype &i) {
    const qsizetype start = i;
    ShapedStatement st;
    enum class Kind { Unknown, Shaped, AsWritten } kind = Kind::Unknown;
    bool safe = true;
    QVarLengthArray<Level, 8> levels{Level{}};
    int userMarkers = 0;
    QVarLengthArray<Marker, 16> markers;
    QStringView previousWord;  // the significant token before, when a word

    // The token [from, to) becomes a marker.
    auto mark = [&](qsizetype from, qsizetype to, int code) { markers.append(Marker{from, to, code}); };

    while (i < n_) {
      const char16_t c = s_[i];
      if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r') {
        ++i;
        continue;
      }
      if (commentAt(i)) {
        i = commentEnd(i);
        if (i < 0) return std::nullopt;
        continue;
      }
      if (c == u';') {
        if (levels.size() > 1) return std::nullopt;  // SQLite's own message for it
        ++i;
        break;
      }
      st.hasSignificantText = true;
      const qsizetype from = i;
      Level &level = levels.last();
      const bool typeArgument = level.typeArgument;
      level.typeArgument = false;
      const QStringView before = previousWord;
      previousWord = {};
      const bool afterCollate = is(before, QLatin1StringView("collate"));
      const bool takesOut = kind == Kind::Shaped && !level.locked &&
                            (level.clause == Clause::Values || level.clause == Clause::Set) &&
                            !typeArgument && !afterCollate;
      const Clause clause = level.clause;

      if (c == u'\'') {
        bool doubled = false;
        for (++i;; ++i) {
          if (i >= n_) return std::nullopt;
          if (s_[i] != u'\'') continue;
          if (i + 1 < n_ && s_[i + 1] == u'\'') {
            doubled = true;
            ++i;
            continue;
          }
          break;
        }
        ++i;
        if (from > 0 && isIdChar(s_[from - 1])) safe = false;  // X'..' is a blob
        if (takesOut && !(clause == Clause::Set && assignmentFollows(i))) {
          const QStringView quoted(s_ + from + 1, i - from - 2);
          // An empty literal is a null array, a doubled apostrophe one apostrophe.
          const QByteArray value =
              doubled            ? quoted.toString().replace(QLatin1String("''"), QLatin1String("'")).toUtf8()
              : quoted.isEmpty() ? QByteArray()
                                 : quoted.toUtf8();
          addLiteral(st, Literal{true, 0, value});
          mark(from, i, -int(st.literals.size()));
        }
      } else if (c == u'"' || c == u'`' || c == u'[') {
        const char16_t close = c == u'[' ? u']' : c;
        for (++i;; ++i) {
          if (i >= n_) return std::nullopt;
          if (s_[i] != close) continue;
          if (close != u']' && i + 1 < n_ && s_[i + 1] == close) {
            ++i;
            continue;
          }
          break;
        }
        ++i;
      } else if (isDigit(c) || (c == u'.' && i + 1 < n_ && isDigit(s_[i + 1]))) {
        bool plain = true;
        if (c == u'0' && i + 2 < n_ && (s_[i + 1] == u'x' || s_[i + 1] == u'X')) {
          plain = false;
          i += 2;
          while (i < n_ && isIdChar(s_[i])) ++i;
        } else {
          while (i < n_ && isDigit(s_[i])) ++i;
          if (i < n_ && s_[i] == u'.') {
            plain = false;
            for (++i; i < n_ && isDigit(s_[i]);) ++i;
          }
          if (i < n_ && (s_[i] == u'e' || s_[i] == u'E')) {
            qsizetype e = i + 1;
            if (e < n_ && (s_[e] == u'+' || s_[e] == u'-')) ++e;
            if (e < n_ && isDigit(s_[e])) {
              plain = false;
              for (i = e; i < n_ && isDigit(s_[i]);) ++i;
            }
          }
        }
        if (i < n_ && isIdChar(s_[i])) safe = false;  // "2abc": not a number SQLite reads
        if (plain && takesOut) {
          qint64 value = 0;
          bool fits = true;
          for (qsizetype d = from; d < i && fits; ++d) {
            const int digit = s_[d] - u'0';
            fits = value <= (std::numeric_limits<qint64>::max() - digit) / 10;
            if (fits) value = value * 10 + digit;
          }
          if (fits) {
            addLiteral(st, Literal{false, value, {}});
            mark(from, i, -int(st.literals.size()));
          }
        }
      } else if (isIdStart(c)) {
        while (i < n_ && isIdChar(s_[i])) ++i;
        const QStringView word(s_ + from, i - from);
        if (kind == Kind::Unknown) {
          if (is(word, QLatin1StringView("create"))) return std::nullopt;  // a trigger's body holds ";"
          const bool changes = is(word, QLatin1StringView("insert")) ||
                               is(word, QLatin1StringView("update")) || is(word, QLatin1StringView("delete"));
          kind = changes || is(word, QLatin1StringView("select")) ? Kind::Shaped : Kind::AsWritten;
          st.changesRows = changes;
        }
        if (const auto started = clauseStartedBy(word)) level.clause = *started;
        if (level.cast && is(word, QLatin1StringView("as"))) level.locked = true;
        previousWord = word;
      } else if (c == u'?') {
        for (++i; i < n_ && isDigit(s_[i]);) ++i;
        int number = 0;
        if (i - from > 1) {
          bool ok = false;
          number = QStringView(s_ + from + 1, i - from - 1).toInt(&ok);
          if (!ok || number < 1 || number > kMostMarkers) {
            safe = false;
            number = 1;
          }
          userMarkers = std::max(userMarkers, number);
        } else {
          number = ++userMarkers;  // as SQLite numbers a bare "?"
        }
        mark(from, i, number);
      } else if (c == u':' || c == u'@' || c == u'$' || c == u'#') {
        safe = false;  // named parameters
        ++i;
      } else if (c == u'(') {
        Level child;
        child.clause = level.clause;
        child.locked = level.locked || level.clause == Clause::SelectList;
        child.cast = is(before, QLatin1StringView("cast"));
        child.typeArgument = takesTypeArgument(before);
        levels.append(child);
        ++i;
      } else if (c == u')') {
        if (levels.size() == 1) return std::nullopt;
        levels.removeLast();
        ++i;
      } else {
        ++i;
      }
    }
    if (levels.size() > 1) return std::nullopt;

    st.text = sql_.mid(start, i - start);
    if (kind != Kind::Shaped || !safe || userMarkers + st.literals.size() > kMostMarkers) {
      st.literals.clear();
      return st;
    }
    // The text between the markers goes in as UTF-8 piece by piece: a marker stands between two
    // ASCII characters, so no piece splits a character.
    QByteArray shape;
    shape.reserve(i - start + 6 * markers.size());
    qsizetype copied = start;
    for (qsizetype k = 0; k < markers.size(); ++k) {
      const Marker &m = markers[k];
      appendUtf8(shape, QStringView(s_ + copied, m.from - copied));
      appendMarker(shape, m.code > 0 ? m.code : userMarkers - m.code);
      // A blank keeps the marker apart from a name that follows it, markers after it aside.
      qsizetype next = m.to;
      for (qsizetype l = k + 1; l < markers.size() && markers[l].from == next; ++l) next = markers[l].to;
      if (next < i && isIdChar(s_[next])) shape += ' ';
      copied = m.to;
    }
    appendUtf8(shape, QStringView(s_ + copied, i - copied));
    st.shape = std::move(shape);
    st.userMarkers = userMarkers;
    return st;
  }

  // A place in the text that a marker takes: a user marker n > 0, or literal -n.
  struct Marker {
    qsizetype from;
    qsizetype to;
    int code;
  };

  static void addLiteral(ShapedStatement &st, Literal literal) {
    if (st.literals.isEmpty()) st.literals.reserve(8);  // a statement's literals, mostly
    st.literals.append(std::move(literal));
  }

  static void appendUtf8(QByteArray &out, QStringView text) {
    const qsizetype before = out.size();
    out.resize(before + text.size());
    char *to = out.data() + before;
    for (const QChar c : text) {
      if (c.unicode() >= 0x80) {  // rare in a statement
        out.truncate(before);
        out += text.toUtf8();
        return;
      }
      *to++ = char(c.unicode());
    }
  }

  static void appendMarker(QByteArray &out, int number) {
    char digits[16];
    char *end = digits + sizeof digits, *p = end;
    do {
      *--p = char('0' + number % 10);
      number /= 10;
    } while (number > 0);
    out += '?';
    out.append(p, end - p);
  }
};

}  // namespace

std::optional<QList<ShapedStatement>> ShapeStatements(const QString &adapted) {
  return Shaper(adapted).run();
}

}  // namespace ado::embedded
