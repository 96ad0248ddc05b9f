#include "date_text.h"

#include <QRegularExpression>

#include "variant_util.h"

namespace ado::embedded {
namespace {

std::optional<QDateTime> makeDateTime(int year, int month, int day, int hour, int minute, int second,
                                      int ms) {
  const QDate date(year, month, day);
  const QTime time(hour, minute, second, ms);
  if (!date.isValid() || !time.isValid()) return std::nullopt;
  return QDateTime(date, time);
}

int capInt(const QRegularExpressionMatch &m, int group) {
  return m.captured(group).isEmpty() ? 0 : m.captured(group).toInt();
}

// Two or four ASCII digits at text[from...]; -1 otherwise.
int asciiNumber(QStringView text, qsizetype from, qsizetype count) {
  int value = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss" in ASCII digits, as the database stores them: read
// without a regular expression, since every date of every row comes this way. Anything else
// is left to the general parser (nullopt with `handled` false).
std::optional<QDateTime> storedFormat(QStringView text, bool &handled) {
  handled = false;
  if (text.size() != 10 && text.size() != 19) return std::nullopt;
  if (text[4] != u'-' || text[7] != u'-') return std::nullopt;
  const int year = asciiNumber(text, 0, 4), month = asciiNumber(text, 5, 2), day = asciiNumber(text, 8, 2);
  if (year < 0 || month < 0 || day < 0) return std::nullopt;
  int hour = 0, minute = 0, second = 0;
  if (text.size() == 19) {
    if (text[10] != u' ' || text[13] != u':' || text[16] != u':') return std::nullopt;
    hour = asciiNumber(text, 11, 2);
    minute = asciiNumber(text, 14, 2);
    second = asciiNumber(text, 17, 2);
    if (hour < 0 || minute < 0 || second < 0) return std::nullopt;
  }
  handled = true;
  return makeDateTime(year, month, day, hour, minute, second, 0);
}

}  // namespace

QString StoredDateText(const QDateTime &value) {
  // A save binds the same stamp for every document. The format has no time zone, so a valid
  // value's text is that of its date and time.
  const auto make = [&] { return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
  if (!value.isValid()) return make();
  thread_local runtime::RepeatedDateTimeText last;
  return last.of(value, make);
}

std::optional<QDateTime> ParseStoredDate(const QString &text) {
  if (text.size() == 19) {
    bool handled = false;
    if (auto date = storedFormat(text, handled); handled) return date;
  }
  static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
  if (!re.match(text).hasMatch()) return std::nullopt;
  return ParseDateValue(text);
}

std::optional<QDateTime> ParseDayMonthYear(const QString &text) {
  if (!text.contains(u'/')) return std::nullopt;
  static const QRegularExpression re(
      QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}|\\d{2})(?: (\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  int year = capInt(m, 3);
  // A two-digit year as SQL Server reads it (cut-off 2049): the logs write "dd/mm/yy hh:mm".
  if (m.captured(3).size() == 2) year += year < 50 ? 2000 : 1900;
  return makeDateTime(year, capInt(m, 2), capInt(m, 1), capInt(m, 4), capInt(m, 5), capInt(m, 6), 0);
}

std::optional<QDateTime> ParseDateValue(const QString &text) {
  static const QRegularExpression iso(QStringLiteral(
      "^(\\d{4})-(\\d{2})-(\\d{2})(?:[ T](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?$"));
  static const QRegularExpression compact(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})$"));
  bool handled = false;
  if (auto date = storedFormat(text, handled); handled) return date;
  const QString trimmed = text.trimmed();
  if (const auto m = iso.match(trimmed); m.hasMatch()) {
    const int ms = m.captured(7).isEmpty() ? 0 : m.captured(7).leftJustified(3, u'0').toInt();
    return makeDateTime(capInt(m, 1), capInt(m, 2), capInt(m, 3), capInt(m, 4), capInt(m, 5), capInt(m, 6),
                        ms);
  }
  if (const auto m = compact.match(trimmed); m.hasMatch())
    return makeDateTime(capInt(m, 1), capInt(m, 2), capInt(m, 3), 0, 0, 0, 0);
  return ParseDayMonthYear(trimmed);
}

}  // namespace ado::embedded
