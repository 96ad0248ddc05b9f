#pragma once
// The statements an updatable recordset writes, worked out from the SELECT it was opened with.
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace ado::detail {

// What a SELECT from a single table or view reads.
struct UpdateTarget {
  QString table;              // as the statement names it ("dbo.Documentos", "[Mi tabla]")
  QString tableName;          // its bare name ("Documentos", "Mi tabla")
  QString where;              // the statement's condition, aliases replaced by the table; may be empty
  QStringList sourceColumns;  // per field: the column it reads, empty for an expression
  QStringList key;            // the table's primary key, when the engine tells it
};

// nullopt when `sql` is not a SELECT from exactly one table or view (joins, several tables,
// DISTINCT, GROUP BY, UNION...). `fieldNames` are the recordset's fields, in order.
std::optional<UpdateTarget> AnalyzeSelect(const QString &sql, const QStringList &fieldNames);

// One field of the record being written.
struct FieldWrite {
  QVariant original;
  QVariant value;
  bool changed = false;
  bool comparable = true;  // long text and binary values cannot be compared in a WHERE clause
};

// A statement with "?" markers and the values that go in them.
struct WriteStatement {
  QString sql;
  QVariantList params;
};

// INSERT of the changed fields (DEFAULT VALUES when none is).
WriteStatement BuildInsert(const UpdateTarget &target, const QList<FieldWrite> &fields);

// UPDATE of the changed fields. The row is located by the primary key when every key column is
// read, otherwise by the statement's WHERE clause and the original value of every comparable
// column read (IS NULL for Null).
WriteStatement BuildUpdate(const UpdateTarget &target, const QList<FieldWrite> &fields);

}  // namespace ado::detail
