#include "regional_settings.h"

#include <atomic>
#include <optional>

namespace maker {
namespace {
std::optional<QLocale> &pinned() {
  static std::optional<QLocale> locale;
  return locale;
}
std::atomic<int> generation{0};  // changes whenever the settings do

QChar oneChar(const QString &s, QChar fallback) {
  return s.size() == 1 ? s[0] : fallback;
}
}  // namespace

QLocale RegionalLocale() {
  if (pinned()) return *pinned();
  // Asking Qt for the system locale looks it up again each time; amounts are read per row.
  static const QLocale system = QLocale::system();
  return system;
}
void SetRegionalLocale(const QLocale &locale) {
  pinned() = locale;
  ++generation;
}
void UseSystemLocale() {
  pinned().reset();
  ++generation;
}

RegionalMarks CurrentRegionalMarks() {
  thread_local int seen = -1;
  thread_local RegionalMarks marks;
  if (const int now = generation.load(); now != seen) {
    const QLocale locale = RegionalLocale();
    marks = {oneChar(locale.decimalPoint(), u'.'), oneChar(locale.groupSeparator(), u','),
             locale.decimalPoint(), locale.groupSeparator(),
             locale.decimalPoint() == QLatin1String(".") && locale.negativeSign() == QLatin1String("-") &&
                 locale.zeroDigit() == QLatin1String("0")};
    seen = now;
  }
  return marks;
}

}  // namespace maker
