#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;

// Reads a generated database straight through SQLite, independent of the program's own layers.
class SqliteProbe {
public:
  explicit SqliteProbe(const QString &path);
  ~SqliteProbe();
  SqliteProbe(const SqliteProbe &) = delete;
  SqliteProbe &operator=(const SqliteProbe &) = delete;

  QList<QVariantList> Rows(const QString &sql) const;
  QVariant Value(const QString &sql) const;  // first column of the first row; invalid when none
  qint64 Count(const QString &sql) const { return Value(sql).toLongLong(); }
  void Exec(const QString &sql);
  int TotalChanges() const;
  QStringList Columns(const QString &object) const;  // empty when the object does not exist
  // Every table's definition and rows, in a fixed order, as one SHA-256.
  QByteArray ContentHash() const;

private:
  sqlite3 *db_ = nullptr;
};
