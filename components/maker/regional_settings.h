#pragma once
#include <QLocale>

namespace maker {

// The operator's regional settings (decimal and thousands characters, fractional digits).
// They are the system's unless a locale was pinned, as tests do to get stable results.
QLocale RegionalLocale();
void SetRegionalLocale(const QLocale &locale);
void UseSystemLocale();

}  // namespace maker
