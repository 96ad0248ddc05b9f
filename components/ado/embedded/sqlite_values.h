#pragma once
// Values between the program (QVariant) and SQLite.
#include <sqlite3.h>

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

// Texts of a result set's columns. Equal values of a column share one string: a list holds its
// customers, sellers, types, zones and places once each instead of once per row. A column whose
// values hardly repeat (document numbers) stops looking after its first few hundred.
class TextReader {
public:
  // Rows handed over one at a time and let go keep nothing to share: each text is simply made.
  explicit TextReader(bool share = true) : share_(share) {}
  QString read(sqlite3_value *value, int column);

private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  struct Column {
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> seen;
    int reads = 0;
    int repeats = 0;
    bool sharing = true;
  };
  std::vector<Column> columns_;
  bool share_;
};

class ResultReader {
public:
  // shareTexts: equal texts of a column share one string, for results that are kept.
  explicit ResultReader(sqlite3_stmt *stmt, bool shareTexts = true);
  void readRow();
  ResultSet finish();
  // The current row's values without keeping them, for a result read as it goes. Columns without a
  // declared type keep the default type: nothing tells it before the whole result is read.
  QList<QVariant> currentRow();
  const QList<Column> &columns() const { return result_.columns; }

private:
  sqlite3_stmt *stmt_;
  ResultSet result_;
  QList<bool> declared_;
  DateReader dates_;
  TextReader texts_;
};

}  // namespace ado::embedded
