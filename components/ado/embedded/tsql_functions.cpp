/*
 * Implements T-SQL scalar functions as SQLite user functions, which RegisterTsqlFunctions adds to
 * one connection. Each function reads its arguments through shared helpers (textOf, isNull,
 * dateOf). It answers through resultText, or through resultError with SQL Server's wording for
 * that error, so the statement fails with that message. Dates arrive as stored date text or any
 * form ParseDateValue reads, and they go back out as StoredDateText. Date arithmetic runs on UTC
 * copies of the wall-clock fields. convert parses its type name and hands the value to one of four
 * conversions: text, date, integer or number.
 */
#include "tsql_functions.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>

#include "date_text.h"

namespace ado::embedded {
namespace {

// --- Arguments and results --------------------------------------------------------------------

QString textOf(sqlite3_value *v) {
  // The text is fetched before the byte count, so the count measures the UTF-8 form that was just
  // produced. A NULL value yields a null pointer and zero bytes, which become an empty QString.
  const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
  return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

bool isNull(sqlite3_value *v) {
  return sqlite3_value_type(v) == SQLITE_NULL;
}

bool anyNull(int argc, sqlite3_value **argv) {
  for (int i = 0; i < argc; ++i)
    if (isNull(argv[i])) return true;
  return false;
}

void resultText(sqlite3_context *ctx, const QString &text) {
  const QByteArray utf8 = text.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed when this returns.
  sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context *ctx, const QString &message) {
  const QByteArray utf8 = message.toUtf8();
  sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

QString dateConversionFailed() {
  return QStringLiteral("Conversion failed when converting date and/or time from character string.");
}

QString arithmeticOverflow(const QString &type) {
  return QStringLiteral("Arithmetic overflow error converting expression to data type %1.").arg(type);
}

QString dateOverflow() {
  return QStringLiteral("Adding a value to a 'datetime' column caused an overflow.");
}

// Texts of the non-max types end at 8,000 characters, as on SQL Server.
constexpr qint64 kMaxTextLength = 8000;

QString valueConversionFailed(const QString &value, const QString &type) {
  return QStringLiteral("Conversion failed when converting the varchar value '%1' to data type %2.")
      .arg(value, type);
}

// A date argument: stored date text or any form ParseDateValue reads.
std::optional<QDateTime> dateOf(sqlite3_value *v) {
  // Only a text value can be a date: an integer, float or blob gives nullopt, and callers report
  // that as a failed date conversion.
  if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
  return ParseDateValue(textOf(v));
}

// Wall-clock arithmetic, free of the local time zone's gaps.
QDateTime wallClock(const QDateTime &dt) {
  // Rebuilding with the same date and time fields as UTC drops the local zone. Adding or counting
  // hours therefore never falls into a skipped or repeated daylight-saving hour.
  return QDateTime(dt.date(), dt.time(), Qt::UTC);
}
qint64 wallSeconds(const QDateTime &dt) {
  return wallClock(dt).toSecsSinceEpoch();
}

// --- Date parts ---------------------------------------------------------------------------------

enum class Part { Year, Quarter, Month, Day, Week, Hour, Minute, Second, Invalid };

Part partOf(const QString &name) {
  // Names are trimmed and lower-cased before matching, so " DD " reads as day. dayofyear and
  // weekday count and add as whole days here.
  const QString p = name.trimmed().toLower();
  if (p == "year" || p == "yy" || p == "yyyy") return Part::Year;
  if (p == "quarter" || p == "qq" || p == "q") return Part::Quarter;
  if (p == "month" || p == "mm" || p == "m") return Part::Month;
  if (p == "day" || p == "dd" || p == "d" || p == "dayofyear" || p == "dy" || p == "y" || p == "weekday" ||
      p == "dw")
    return Part::Day;
  if (p == "week" || p == "wk" || p == "ww") return Part::Week;
  if (p == "hour" || p == "hh") return Part::Hour;
  if (p == "minute" || p == "mi" || p == "n") return Part::Minute;
  if (p == "second" || p == "ss" || p == "s") return Part::Second;
  return Part::Invalid;
}

QString invalidPart(const QString &fn, const QString &part) {
  return QStringLiteral("'%1' is not a recognized %2 option.").arg(part, fn);
}

// Number of part boundaries crossed going from a to b, as SQL Server counts them.
qint64 partsBetween(Part part, const QDateTime &a, const QDateTime &b) {
  const QDate da = a.date(), db = b.date();
  switch (part) {
    case Part::Year:
      return db.year() - da.year();
    case Part::Quarter:
      // Each quarter gets a running index of year*4 plus (month-1)/3. From December 2025 to
      // January 2026 that is (2026*4+0) - (2025*4+3) = 1, one boundary, although the dates are one
      // day apart.
      return (db.year() * 4 + (db.month() - 1) / 3) - (da.year() * 4 + (da.month() - 1) / 3);
    case Part::Month:
      return (db.year() * 12 + db.month()) - (da.year() * 12 + da.month());
    case Part::Day:
      return da.daysTo(db);
    case Part::Week:  // weeks start on Sunday
      // Adding one to the Julian day puts the boundaries of the division by seven on Sundays.
      return (db.toJulianDay() + 1) / 7 - (da.toJulianDay() + 1) / 7;
    case Part::Hour:
      return wallSeconds(b) / 3600 - wallSeconds(a) / 3600;
    case Part::Minute:
      return wallSeconds(b) / 60 - wallSeconds(a) / 60;
    case Part::Second:
    case Part::Invalid:
      break;
  }
  // Second, and Invalid (which callers reject first), count whole seconds between the wall-clock
  // times.
  return wallSeconds(b) - wallSeconds(a);
}

// dt plus n parts, or nullopt when the result leaves the datetime range (1753 to 9999). The
// count is an int, so no product below overflows.
std::optional<QDateTime> addParts(Part part, qint64 n, const QDateTime &dt) {
  // Beyond these counts every result is out of range; Qt's int arguments must not overflow.
  constexpr qint64 kYears = 10000, kDays = 10000LL * 366;
  QDateTime w = wallClock(dt);
  // The counts are turned into years and days first, so an out-of-range count is refused before
  // Qt's int arguments could overflow. For example, 50000 quarters is 12500 years, which is past
  // kYears and gives nullopt. These checks also keep n*3 for quarters within an int.
  const qint64 years = part == Part::Year      ? n
                       : part == Part::Quarter ? n / 4
                       : part == Part::Month   ? n / 12
                                               : 0;
  if (years > kYears || years < -kYears) return std::nullopt;
  const qint64 days = part == Part::Day ? n : part == Part::Week ? n * 7 : 0;
  if (days > kDays || days < -kDays) return std::nullopt;
  switch (part) {
    case Part::Year:
      w = w.addYears(int(n));
      break;
    case Part::Quarter:
      w = w.addMonths(int(n * 3));
      break;
    case Part::Month:
      w = w.addMonths(int(n));
      break;
    case Part::Day:
    case Part::Week:
      w = w.addDays(days);
      break;
    case Part::Hour:
      w = w.addSecs(n * 3600);
      break;
    case Part::Minute:
      w = w.addSecs(n * 60);
      break;
    case Part::Second:
    case Part::Invalid:
      w = w.addSecs(n);
      break;
  }
  // An invalid result, or one outside 1 January 1753 to 31 December 9999, is the datetime overflow
  // that dateaddFn reports.
  if (!w.isValid() || w.date() < QDate(1753, 1, 1) || w.date() > QDate(9999, 12, 31)) return std::nullopt;
  // The result gets its fields back as a local QDateTime, dropping the UTC spec used for the
  // arithmetic.
  return QDateTime(w.date(), w.time());
}

// --- convert ------------------------------------------------------------------------------------

// Date to text in one of SQL Server's styles; nullopt for a style it does not have.
std::optional<QString> formatDate(const QDateTime &dt, int style) {
  static const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char *format = nullptr;
  switch (style) {
    case 0:
    case 100: {
      // Midnight and noon show as 12. For 15:07 on 5 January 2026 the output is "Jan  5 2026
      // 3:07PM": the day and hour are padded with spaces to two characters, and the minute with a
      // zero.
      const int hour12 = dt.time().hour() % 12 == 0 ? 12 : dt.time().hour() % 12;
      return QStringLiteral("%1 %2 %3 %4:%5%6")
          .arg(QLatin1String(months[dt.date().month() - 1]))
          .arg(dt.date().day(), 2)
          .arg(dt.date().year())
          .arg(hour12, 2)
          .arg(dt.time().minute(), 2, 10, QLatin1Char('0'))
          .arg(dt.time().hour() < 12 ? QLatin1String("AM") : QLatin1String("PM"));
    }
    case 1:
      format = "MM/dd/yy";
      break;
    case 101:
      format = "MM/dd/yyyy";
      break;
    case 2:
      format = "yy.MM.dd";
      break;
    case 102:
      format = "yyyy.MM.dd";
      break;
    case 3:
      format = "dd/MM/yy";
      break;
    case 103:
      format = "dd/MM/yyyy";
      break;
    case 4:
      format = "dd.MM.yy";
      break;
    case 104:
      format = "dd.MM.yyyy";
      break;
    case 5:
      format = "dd-MM-yy";
      break;
    case 105:
      format = "dd-MM-yyyy";
      break;
    case 8:
    case 108:
      format = "HH:mm:ss";
      break;
    case 10:
      format = "MM-dd-yy";
      break;
    case 110:
      format = "MM-dd-yyyy";
      break;
    case 11:
      format = "yy/MM/dd";
      break;
    case 111:
      format = "yyyy/MM/dd";
      break;
    case 12:
      format = "yyMMdd";
      break;
    case 112:
      format = "yyyyMMdd";
      break;
    case 20:
    case 120:
      format = "yyyy-MM-dd HH:mm:ss";
      break;
    case 21:
    case 121:
      format = "yyyy-MM-dd HH:mm:ss.zzz";
      break;
    case 23:
      format = "yyyy-MM-dd";
      break;
    case 126:
      format = "yyyy-MM-ddTHH:mm:ss";
      break;
    default:
      return std::nullopt;
  }
  // The format letters are Qt's. Any style not listed, such as 9, returns nullopt and
  // convertToText turns that into an error.
  return dt.toString(QLatin1String(format));
}

// "varchar(10)" -> {"varchar", 10}; length -1 when absent, 0 for "max".
struct TypeName {
  QString base;
  int length = -1;
  int scale = -1;
};

TypeName parseType(const QString &text) {
  // Matches a base word with an optional "(length[, scale])". "decimal(10, 2)" gives decimal, 10
  // and 2. Text the pattern rejects, such as "double precision", becomes the whole lower-cased
  // base, which convertFn then reports as not a defined type.
  static const QRegularExpression re(
      QStringLiteral("^\\s*(\\w+)\\s*(?:\\(\\s*(\\w+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return {text.trimmed().toLower()};
  TypeName t{m.captured(1).toLower()};
  // "max" gives length 0, meaning no limit. toInt also gives 0 for any other word that is not a
  // number.
  if (m.capturedLength(2))
    t.length =
        m.captured(2).compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 ? 0 : m.captured(2).toInt();
  if (m.capturedLength(3)) t.scale = m.captured(3).toInt();
  return t;
}

void convertToText(sqlite3_context *ctx, const TypeName &type, sqlite3_value *value, int style) {
  QString text = textOf(value);
  // Only text that is a stored date is reformatted, in the style given or style 0 when none was
  // given. Any other value is converted as its plain text.
  const auto date = sqlite3_value_type(value) == SQLITE_TEXT ? ParseStoredDate(text) : std::nullopt;
  if (date) {
    const auto formatted = formatDate(*date, style < 0 ? 0 : style);
    if (!formatted) {
      resultError(ctx,
                  QStringLiteral(
                      "%1 is not a valid style number when converting from datetime to a character string.")
                      .arg(style));
      return;
    }
    text = *formatted;
  }
  const bool fixed = type.base == QLatin1String("char") || type.base == QLatin1String("nchar");
  // With no length the text is cut at 30 characters, as CONVERT does on SQL Server. A length of 0
  // (max) cuts nothing. char and nchar are padded with spaces to the full length.
  const int length = type.length < 0 ? 30 : type.length;
  if (length > 0) {
    text.truncate(length);
    if (fixed) text = text.leftJustified(length, u' ');
  }
  resultText(ctx, text);
}

void convertToDate(sqlite3_context *ctx, const TypeName &type, sqlite3_value *value, int style) {
  std::optional<QDateTime> dt;
  if (sqlite3_value_type(value) == SQLITE_TEXT) {
    const QString text = textOf(value).trimmed();
    // Styles 101 and 110 are month first. The first two fields are swapped before
    // ParseDayMonthYear, which takes the day first, so "12/31/2026" is parsed as "31/12/2026". A
    // text that does not match leaves dt empty.
    if (style == 101 || style == 110) {
      static const QRegularExpression mdy(QStringLiteral("^(\\d{1,2})[/-](\\d{1,2})[/-](\\d{4})$"));
      if (const auto m = mdy.match(text); m.hasMatch())
        dt = ParseDayMonthYear(m.captured(2) + u'/' + m.captured(1) + u'/' + m.captured(3));
    } else {
      dt = ParseDateValue(text);
    }
  } else {  // a number of days since 1 January 1900
    // Only 1753 to 9999 are datetimes: -53690 to 2958463 days from 1900.
    const double days = sqlite3_value_double(value);
    // The negated comparison also rejects NaN. Both bounds are exclusive, one past the last valid
    // whole day.
    if (!(days > -53691.0 && days < 2958464.0))
      return resultError(ctx, arithmeticOverflow(QStringLiteral("datetime")));
    // The fraction of a day becomes rounded seconds: 1.5 is 1900-01-02 12:00.
    dt = QDateTime(QDate(1900, 1, 1), QTime(0, 0)).addSecs(qint64(std::llround(days * 86400)));
    // A value just below the upper bound can round up into the year 10000, so the date is checked
    // again after rounding.
    if (dt->date() > QDate(9999, 12, 31))
      return resultError(ctx, arithmeticOverflow(QStringLiteral("datetime")));
  }
  if (!dt) {
    resultError(ctx, dateConversionFailed());
    return;
  }
  // A date type keeps only the day, setting the time to midnight.
  if (type.base == QLatin1String("date")) dt->setTime(QTime(0, 0));
  resultText(ctx, StoredDateText(*dt));
}

void convertToInteger(sqlite3_context *ctx, const TypeName &type, sqlite3_value *value) {
  // The default bounds are int's. They also apply to "int" itself, while bit is handled apart
  // below.
  qint64 low = INT_MIN, high = INT_MAX;
  if (type.base == QLatin1String("bigint")) low = LLONG_MIN, high = LLONG_MAX;
  if (type.base == QLatin1String("smallint")) low = SHRT_MIN, high = SHRT_MAX;
  if (type.base == QLatin1String("tinyint")) low = 0, high = UCHAR_MAX;
  qint64 n = 0;
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      n = sqlite3_value_int64(value);
      break;
    case SQLITE_FLOAT: {
      // 2^63 itself is past the last int64: the bound is exclusive.
      const double d = std::trunc(sqlite3_value_double(value));
      // The comparison also rejects NaN and infinities before the cast to qint64, where they would
      // not be representable.
      if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        return resultError(ctx, arithmeticOverflow(type.base));
      n = qint64(d);
      break;
    }
    default: {
      const QString text = textOf(value);
      bool ok = false;
      // The text must be a whole integer after trimming: "12.5" or "abc" is a conversion error.
      n = text.trimmed().toLongLong(&ok);
      if (!ok) return resultError(ctx, valueConversionFailed(text, type.base));
    }
  }
  // bit maps any nonzero value to 1 (5 becomes 1) before the range check, so it never overflows.
  if (type.base == QLatin1String("bit")) return sqlite3_result_int64(ctx, n != 0);
  if (n < low || n > high) return resultError(ctx, arithmeticOverflow(type.base));
  sqlite3_result_int64(ctx, n);
}

void convertToNumber(sqlite3_context *ctx, const TypeName &type, sqlite3_value *value) {
  double number = 0;
  if (sqlite3_value_type(value) == SQLITE_TEXT) {
    bool ok = false;
    // A text must read as a number after trimming. Integers and floats go through
    // sqlite3_value_double.
    number = textOf(value).trimmed().toDouble(&ok);
    if (!ok) {
      resultError(ctx, QStringLiteral("Error converting data type varchar to %1.").arg(type.base));
      return;
    }
  } else {
    number = sqlite3_value_double(value);
  }
  int scale = -1;
  if (type.base == QLatin1String("money") || type.base == QLatin1String("smallmoney"))
    scale = 4;
  else if (type.base == QLatin1String("numeric") || type.base == QLatin1String("decimal"))
    scale = type.scale < 0 ? 0 : type.scale;
  // Money is rounded to 4 decimals, numeric and decimal to their scale (0 when none is given),
  // while float and real stay as they are. decimal(10,2) of 3.14159 becomes round(314.159)/100 =
  // 3.14. The precision is not checked.
  if (scale >= 0) number = std::round(number * std::pow(10.0, scale)) / std::pow(10.0, scale);
  sqlite3_result_double(ctx, number);
}

void convertFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  // Only a NULL value gives NULL. The type name is parsed even when the style argument is missing
  // or NULL, and the style then stays -1.
  if (isNull(argv[1])) {
    sqlite3_result_null(ctx);
    return;
  }
  const TypeName type = parseType(textOf(argv[0]));
  const int style = argc > 2 && !isNull(argv[2]) ? sqlite3_value_int(argv[2]) : -1;
  static const QStringList text = {"char", "varchar", "nchar", "nvarchar", "text", "ntext"};
  static const QStringList dates = {"datetime", "smalldatetime", "date", "datetime2"};
  static const QStringList integers = {"int", "bigint", "smallint", "tinyint", "bit"};
  static const QStringList numbers = {"numeric", "decimal", "money", "smallmoney", "float", "real"};
  // The lists hold lower-case names, which match because parseType lower-cases the base.
  if (text.contains(type.base))
    convertToText(ctx, type, argv[1], style);
  else if (dates.contains(type.base))
    convertToDate(ctx, type, argv[1], style);
  else if (integers.contains(type.base))
    convertToInteger(ctx, type, argv[1]);
  else if (numbers.contains(type.base))
    convertToNumber(ctx, type, argv[1]);
  else
    resultError(ctx, QStringLiteral("Type %1 is not a defined system type.").arg(type.base));
}

// --- The other functions ------------------------------------------------------------------------

void getdateFn(sqlite3_context *ctx, int, sqlite3_value **) {
  // The local current time, which is why this function is registered as non-deterministic.
  resultText(ctx, StoredDateText(QDateTime::currentDateTime()));
}

void lenFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  QString text = textOf(argv[0]);
  // Trailing spaces are not counted but leading ones are, so "ab  " gives 2. The count is in
  // UTF-16 units.
  qsizetype n = text.size();
  while (n > 0 && text[n - 1] == u' ') --n;
  sqlite3_result_int64(ctx, n);
}

void charindexFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  const QString find = textOf(argv[0]);
  // A start below 1 searches from the first character. An empty search text gives 0.
  const int start = argc > 2 ? std::max(1, sqlite3_value_int(argv[2])) : 1;
  if (find.isEmpty()) return sqlite3_result_int(ctx, 0);
  // indexOf gives -1 when nothing is found, which becomes 0, and a 0-based position becomes
  // 1-based: charindex('b', 'abc') gives 2. The match ignores case.
  sqlite3_result_int64(ctx, textOf(argv[1]).indexOf(find, start - 1, Qt::CaseInsensitive) + 1);
}

// T-SQL "+": text joins text, anything else adds as numbers.
void addFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (anyNull(2, argv)) return sqlite3_result_null(ctx);
  // Two texts are joined. In every other case, each side must read as a number.
  if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && sqlite3_value_type(argv[1]) == SQLITE_TEXT)
    return resultText(ctx, textOf(argv[0]) + textOf(argv[1]));
  for (int i = 0; i < 2; ++i) {
    // sqlite3_value_numeric_type converts a numeric-looking text in place, so the type checks
    // below see '5' as an integer and '5' + 3 gives 8. A text that is not a number, as in 'a' + 1,
    // fails as a conversion to int.
    const int type = sqlite3_value_numeric_type(argv[i]);
    if (type != SQLITE_INTEGER && type != SQLITE_FLOAT)
      return resultError(ctx, valueConversionFailed(textOf(argv[i]), QStringLiteral("int")));
  }
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
    sqlite3_int64 sum = 0;
    // Two integers whose sum overflows 64 bits fall through and are added as doubles.
    if (!__builtin_add_overflow(sqlite3_value_int64(argv[0]), sqlite3_value_int64(argv[1]), &sum))
      return sqlite3_result_int64(ctx, sum);
  }
  sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) + sqlite3_value_double(argv[1]));
}

