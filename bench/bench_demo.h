#pragma once
// The demo database a bench command works on, and the plain-SQLite reading its figures are compared
// against.
#include <sqlite3.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "date_columns.h"
#include "demo_database.h"
#include "program_dir.h"
#include "tsql_adapter.h"

namespace bench {

// Points the program's directory at `dir` and makes the demo database there; its file, or empty
// when the temporary directory could not be made.
inline QString CreateDemoIn(const QTemporaryDir &dir, const demo::Options &options) {
  if (!dir.isValid()) return {};
  runtime::SetProgramDir(dir.path());
  const QString file = dir.filePath(QStringLiteral("DEMO.db"));
  demo::CreateDemoDatabase(file, options);
  return file;
}

// A connection of the bench's own to the demo file, for resetting and counting beside the program;
// it waits for the program's locks. Null when the file does not open.
inline sqlite3 *OpenForWriting(const QString &file) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 30000);
  return db;
}

// `select` in SQLite's dialect, its date literals converted as the provider converts them.
inline QString AdaptedOn(sqlite3 *db, const QString &select) {
  ado::embedded::DeclaredDateColumns dates(db);
  return ado::embedded::AdaptTsql(select, &dates);
}

// The document query with its packages as a correlated subquery: the one statement that does the
// whole load's work. Empty when `select` does not begin as the document query does.
inline QString SelectWithPackages(const QString &select) {
  const QString head = QStringLiteral("SELECT  * ");
  if (!select.startsWith(head)) return {};
  return QStringLiteral(
             "SELECT a.*, (select sum(i.Cantidad) from V_mv_CpteInsumos i where i.tc = a.tc and "
             "i.idcomprobante = a.idcomprobante) AS Paquetes ") +
         select.mid(head.size());
}

// `select` (T-SQL) in SQLite's dialect written to the file `path`, for a floor program to run;
// false when `select` is empty or a file fails.
inline bool WriteAdapted(const QString &file, const QString &select, const QString &path) {
  sqlite3 *db = OpenForWriting(file);
  if (select.isEmpty() || !db) {
    sqlite3_close(db);
    return false;
  }
  const QByteArray adapted = AdaptedOn(db, select).toUtf8();
  sqlite3_close(db);
  QFile out(path);
  return out.open(QIODevice::WriteOnly) && out.write(adapted) == adapted.size();
}

// Rows of `select` (T-SQL, adapted as the engine adapts it) read straight from the file with SQLite,
// every column of every row fetched as text; 0 when the file or statement fails.
inline long RawSelectRows(const QString &file, const QString &select) {
  sqlite3 *db = nullptr;
  sqlite3_stmt *rows = nullptr;
  long n = 0;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, ado::embedded::AdaptTsql(select).toUtf8().constData(), -1, &rows, nullptr) ==
          SQLITE_OK) {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(rows); ++i) (void)sqlite3_column_text(rows, i);
      ++n;
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return n;
}

// The one number a counting SELECT gives, straight from SQLite; -1 when it fails.
inline long CountOf(sqlite3 *db, const char *sql) {
  sqlite3_stmt *count = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &count, nullptr);
  const long n = sqlite3_step(count) == SQLITE_ROW ? long(sqlite3_column_int64(count, 0)) : -1;
  sqlite3_finalize(count);
  return n;
}

// Every document of the demo pending again; the number of documents.
inline long ResetToPending(sqlite3 *db) {
  sqlite3_exec(db, "UPDATE MV_CPTE SET FechaEntCpte = NULL, fechaentrega = NULL", nullptr, nullptr, nullptr);
  return CountOf(db, "SELECT COUNT(*) FROM MV_CPTE");
}

// The documents that have both their stamp and their delivery date.
inline long MarkedDocuments(sqlite3 *db) {
  return CountOf(db,
                 "SELECT COUNT(*) FROM MV_CPTE WHERE FechaEntCpte IS NOT NULL AND fechaentrega IS NOT NULL");
}

}  // namespace bench
