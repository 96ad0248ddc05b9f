#pragma once
#include <QLocale>

namespace maker {

// The operator's regional settings (decimal and thousands characters, fractional digits).
// They are the system's unless a locale was pinned, as tests do to get stable results.
QLocale RegionalLocale();
void SetRegionalLocale(const QLocale &locale);
void UseSystemLocale();

// The decimal and thousands characters of those settings, "." and "," where the locale gives none
// or several; worked out once per locale, since amounts are read per row.
struct RegionalMarks {
  QChar decimal;
  QChar group;
  QString decimalText;  // the locale's own, as amounts are written with them
  QString groupText;
  bool plainNumbers = true;  // "." for decimals, "-" and the ASCII digits: numbers need no locale
};
RegionalMarks CurrentRegionalMarks();

}  // namespace maker
