/*
 * Moves values between QVariant and SQLite. BindValue binds parameters by the variant's type.
 * ResultReader reads each cell through typedValue if its column has a declared type, or through
 * rawValue if not. finish() then infers types for undeclared columns from all kept rows.
 * DateReader and TextReader live for one result and cache parsed dates and repeated texts.
 * currentRow() serves results read as they go and skips that inference.
 */
#include "sqlite_values.h"

#include <QDate>
#include <QDateTime>
#include <cstring>

#include "column_types.h"
#include "currency.h"
#include "date_text.h"
#include "variant_util.h"

namespace ado::embedded {
namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is freed on return.
int bindText(sqlite3_stmt *stmt, int index, const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  return sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The QVariant type follows SQLite's storage class for this cell, not any declared type; i is the
// column index that TextReader keys its sharing on.
QVariant rawValue(sqlite3_value *value, int i, TextReader &texts) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return qlonglong(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
      return sqlite3_value_double(value);
    case SQLITE_TEXT:
      return texts.read(value, i);
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char *>(sqlite3_value_blob(value)), sqlite3_value_bytes(value));
    default:
      return runtime::Null();
  }
}

// A value of a column with a declared type, in that type where the stored value allows.
QVariant typedValue(sqlite3_value *value, int i, int adoType, DateReader &dates, TextReader &texts) {
  const int stored = sqlite3_value_type(value);
  // NULL stays Null whatever the declared type.
  if (stored == SQLITE_NULL) return runtime::Null();
  const bool number = stored == SQLITE_INTEGER || stored == SQLITE_FLOAT;
  switch (adoType) {
    case adBoolean:
      // Booleans come only from integers; a text or real stored in a bit column is returned as
      // stored.
      return stored == SQLITE_INTEGER ? QVariant(sqlite3_value_int64(value) != 0) : rawValue(value, i, texts);
    case adCurrency:
    case adNumeric:
    case adDecimal:
    case adDouble:
    case adSingle:
      // Money and decimal columns come back as double; text stored in them passes through
      // unchanged.
      return number ? QVariant(sqlite3_value_double(value)) : rawValue(value, i, texts);
    default:
      break;
  }
  // Text columns always give a string; SQLite converts a stored number to its text form.
  if (IsTextType(adoType)) return texts.read(value, i);
  if (IsDateType(adoType) && stored == SQLITE_TEXT) {
    const QString text = texts.read(value, i);
    // false accepts any date form the parser knows; text that is no date stays text.
    if (const auto date = dates.parse(text, false)) return *date;
    return text;
  }
  return rawValue(value, i, texts);
}

// The type of a column without a declared type, from the values it holds.
void typeFromValues(Column &column, QList<QList<QVariant>> &rows, int c, DateReader &dates) {
  // Null values set no flag, so an all-Null or empty column ends as adVarChar with size 0.
  bool text = false, integer = false, real = false, blob = false, allDates = true;
  long longest = 0;
  for (const auto &row : rows) {
    const QVariant &v = row[c];
    switch (v.typeId()) {
      case QMetaType::LongLong:
        integer = true;
        break;
      case QMetaType::Double:
        real = true;
        break;
      case QMetaType::QByteArray:
        blob = true;
        break;
      case QMetaType::QString:
        text = true;
        longest = std::max(longest, long(v.toString().size()));
        allDates = allDates && dates.parse(v.toString(), true).has_value();
        break;
      default:
        break;
    }
  }
  // Integers and reals count as one kind, so 5 and 2.5 together give adDouble, while a number
  // beside a text gives adVariant.
  const int kinds = int(text) + int(integer || real) + int(blob);
  if (kinds > 1) {
    column.type = adVariant;
  } else if (text && allDates) {
    column.type = adDBTimeStamp;
    column.definedSize = 16;
    // Only this case changes the kept values. The dereference holds because the loop above parsed
    // every text, and mostly hits DateReader's cache.
    for (auto &row : rows)
      if (row[c].typeId() == QMetaType::QString) row[c] = *dates.parse(row[c].toString(), true);
  } else if (real) {
    column.type = adDouble;
    column.definedSize = 8;
  } else if (integer) {
    column.type = adInteger;
    column.definedSize = 4;
  } else if (blob) {
    column.type = adVarBinary;
  } else {
    column.type = adVarChar;
    column.definedSize = longest;
  }
}

}  // namespace

std::optional<QDateTime> DateReader::parse(const QString &text, bool storedFormOnly) {
  constexpr qsizetype kMost = 4096;  // a column of all-different times stops filling it
  // Separate caches keep a text that parses in a loose form from answering a stored-form-only
  // query with a match.
  QHash<QString, QDateTime> &seen = seen_[storedFormOnly ? 1 : 0];
  if (const auto found = seen.constFind(text); found != seen.constEnd()) return *found;
  auto date = storedFormOnly ? ParseStoredDate(text) : ParseDateValue(text);
  // Failures are never cached, so a non-date text is parsed again each time. Past 4096 entries
  // nothing is added, but lookups still answer from what is held.
  if (date && seen.size() < kMost) seen.insert(text, *date);
  return date;
}