template <bool FromLeft>
void sideFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (anyNull(2, argv)) return sqlite3_result_null(ctx);
  const qint64 count = sqlite3_value_int64(argv[1]);
  // A negative count is an error. A count past the end takes the whole text, so left('abc', 5)
  // gives 'abc'.
  if (count < 0)
    return resultError(ctx, QStringLiteral("Invalid length parameter passed to the %1 function.")
                                .arg(FromLeft ? QLatin1String("left") : QLatin1String("right")));
  const QString text = textOf(argv[0]);
  const qsizetype n = qsizetype(std::min<qint64>(count, text.size()));
  resultText(ctx, FromLeft ? text.left(n) : text.right(n));
}

void spaceFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  // A NULL or negative count gives NULL. Otherwise at most 8000 spaces are produced.
  if (isNull(argv[0]) || sqlite3_value_int64(argv[0]) < 0) return sqlite3_result_null(ctx);
  resultText(ctx, QString(qsizetype(std::min(sqlite3_value_int64(argv[0]), kMaxTextLength)), u' '));
}

void replicateFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (anyNull(2, argv) || sqlite3_value_int64(argv[1]) < 0) return sqlite3_result_null(ctx);
  const QString text = textOf(argv[0]);
  if (text.isEmpty()) return resultText(ctx, text);
  // Only as many copies as fit in the longest text, then cut to it.
  const qint64 copies = std::min(sqlite3_value_int64(argv[1]), kMaxTextLength / text.size() + 1);
  resultText(ctx, text.repeated(qsizetype(copies)).left(kMaxTextLength));
}

