#pragma once
// Dates in the embedded database are text in one fixed form, so that comparing the texts
// compares the dates: "yyyy-MM-dd HH:mm:ss" (a pure date has 00:00:00).
#include <QDateTime>
#include <QString>
#include <optional>

namespace ado::embedded {

QString StoredDateText(const QDateTime &value);
// Text exactly in the stored form, naming a real date and time.
std::optional<QDateTime> ParseStoredDate(const QString &text);

// "d/m/yyyy", "d/m/yyyy h:mm" or "d/m/yyyy h:mm:ss" naming a real date and time; a two-digit
// year is 20yy below 50 and 19yy from 50 on.
std::optional<QDateTime> ParseDayMonthYear(const QString &text);

// A date held in the database or handed to a date function: the stored form and its
// relatives ("yyyy-MM-dd", a "T" separator, fractions of a second), "yyyymmdd", or
// day/month/year as above.
std::optional<QDateTime> ParseDateValue(const QString &text);

}  // namespace ado::embedded
