#pragma once
// The date columns of each table and view, read from their declared types once per table and
// kept until the schema changes: the adapter asks for them on every statement with a literal.
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

#include "tsql_adapter.h"

struct sqlite3;

namespace ado::embedded {

class DeclaredDateColumns final : public DateColumns {
public:
  explicit DeclaredDateColumns(sqlite3 *db) : db_(db) {}
  bool isDate(const QString &table, const QString &column) override;
  // Reads every table and view once, so the answer agrees with isDate's.
  bool mayBeDate(const QString &column) override;
  // After CREATE, ALTER or DROP, or on another database.
  void clear() {
    tables_.clear();
    anyTable_.reset();
  }

private:
  sqlite3 *db_;
  QHash<QString, QSet<QString>> tables_;   // lower-case names
  std::optional<QSet<QString>> anyTable_;  // the date columns of all of them
};

}  // namespace ado::embedded
