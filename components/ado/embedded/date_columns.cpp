#include "date_columns.h"

#include <sqlite3.h>

#include <QStringList>

#include "column_types.h"
#include "sql_tokens.h"

namespace ado::embedded {

bool DeclaredDateColumns::isDate(const QString &table, const QString &column) {
  // Asked for the names of every statement: looked up without a lower-case copy of each.
  const sql::LowerCase key(table);
  auto found = tables_.constFind(key.text());
  if (found == tables_.constEnd()) {
    sqlite3_stmt *stmt = nullptr;
    if (!db_ || sqlite3_prepare_v2(db_, "SELECT name, type FROM pragma_table_info(?1)", -1, &stmt, nullptr) !=
                    SQLITE_OK)
      return false;
    const QByteArray name = table.toUtf8();
    sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
    QSet<QString> dates;
    bool exists = false;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      exists = true;
      const auto text = [&](int c) {
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c)));
      };
      const auto type = ColumnOfDeclaredType(text(1));
      // Only types that ColumnOfDeclaredType recognises count: a column whose declared type it
      // does not know is never a date here.
      if (type && IsDateType(type->type)) dates.insert(text(0).toLower());
    }
    sqlite3_finalize(stmt);
    // A table that does not exist yet may be created by the same batch: not remembered.
    if (!exists) return false;
    found = tables_.insert(table.toLower(), dates);
  }
  return found->contains(sql::LowerCase(column).text());
}

bool DeclaredDateColumns::mayBeDate(const QString &column) {
  if (!db_) return false;  // isDate says no for every table
  if (!anyTable_) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db_,
                           "SELECT name FROM sqlite_schema WHERE type IN ('table', 'view') UNION ALL "
                           "SELECT name FROM sqlite_temp_schema WHERE type IN ('table', 'view')",
                           -1, &stmt, nullptr) != SQLITE_OK)
      return true;
    QStringList names;
    while (sqlite3_step(stmt) == SQLITE_ROW)
      names.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
    const bool complete = sqlite3_finalize(stmt) == SQLITE_OK;
    // When the schema cannot be listed in full, the answer is yes, since a no might miss a date
    // column; the union is then not kept, and the next call tries again.
    if (!complete) return true;
    // The empty column name only fills the per-table cache; the answers themselves are not used.
    for (const QString &name : names) isDate(name, QString());
    QSet<QString> all;
    for (const QSet<QString> &dates : std::as_const(tables_)) all.unite(dates);
    anyTable_ = std::move(all);
  }
  return anyTable_->contains(sql::LowerCase(column).text());
}

}  // namespace ado::embedded
