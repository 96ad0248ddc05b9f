/*
 * Works out which table an editable recordset's SELECT reads and builds the statements that write
 * its rows back. AnalyzeSelect tokenizes the statement, and SelectReader walks its significant
 * tokens: the select list, one dotted table name with an optional alias and hint, an optional
 * WHERE, and then nothing but ORDER BY or a semicolon; anything else gives no target. The
 * UpdateTarget it returns maps each field to a source column. BuildInsert and BuildUpdate turn the
 * FieldWrites into SQL with "?" markers and bracketed column names, with parameters in marker
 * order.
 */
#include "recordset_update.h"

#include <QSet>
#include <QVarLengthArray>

#include "sql_tokens.h"
#include "variant_util.h"

namespace ado::detail {
namespace {

using sql::TokenKind;

// A token of the statement read, its text a view of the statement: the reader only reads, and a
// recordset that writes reads its statement once more.
struct Token {
  TokenKind kind;
  QStringView text;

  bool significant() const { return kind != TokenKind::Space && kind != TokenKind::Comment; }
  bool isSymbol(QStringView s) const { return kind == TokenKind::Symbol && text == s; }
  bool isWord(QStringView keyword) const {
    return kind == TokenKind::Word && sql::EqualsIgnoringCase(text, keyword);
  }
};

QString nameOf(const Token &token) {
  return sql::NameOf(token.kind, token.text);
}

QString stringValue(const Token &token) {
  return sql::StringValue(token.text);
}

bool isName(const Token &t) {
  return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName;
}

// Words after a table name that are not its alias.
bool isClauseWord(const Token &t) {
  static const QSet<QString> words = {"where",     "order", "group", "having", "union", "except",
                                      "intersect", "join",  "inner", "left",   "right", "full",
                                      "cross",     "outer", "with",  "on",     "for",   "option"};
  // The word is lowercased before the lookup, so "WHERE" or "Join" after a table name is never
  // taken as its alias.
  return t.kind == TokenKind::Word && words.contains(sql::LowerCase(t.text).text());
}

// [name], a "]" in it doubled.
void appendBracketed(QString &out, const QString &name) {
  out += u'[';
  for (const QChar c : name) {
    out += c;
    // Example: a]b becomes [a]]b].
    if (c == u']') out += c;
  }
  out += u']';
}

QString bracketed(const QString &name) {
  QString out;
  out.reserve(name.size() + 2);
  appendBracketed(out, name);
  return out;
}

// One item of the select list: the column it reads (empty for an expression) and the name it
// is given; a star stands for every column under its own name.
struct SelectItem {
  bool star = false;
  QString source;
  QString output;
};

class SelectReader {
public:
  SelectReader(const QString &sql, const QList<sql::TokenSpan> &spans) {
    t_.reserve(spans.size());
    for (const sql::TokenSpan &span : spans)
      t_.append(Token{span.kind, QStringView(sql).sliced(span.from, span.size)});
    // Parsing indexes only through s_, which skips blanks and comments, while t_ keeps them so the
    // raw text can be rebuilt.
    for (qsizetype i = 0; i < t_.size(); ++i)
      if (t_[i].significant()) s_.append(i);
  }

  std::optional<UpdateTarget> read(const QStringList &fieldNames) {
    qsizetype p = 0;
    if (!word(p, u"select")) return std::nullopt;
    ++p;
    if (word(p, u"all")) ++p;
    // ALL is skipped, but DISTINCT gives no target.
    if (word(p, u"distinct")) return std::nullopt;
    if (word(p, u"top")) {
      // TOP n skips two tokens, and TOP (expr) skips past its closing parenthesis. Example: SELECT
      // TOP (10) PERCENT a FROM t resumes at a.
      p = symbol(p + 1, u"(") ? after(p + 1) : p + 2;
      if (word(p, u"percent")) ++p;
      if (word(p, u"with") && word(p + 1, u"ties")) p += 2;
    }
    QList<SelectItem> items;
    for (;;) {
      const qsizetype start = p;
      while (p < s_.size() && !symbol(p, u",") && !word(p, u"from")) p = symbol(p, u"(") ? after(p) : p + 1;
      // A missing FROM, or an empty item such as two commas in a row, gives no target.
      if (p >= s_.size() || p == start) return std::nullopt;
      items.append(item(start, p));
      // p++ steps past the comma or the FROM that ended the item.
      if (word(p++, u"from")) break;
    }

    UpdateTarget target;
    if (p >= s_.size() || !isName(at(p))) return std::nullopt;
    const qsizetype first = p;
    while (symbol(p + 1, u".") && p + 2 < s_.size() && isName(at(p + 2))) p += 2;
    target.table = rawText(first, p);
    target.tableName = nameOf(at(p));
    ++p;
    QString alias;
    if (word(p, u"as")) ++p;
    // AS is optional, and the next name is taken as an alias unless it is a clause word.
    if (p < s_.size() && isName(at(p)) && !isClauseWord(at(p))) alias = nameOf(at(p++));
    // A WITH (...) hint, or a bare parenthesized one, after the table is skipped.
    if (word(p, u"with") && symbol(p + 1, u"("))
      p = after(p + 1);
    else if (symbol(p, u"("))
      p = after(p);

    if (word(p, u"where")) {
      const qsizetype start = ++p;
      while (p < s_.size() && !endsCondition(p)) p = symbol(p, u"(") ? after(p) : p + 1;
      if (p == start) return std::nullopt;
      target.where = whereText(start, p - 1, alias, target.table);
    }
    // Anything left other than ORDER or a semicolon, such as a join, a comma-joined table, GROUP
    // BY or UNION, gives no target.
    if (p < s_.size() && !word(p, u"order") && !symbol(p, u";")) return std::nullopt;

    // sourceColumns runs parallel to the recordset's fields and is empty where a field has no
    // plain column behind it.
    for (const QString &field : fieldNames) target.sourceColumns.append(sourceOf(field, items));
    return target;
  }

private:
  QVarLengthArray<Token, 64> t_;
  QVarLengthArray<qsizetype, 32> s_;  // indices of the significant tokens