// str(number[, length = 10[, decimals = 0]]): right-aligned; stars when it does not fit.
void strFn(sqlite3_context *ctx, int argc, sqlite3_value **argv) {
  if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
  // The length is kept within -1 to 8000 and the decimals within 0 to 16.
  const int length =
      argc > 1 ? int(std::clamp<qint64>(sqlite3_value_int64(argv[1]), -1, kMaxTextLength)) : 10;
  const int decimals = argc > 2 ? std::clamp(sqlite3_value_int(argv[2]), 0, 16) : 0;
  const QString text = QString::number(sqlite3_value_double(argv[0]), 'f', decimals);
  // The number is rounded to the decimals and right-aligned: str(123.456, 6, 1) gives " 123.5". A
  // text longer than the length becomes that many stars, so str(12345, 3) gives "***".
  resultText(ctx, text.size() > length ? QString(length, u'*') : text.rightJustified(length, u' '));
}

template <int (QDate::*Part)() const>
void datePartFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  // The template argument picks the QDate accessor, year, month or day. NULL gives NULL, and a
  // value that is not a date is an error.
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  const auto dt = dateOf(argv[0]);
  if (!dt) return resultError(ctx, dateConversionFailed());
  sqlite3_result_int(ctx, (dt->date().*Part)());
}

void datediffFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  // The part is checked before the dates, so a bad part name is an error even when a date is NULL.
  const Part part = partOf(textOf(argv[0]));
  if (part == Part::Invalid)
    return resultError(ctx, invalidPart(QStringLiteral("datediff"), textOf(argv[0])));
  if (isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(ctx);
  const auto a = dateOf(argv[1]), b = dateOf(argv[2]);
  if (!a || !b) return resultError(ctx, dateConversionFailed());
  sqlite3_result_int64(ctx, partsBetween(part, *a, *b));
}

void dateaddFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  const Part part = partOf(textOf(argv[0]));
  if (part == Part::Invalid) return resultError(ctx, invalidPart(QStringLiteral("dateadd"), textOf(argv[0])));
  if (isNull(argv[1]) || isNull(argv[2])) return sqlite3_result_null(ctx);
  const auto dt = dateOf(argv[2]);
  if (!dt) return resultError(ctx, dateConversionFailed());
  // The count is an int: a fraction is cut off, anything beyond an int overflows.
  const double count = sqlite3_value_type(argv[1]) == SQLITE_INTEGER
                           ? double(sqlite3_value_int64(argv[1]))
                           : std::trunc(sqlite3_value_double(argv[1]));
  // A fraction is cut first, so 2.9 adds 2. The negated comparison also rejects NaN.
  if (!(count >= INT_MIN && count <= INT_MAX))
    return resultError(ctx, arithmeticOverflow(QStringLiteral("int")));
  const auto sum = addParts(part, qint64(count), *dt);
  if (!sum) return resultError(ctx, dateOverflow());
  resultText(ctx, StoredDateText(*sum));
}

