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
  return pinned() ? *pinned() : QLocale::system();
}
void SetRegionalLocale(const QLocale &locale) {
  pinned() = locale;
}
void UseSystemLocale() {
  pinned().reset();
}

}  // namespace maker
