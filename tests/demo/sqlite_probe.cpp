/*
 * Opens an existing SQLite database directly with the C API and reports problems through gtest's
 * ADD_FAILURE, so a failed probe marks the test as failed but lets it keep running. Rows is the
 * base reader: it turns each result column into a QVariant according to its storage type. Value,
 * Count, Columns and ContentHash are all built on Rows. The handle is opened in the constructor
 * and closed in the destructor, and copying is disabled so that only one object ever owns it.
 */
#include "sqlite_probe.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QCryptographicHash>

SqliteProbe::SqliteProbe(const QString &path) {
  // The open flags omit SQLITE_OPEN_CREATE, so a missing file makes the open fail instead of
  // creating an empty database.
  if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    ADD_FAILURE() << "cannot open " << path.toStdString();
}

SqliteProbe::~SqliteProbe() {
  sqlite3_close(db_);
}

QList<QVariantList> SqliteProbe::Rows(const QString &sql) const {
  QList<QVariantList> rows;
  sqlite3_stmt *stmt = nullptr;
  // If preparing fails, the method returns an empty list, so Value gives an invalid QVariant and
  // Count gives 0.
  if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sqlite3_errmsg(db_) << " in " << sql.toStdString();
    return rows;
  }
  // The loop stops at the first step result that is not a row, whether that result is done or an
  // error.
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    QVariantList row;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_NULL:
          row << QVariant::fromValue(nullptr);
          break;
        case SQLITE_INTEGER:
          row << static_cast<qlonglong>(sqlite3_column_int64(stmt, i));
          break;
        case SQLITE_FLOAT:
          row << sqlite3_column_double(stmt, i);
          break;
        // TEXT and BLOB columns both reach this branch and are read as UTF-8 text.
        default:
          row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i)));
      }
    }
    rows << row;
  }
  sqlite3_finalize(stmt);
  return rows;
}

QVariant SqliteProbe::Value(const QString &sql) const {
  const QList<QVariantList> rows = Rows(sql);
  return rows.isEmpty() || rows.first().isEmpty() ? QVariant() : rows.first().first();
}

void SqliteProbe::Exec(const QString &sql) {
  char *message = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK)
    ADD_FAILURE() << (message ? message : "") << " in " << sql.toStdString();
  // sqlite3_free does nothing when given a null pointer, so this call is fine after a successful
  // exec.
  sqlite3_free(message);
}

int SqliteProbe::TotalChanges() const {
  return sqlite3_total_changes(db_);
}

QStringList SqliteProbe::Columns(const QString &object) const {
  QStringList names;
  for (const QVariantList &row : Rows(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(object)))
    names << row.first().toString();
  return names;
}

// Visits the schema objects ordered by type and then name, and hashes each object's type, name and
// SQL. Only tables also have their rows hashed, in rowid order, so views and indexes count only
// through their definitions. Each value is prefixed with its QVariant type name and followed by
// 0x1f, and each row ends with a newline. For example, a row (1,'a') adds
// "qlonglong:1\x1fQString:a\x1f\n", so the integer 1 and the text '1' produce different hashes.
QByteArray SqliteProbe::ContentHash() const {
  QCryptographicHash hash(QCryptographicHash::Sha256);
  const QList<QVariantList> objects =
      Rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
  for (const QVariantList &o : objects) {
    for (const QVariant &v : o) hash.addData(v.toString().toUtf8() + '\x1f');
    if (o.at(0).toString() != QLatin1String("table")) continue;
    for (const QVariantList &row :
         Rows(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(o.at(1).toString()))) {
      for (const QVariant &v : row)
        hash.addData(QByteArray(v.typeName() ? v.typeName() : "") + ':' + v.toString().toUtf8() + '\x1f');
      hash.addData("\n");
    }
  }
  return hash.result();
}
