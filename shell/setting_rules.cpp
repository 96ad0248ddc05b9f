/*
 * Turns the text of a setting into a boolean, a 16-bit number, an amount or a colour. The two
 * conversions with a range check throw the overflow run-time error ("Desbordamiento") rather than
 * truncate.
 */
#include "setting_rules.h"

#include <limits>

#include "utility.h"

namespace shell::rules {

namespace {
runtime::RuntimeError Overflow() {
  return runtime::RuntimeError(maker::kOverflow, QStringLiteral("Desbordamiento"));
}
}  // namespace

bool Si(const QString &value) {
  return value.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

bool NotNo(const QString &value) {
  return value.trimmed().compare(QStringLiteral("NO"), Qt::CaseInsensitive) != 0;
}

bool Set(const QString &value) {
  return !value.trimmed().isEmpty() && NotNo(value);
}

qint16 Number(const QString &value) {
  const int n = maker::TextToInteger(value);
  // The range is -32768 to 32767, so "40000" throws instead of wrapping to a negative value.
  if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max()) throw Overflow();
  return static_cast<qint16>(n);
}

runtime::Currency Amount(const QString &value) {
  return maker::TextToAmount(value);
}

qint32 Colour(const QString &value) {
  // The amount is rounded to no decimals before the scale is divided out, so "255.6" gives 256,
  // not 255.
  const std::int64_t whole = Amount(value).rounded(0).raw() / runtime::Currency::Scale;
  if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
    throw Overflow();
  return static_cast<qint32>(whole);
}

}  // namespace shell::rules