  const Token &at(qsizetype p) const { return t_[s_[p]]; }
  bool word(qsizetype p, QStringView w) const { return p < s_.size() && at(p).isWord(w); }
  bool symbol(qsizetype p, QStringView s) const { return p < s_.size() && at(p).isSymbol(s); }
  bool endsCondition(qsizetype p) const {
    static const QSet<QString> words = {"order",  "group",     "having", "union",
                                        "except", "intersect", "for",    "option"};
    return symbol(p, u";") ||
           (at(p).kind == TokenKind::Word && words.contains(sql::LowerCase(at(p).text).text()));
  }

  // The position after the ")" closing the "(" at p.
  qsizetype after(qsizetype p) const {
    int depth = 0;
    for (; p < s_.size(); ++p) {
      if (symbol(p, u"(")) ++depth;
      // When the parenthesis is never closed, this returns s_.size(), which callers treat as the
      // end of the statement.
      if (symbol(p, u")") && --depth == 0) return p + 1;
    }
    return p;
  }

  // The texts of the tokens [first, last], blanks and comments between included, to be joined.
  qsizetype rawSize(qsizetype first, qsizetype last) const {
    qsizetype size = 0;
    for (qsizetype i = s_[first]; i <= s_[last]; ++i) size += t_[i].text.size();
    return size;
  }

  QString rawText(qsizetype first, qsizetype last) const {
    QString text;
    text.reserve(rawSize(first, last));
    for (qsizetype i = s_[first]; i <= s_[last]; ++i) text += t_[i].text;
    return text;
  }

  // The condition with "alias." turned into "table.".
  QString whereText(qsizetype first, qsizetype last, const QString &alias, const QString &table) const {
    QString text;
    text.reserve(rawSize(first, last));
    for (qsizetype p = first; p <= last; ++p) {
      // Example: with alias o and table dbo.Orders, o.Id = 5 becomes dbo.Orders.Id = 5. The alias
      // is matched case-insensitively, and only when a dot follows it.
      const bool qualifier = !alias.isEmpty() && isName(at(p)) && symbol(p + 1, u".") &&
                             nameOf(at(p)).compare(alias, Qt::CaseInsensitive) == 0;
      text += qualifier ? table : at(p).text;
      // The blanks and comments between significant tokens are copied, so the condition keeps its
      // original layout.
      if (p < last)
        for (qsizetype i = s_[p] + 1; i < s_[p + 1]; ++i) text += t_[i].text;
    }
    return text;
  }

  SelectItem item(qsizetype first, qsizetype end) const {
    const qsizetype count = end - first;
    if (symbol(first, u"*") && count == 1) return {true, {}, {}};
    if (count == 3 && isName(at(first)) && symbol(first + 1, u".") && symbol(first + 2, u"*"))
      return {true, {}, {}};
    // alias = expression
    if (count >= 3 && isName(at(first)) && symbol(first + 1, u"=")) return {false, {}, nameOf(at(first))};
    QString alias;
    qsizetype last = end - 1;
    const Token &candidate = at(last);
    // The last token is an alias when AS precedes it, or when it directly follows a name, ")", a
    // string or a number. END and NULL are excluded, so CASE ... END or a trailing NULL is not
    // read as an alias. Example: a.Price AS Cost gives source Price and output Cost.
    if (count >= 2 &&
        (candidate.kind == TokenKind::QuotedName || candidate.kind == TokenKind::String ||
         (candidate.kind == TokenKind::Word && !candidate.isWord(u"end") && !candidate.isWord(u"null")))) {
      const Token &before = at(last - 1);
      const bool as = before.isWord(u"as");
      const bool bare = !as && (isName(before) || before.isSymbol(u")") || before.kind == TokenKind::String ||
                                before.kind == TokenKind::Number);
      if (as || bare) {
        alias = candidate.kind == TokenKind::String ? stringValue(candidate) : nameOf(candidate);
        last -= as ? 2 : 1;
      }
    }
    qsizetype p = first;
    while (symbol(p + 1, u".") && p + 2 <= last && isName(at(p + 2))) p += 2;
    // Only a single, possibly dotted, name is a column. Anything longer, such as Qty * 2, is an
    // expression with an empty source.
    const bool column = p == last && isName(at(p)) && !word(p, u"null") && !word(p, u"case");
    const QString source = column ? nameOf(at(p)) : QString();
    return {false, source, alias.isEmpty() ? source : alias};
  }

