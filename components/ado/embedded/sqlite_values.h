#pragma once
// Values between the program (QVariant) and SQLite.
#include <sqlite3.h>

#include <QVariant>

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
class ResultReader {
public:
  explicit ResultReader(sqlite3_stmt *stmt);
  void readRow();
  ResultSet finish();

private:
  sqlite3_stmt *stmt_;
  ResultSet result_;
  QList<bool> declared_;
};

}  // namespace ado::embedded
