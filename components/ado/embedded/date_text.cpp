#include "date_text.h"

#include <QRegularExpression>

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

}  // namespace

QString StoredDateText(const QDateTime &value) {
  return value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

std::optional<QDateTime> ParseStoredDate(const QString &text) {
  static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
  if (!re.match(text).hasMatch()) return std::nullopt;
  return ParseDateValue(text);
}

std::optional<QDateTime> ParseDayMonthYear(const QString &text) {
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