  static QString sourceOf(const QString &field, const QList<SelectItem> &items) {
    bool star = false;
    for (const SelectItem &i : items) {
      // Items are matched by output name, case-insensitively. A field no item names gets its own
      // name as source only when a star came before, and is empty otherwise.
      if (!i.star && i.output.compare(field, Qt::CaseInsensitive) == 0) return i.source;
      star = star || i.star;
    }
    return star ? field : QString();
  }
};

// "[col] = ?" with the value, or "[col] IS NULL".
void appendCondition(QString &out, const QString &column, const QVariant &value, QVariantList &params) {
  appendBracketed(out, column);
  // Null or Empty originals use IS NULL, because "= ?" with a NULL parameter matches no row.
  if (runtime::IsNull(value) || runtime::IsEmpty(value)) {
    out += QLatin1String(" IS NULL");
    return;
  }
  params.append(value);
  out += QLatin1String(" = ?");
}

}  // namespace

std::optional<UpdateTarget> AnalyzeSelect(const QString &sql, const QStringList &fieldNames) {
  const auto spans = sql::TokenizeSpans(sql);
  // Text that cannot be tokenized gives no target.
  if (!spans) return std::nullopt;
  return SelectReader(sql, *spans).read(fieldNames);
}

WriteStatement BuildInsert(const UpdateTarget &target, const QList<FieldWrite> &fields) {
  WriteStatement st;
  QStringList columns, markers;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (!fields[i].changed) continue;
    columns.append(bracketed(target.sourceColumns[i]));
    markers.append(QStringLiteral("?"));
    st.params.append(fields[i].value);
  }
  // With no assigned field, the insert uses DEFAULT VALUES, so the table supplies every column.
  st.sql = columns.isEmpty()
               ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(target.table)
               : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(target.table, columns.join(QLatin1String(", ")), markers.join(QLatin1String(", ")));
  return st;
}

// One write per changed row: written straight into one text.
WriteStatement BuildUpdate(const UpdateTarget &target, const QList<FieldWrite> &fields) {
  WriteStatement st;
  QString &sql = st.sql;
  sql.reserve(64 + target.table.size() + target.where.size() + 24 * fields.size());
  sql += QLatin1String("UPDATE ") + target.table + QLatin1String(" SET ");
  bool first = true;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (!fields[i].changed) continue;
    if (!first) sql += QLatin1String(", ");
    first = false;
    appendBracketed(sql, target.sourceColumns[i]);
    sql += QLatin1String(" = ?");
    // SET values go into params first, and the WHERE values added by appendCondition follow,
    // matching the order of the markers.
    st.params.append(fields[i].value);
  }

  QList<qsizetype> keyFields;
  for (const QString &key : target.key) {
    for (qsizetype i = 0; i < target.sourceColumns.size(); ++i)
      if (target.sourceColumns[i].compare(key, Qt::CaseInsensitive) == 0) {
        keyFields.append(i);
        break;
      }
  }
  // " WHERE a AND b ...", when there is any condition.
  bool firstCondition = true;
  const auto next = [&] {
    sql += firstCondition ? QLatin1String(" WHERE ") : QLatin1String(" AND ");
    firstCondition = false;
  };
  // The key is used only when every key column is among the fields, and then the row is located by
  // the original key values alone. Example: with key Id, the statement is UPDATE t SET [Qty] = ?
  // WHERE [Id] = ?.
  if (!target.key.isEmpty() && keyFields.size() == target.key.size()) {
    for (qsizetype i : keyFields) {
      next();
      appendCondition(sql, target.sourceColumns[i], fields[i].original, st.params);
    }
  } else {
    // Without a usable key, the statement's own WHERE plus the original value of every comparable
    // field that has a source column, changed or not, locate the row.
    if (!target.where.isEmpty()) {
      next();
      sql += u'(' + target.where + u')';
    }
    for (qsizetype i = 0; i < fields.size(); ++i)
      if (!target.sourceColumns[i].isEmpty() && fields[i].comparable) {
        next();
        appendCondition(sql, target.sourceColumns[i], fields[i].original, st.params);
      }
  }
  return st;
}

}  // namespace ado::detail
