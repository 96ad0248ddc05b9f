#pragma once
#include <QString>
#include <QVariant>
#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace demo {

// Raised for anything that keeps the demo database from being written; the text is for the operator.
class DemoError : public std::runtime_error {
public:
  explicit DemoError(const QString &message) : std::runtime_error(message.toStdString()), message_(message) {}
  const QString &message() const { return message_; }

private:
  QString message_;
};

// The generator's own thin hold on a SQLite file: it is a tool, so it writes with the C API
// directly for speed. Nothing of the program goes through here.
class SqliteFile {
public:
  explicit SqliteFile(const QString &path);  // creates the file
  ~SqliteFile();
  SqliteFile(const SqliteFile &) = delete;
  SqliteFile &operator=(const SqliteFile &) = delete;

  void Exec(const QString &sql);
  sqlite3 *handle() const { return db_; }
  [[noreturn]] void Fail(const QString &what) const;

private:
  sqlite3 *db_ = nullptr;
  QString path_;
};

// One prepared statement, bound by position (1-based) and run once per Insert().
class Statement {
public:
  Statement(SqliteFile &file, const QString &sql);
  ~Statement();
  Statement(const Statement &) = delete;
  Statement &operator=(const Statement &) = delete;

  Statement &Bind(int index, const QString &text);
  Statement &Bind(int index, const char *text) { return Bind(index, QString::fromUtf8(text)); }
  Statement &Bind(int index, qint64 value);
  Statement &Bind(int index, int value) { return Bind(index, static_cast<qint64>(value)); }
  Statement &Bind(int index, double value);
  Statement &BindNull(int index);
  // Binds a whole row: QString → text, integers, doubles, invalid or null → NULL.
  Statement &BindRow(const QVariantList &values);
  void Run();  // steps to completion and resets for the next row

private:
  SqliteFile &file_;
  sqlite3_stmt *stmt_ = nullptr;
  QString sql_;
};

}  // namespace demo
