#pragma once
// Values between the program (QVariant) and SQLite.
#include <sqlite3.h>

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "provider.h"

namespace ado::embedded {

// Null and Empty bind NULL, bool 0/1, dates their stored text, Currency a double, QByteArray a
// blob, anything else its text. Returns SQLite's result code.
int BindValue(sqlite3_stmt *stmt, int index, const QVariant &value);

// Collects the rows of a statement. A column with a declared type gets its ADO type from it and
// values of that type (dates as QDateTime, bit as bool, money and decimals as double); a column
// without one (an expression) gets its type from its values once all are read: integers
// adInteger, reals adDouble, text adVarChar sized to the longest value, and text that is
// entirely in the stored date form adDBTimeStamp with QDateTime values.
// Dates of one result set: a date read before is handed out again, so a column of dates that
// repeat asks the C library for the local time offset once per distinct value, not per row.
class DateReader {
public:
  std::optional<QDateTime> parse(const QString &text, bool storedFormOnly);

private:
  QHash<QString, QDateTime> seen_[2];  // by any date form, by the stored form only
};

// Texts of a result set's columns. A value equal to one of the last few of its column shares that
// string: a list holds its sellers, types, zones and places once each instead of once per row.
class TextReader {
public:
  QString read(sqlite3_stmt *stmt, int column);

private:
  struct Seen {
    std::string bytes;
    QString text;
  };
  struct Column {
    std::array<Seen, 4> seen;
    int used = 0;
    int next = 0;  // the slot a new value takes, in turn
  };
  std::vector<Column> columns_;
};

class ResultReader {
public:
  explicit ResultReader(sqlite3_stmt *stmt);
  void readRow();
  ResultSet finish();

private:
  sqlite3_stmt *stmt_;
  ResultSet result_;
  QList<bool> declared_;
  DateReader dates_;
  TextReader texts_;
};

}  // namespace ado::embedded