template <bool Upper>
void caseFn(sqlite3_context *ctx, int, sqlite3_value **argv) {
  if (isNull(argv[0])) return sqlite3_result_null(ctx);
  resultText(ctx, Upper ? textOf(argv[0]).toUpper() : textOf(argv[0]).toLower());
}

struct Function {
  const char *name;
  int args;
  void (*fn)(sqlite3_context *, int, sqlite3_value **);
  // Functions are deterministic unless marked otherwise, which lets SQLite treat repeated calls
  // with the same arguments as one value.
  bool deterministic = true;
};

}  // namespace

// Registers each function on db. A name that takes several argument counts is registered once per
// count. The first failure returns SQLite's code at once, and the functions registered before it
// stay. Under the built-in names upper and lower, these replace SQLite's own functions on this
// connection with Qt's Unicode case mapping.
int RegisterTsqlFunctions(sqlite3 *db) {
  static const Function functions[] = {
      {"getdate", 0, getdateFn, false},
      {"len", 1, lenFn},
      {"charindex", 2, charindexFn},
      {"charindex", 3, charindexFn},
      {"convert", 2, convertFn},
      {"convert", 3, convertFn},
      {"tsql_add", 2, addFn},
      {"left", 2, sideFn<true>},
      {"right", 2, sideFn<false>},
      {"space", 1, spaceFn},
      {"replicate", 2, replicateFn},
      {"str", 1, strFn},
      {"str", 2, strFn},
      {"str", 3, strFn},
      {"year", 1, datePartFn<&QDate::year>},
      {"month", 1, datePartFn<&QDate::month>},
      {"day", 1, datePartFn<&QDate::day>},
      {"datediff", 3, datediffFn},
      {"dateadd", 3, dateaddFn},
      {"upper", 1, caseFn<true>},
      {"lower", 1, caseFn<false>},
  };
  for (const Function &f : functions) {
    const int flags = SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
    const int rc =
        sqlite3_create_function_v2(db, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace ado::embedded