QString TextReader::read(sqlite3_value *value, int column) {
  constexpr size_t kMostPerColumn = 4096;
  constexpr int kTrialReads = 256;
  const char *bytes = reinterpret_cast<const char *>(sqlite3_value_text(value));
  const int size = sqlite3_value_bytes(value);
  // With no bytes or with sharing off, every read makes a fresh string.
  if (!bytes || !share_) return QString::fromUtf8(bytes, size);
  if (size_t(column) >= columns_.size()) columns_.resize(size_t(column) + 1);
  Column &c = columns_[size_t(column)];
  // This test runs once, at read 256. A column with fewer than 64 repeats stops sharing and frees
  // its map; with 40 repeats it stops, and with 64 it keeps sharing for good.
  if (c.sharing && ++c.reads == kTrialReads && c.repeats < kTrialReads / 4) {
    c.sharing = false;
    c.seen = {};
  }
  if (!c.sharing) return QString::fromUtf8(bytes, size);
  // The transparent hash lets find look up SQLite's bytes without building a std::string. emplace
  // copies them, since they stay valid only until the statement moves on.
  const std::string_view key(bytes, size_t(size));
  if (const auto found = c.seen.find(key); found != c.seen.end()) {
    ++c.repeats;
    return found->second;
  }
  QString text = QString::fromUtf8(bytes, size);
  // Past 4096 distinct texts, new ones are not kept, but repeats of kept ones still share.
  if (c.seen.size() < kMostPerColumn) c.seen.emplace(key, text);
  return text;
}

int BindValue(sqlite3_stmt *stmt, int index, const QVariant &value) {
  if (runtime::IsEmpty(value) || runtime::IsNull(value)) return sqlite3_bind_null(stmt, index);
  // Currency is a custom meta type, so it must be checked before the typeId switch.
  if (value.metaType() == QMetaType::fromType<runtime::Currency>())
    return sqlite3_bind_double(stmt, index, value.value<runtime::Currency>().toDouble());
  switch (value.typeId()) {
    case QMetaType::Bool:
      return sqlite3_bind_int(stmt, index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      return sqlite3_bind_int64(stmt, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
      return sqlite3_bind_double(stmt, index, value.toDouble());
    case QMetaType::QDate:
      // A date alone binds as midnight of that day.
      return bindText(stmt, index, StoredDateText(QDateTime(value.toDate(), QTime(0, 0))));
    case QMetaType::QDateTime:
      return bindText(stmt, index, StoredDateText(value.toDateTime()));
    case QMetaType::QTime:  // a time alone is a time on day zero, as VB keeps it
      return bindText(stmt, index, StoredDateText(QDateTime(QDate(1899, 12, 30), value.toTime())));
    case QMetaType::QByteArray: {
      const QByteArray bytes = value.toByteArray();
      return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    }
    default:
      // Any other type binds its toString text.
      return bindText(stmt, index, value.toString());
  }
}

ResultReader::ResultReader(sqlite3_stmt *stmt, bool shareTexts) : stmt_(stmt), texts_(shareTexts) {
  const int count = sqlite3_column_count(stmt);
  for (int i = 0; i < count; ++i) {
    // SQLite gives a declared type only for a column taken straight from a table column; an
    // expression gets none.
    const char *declared = sqlite3_column_decltype(stmt, i);
    const auto typed = declared ? ColumnOfDeclaredType(QString::fromUtf8(declared)) : std::nullopt;
    // Column{} keeps the default type until finish() replaces it for undeclared columns.
    Column column = typed.value_or(Column{});
    column.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
    result_.columns.append(column);
    // declared_ runs parallel to result_.columns and picks typedValue or rawValue per cell.
    declared_.append(typed.has_value());
  }
}

void ResultReader::readRow() {
  result_.rows.append(currentRow());
}

QList<QVariant> ResultReader::currentRow() {
  QList<QVariant> row;
  row.reserve(result_.columns.size());
  // Each value is read through its column's value object: one call into SQLite per cell.
  for (int i = 0; i < result_.columns.size(); ++i) {
    sqlite3_value *value = sqlite3_column_value(stmt_, i);
    row.append(declared_[i] ? typedValue(value, i, result_.columns[i].type, dates_, texts_)
                            : rawValue(value, i, texts_));
  }
  return row;
}

ResultSet ResultReader::finish() {
  // Undeclared columns are typed only here, from every row kept by readRow; rows handed out by
  // currentRow alone never take part.
  for (int i = 0; i < result_.columns.size(); ++i)
    if (!declared_[i]) typeFromValues(result_.columns[i], result_.rows, i, dates_);
  // The result is moved out, so the reader is not read again afterwards.
  return std::move(result_);
}

}  // namespace ado::embedded
