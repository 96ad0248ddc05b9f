#include "regional_settings.h"

#include <optional>

namespace maker {
namespace {
std::optional<QLocale> &pinned() {
  static std::optional<QLocale> locale;
  return locale;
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
}
void UseSystemLocale() {
  pinned().reset();
}

}  // namespace maker
