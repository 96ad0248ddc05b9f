/*
 * Wraps one SQLite database file and its prepared statements so that rows can be written through
 * the SQLite C API. SqliteFile opens or creates the file and owns the connection. Each Statement
 * borrows a SqliteFile, prepares one SQL text on its handle, binds values by 1-based position and
 * runs. Every failure, whether of the file or of a statement, ends in a DemoError that carries the
 * file path and SQLite's message.
 */
#include "sqlite_file.h"

#include <sqlite3.h>

namespace demo {

SqliteFile::SqliteFile(const QString &path) : path_(path) {
  const int rc =
      sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // A constructor that throws never runs the destructor. SQLite may return a handle even when the
  // open fails, so that handle is read for its message and closed here.
  if (rc != SQLITE_OK) {
    const QString detail = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    sqlite3_close(db_);
    db_ = nullptr;
    throw DemoError(QStringLiteral("No se pudo crear el archivo %1: %2").arg(path, detail));
  }
}

SqliteFile::~SqliteFile() {
  sqlite3_close(db_);
}

void SqliteFile::Fail(const QString &what) const {
  throw DemoError(QStringLiteral("Error de SQLite en %1 (%2): %3")
                      .arg(path_, what, QString::fromUtf8(sqlite3_errmsg(db_))));
}

void SqliteFile::Exec(const QString &sql) {
  char *message = nullptr;
  if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
    const QString text = QString::fromUtf8(message ? message : "");
    sqlite3_free(message);
    // Only the first 300 characters of the SQL go into the message, which keeps long scripts from
    // flooding it.
    throw DemoError(QStringLiteral("Error de SQLite en %1: %2\n%3").arg(path_, text, sql.left(300)));
  }
}

Statement::Statement(SqliteFile &file, const QString &sql) : file_(file), sql_(sql) {
  if (sqlite3_prepare_v2(file.handle(), sql.toUtf8().constData(), -1, &stmt_, nullptr) != SQLITE_OK)
    file.Fail(sql);
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

Statement &Statement::Bind(int index, const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is freed when this method returns.
  if (sqlite3_bind_text(stmt_, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    file_.Fail(sql_);
  return *this;
}

Statement &Statement::Bind(int index, qint64 value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) file_.Fail(sql_);
  return *this;
}

Statement &Statement::Bind(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) file_.Fail(sql_);
  return *this;
}

Statement &Statement::BindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) file_.Fail(sql_);
  return *this;
}

Statement &Statement::BindRow(const QVariantList &values) {
  for (int i = 0; i < values.size(); ++i) {
    const QVariant &v = values.at(i);
    const int index = i + 1;
    // Example: {QVariant(), 3, 2.5, "x"} binds NULL, 3, 2.5 and 'x' to positions 1 to 4. A bool
    // goes in as the integer 0 or 1.
    if (!v.isValid() || v.isNull()) {
      BindNull(index);
      continue;
    }
    switch (v.typeId()) {
      case QMetaType::Int:
      case QMetaType::LongLong:
      case QMetaType::Bool:
        Bind(index, v.toLongLong());
        break;
      case QMetaType::Double:
        Bind(index, v.toDouble());
        break;
      default:
        Bind(index, v.toString());
    }
  }
  return *this;
}

void Statement::Run() {
  const int rc = sqlite3_step(stmt_);
  // A statement that yields rows is stepped only once. The reset lets the next Run reuse the
  // statement, and sqlite3_reset leaves the current bindings in place.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW) file_.Fail(sql_);
  sqlite3_reset(stmt_);
}

}  // namespace demo
