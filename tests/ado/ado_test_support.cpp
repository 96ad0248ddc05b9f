/*
 * Lets tests reach the database files with SQLite alone, beside the embedded provider: they build
 * a database, run a statement, or read back one value to check what the provider left on disk.
 * Each helper opens the file, does its work and closes it. SQLite failures are reported as
 * non-fatal gtest expectations, so a test goes on to its own checks. RaisedBy turns a thrown
 * runtime::RuntimeError into a value a test can inspect.
 */
#include "ado_test_support.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>

#include "embedded_provider.h"

namespace {

sqlite3 *openRaw(const QString &name, int flags) {
  sqlite3 *db = nullptr;
  // The path comes from ado::EmbeddedDatabaseFile, so the helpers touch the same file the provider
  // opens by that name. A failed open records a failure and returns whatever handle SQLite gave.
  const int rc =
      sqlite3_open_v2(QFile::encodeName(ado::EmbeddedDatabaseFile(name)).constData(), &db, flags, nullptr);
  EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errstr(rc);
  return db;
}

void exec(sqlite3 *db, const char *sql) {
  char *message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
}

}  // namespace

void CreateDatabase(const QString &name, const char *sql) {
  // Removing any old file first makes the schema apply to an empty database.
  QFile::remove(ado::EmbeddedDatabaseFile(name));
  sqlite3 *db = openRaw(name, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  exec(db, sql);
  sqlite3_close(db);
}

void RunRaw(const QString &name, const char *sql) {
  // Without SQLITE_OPEN_CREATE, a missing file fails the open instead of being created.
  sqlite3 *db = openRaw(name, SQLITE_OPEN_READWRITE);
  exec(db, sql);
  sqlite3_close(db);
}

QString QueryRaw(const QString &name, const char *sql) {
  sqlite3 *db = openRaw(name, SQLITE_OPEN_READWRITE);
  sqlite3_stmt *stmt = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  QString out;
  // Only column 0 of the first row is read. No row gives an empty string, and a SQL null gives the
  // text NULL.
  if (stmt && sqlite3_step(stmt) == SQLITE_ROW)
    out = sqlite3_column_type(stmt, 0) == SQLITE_NULL
              ? QStringLiteral("NULL")
              : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

runtime::RuntimeError RaisedBy(const std::function<void()> &statement) {
  try {
    statement();
  } catch (const runtime::RuntimeError &e) {
    return e;
  }
  // A statement that raises nothing fails the test and yields a default-constructed error.
  ADD_FAILURE() << "no error raised";
  return {};
}
