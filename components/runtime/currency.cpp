/*
 * Currency arithmetic on the raw count of ten-thousandths. fromText builds the raw value from its
 * digits exactly. fromDouble, rounded and the product of two amounts round half to even, the last
 * two through divideHalfEven on 128-bit values. toText rounds first and writes digits from the
 * right, and toPlainText trims that text.
 */
#include "currency.h"

#include <algorithm>
#include <cmath>

namespace runtime {
namespace {

// Divides by a power of ten, rounding the quotient half to even.
std::int64_t divideHalfEven(__int128 value, __int128 divisor) {
  __int128 q = value / divisor;
  __int128 r = value % divisor;
  if (r < 0) r = -r;
  const __int128 twice = r * 2;
  // Moves away from zero when more than half remains, or exactly half with an odd quotient: 35/10
  // gives q=3 with twice equal to the divisor, so 4; 25/10 stays 2; -25/10 stays -2.
  if (twice > divisor || (twice == divisor && (q % 2 != 0))) q += value < 0 ? -1 : 1;
  return static_cast<std::int64_t>(q);
}

}  // namespace

Currency Currency::fromDouble(double value) {
  const double scaled = value * Scale;
  const double lower = std::floor(scaled);
  const double diff = scaled - lower;
  // A decimal tie like 2.50005 does not survive binary floating point exactly:
  // treat anything within a hair of .5 as the tie it was written as.
  if (std::fabs(diff - 0.5) < 1e-7) {
    const auto l = static_cast<std::int64_t>(lower);
    // A tie goes to the even neighbour: 2.50005 scales to about 25000.5, lower 25000 is even, so
    // raw 25000.
    return Currency(l % 2 == 0 ? l : l + 1);
  }
  return Currency(static_cast<std::int64_t>(std::llround(scaled)));
}

std::optional<Currency> Currency::fromText(const QString &text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  int pos = 0;
  bool negative = false;
  if (t[0] == '-' || t[0] == '+') {
    negative = t[0] == '-';
    pos = 1;
  }
  std::int64_t whole = 0, frac = 0;
  int fracDigits = 0;
  bool seenPoint = false, seenDigit = false;
  for (; pos < t.size(); ++pos) {
    const QChar c = t[pos];
    if (c == '.' && !seenPoint) {
      seenPoint = true;
      continue;
    }
    if (!c.isDigit()) return std::nullopt;
    seenDigit = true;
    if (seenPoint) {
      if (++fracDigits > 4) return std::nullopt;
      frac = frac * 10 + c.digitValue();
    } else {
      whole = whole * 10 + c.digitValue();
    }
  }
  if (!seenDigit) return std::nullopt;
  // Pads the fraction to four digits: "1.5" gives frac 5, then 5000, so raw 15000.
  for (int i = fracDigits; i < 4; ++i) frac *= 10;
  const std::int64_t raw = whole * Scale + frac;
  return Currency(negative ? -raw : raw);
}

Currency Currency::rounded(int decimals) const {
  if (decimals >= 4) return *this;
  if (decimals < 0) decimals = 0;
  __int128 unit = 1;
  // unit is ten to the power of the dropped digits: rounded(2) on raw 12345 uses unit 100,
  // divideHalfEven gives 123, and times 100 that is 12300.
  for (int i = decimals; i < 4; ++i) unit *= 10;
  return Currency(divideHalfEven(raw_, unit) * static_cast<std::int64_t>(unit));
}

Currency Currency::operator*(Currency o) const {
  // Two raw values multiply to a count of 10^-8 units; dividing by Scale brings the count back to
  // ten-thousandths.
  return Currency(divideHalfEven(static_cast<__int128>(raw_) * o.raw_, Scale));
}

QString Currency::toText(int decimals) const {
  decimals = std::clamp(decimals, 0, 4);
  const std::int64_t v = rounded(decimals).raw_;
  const bool negative = v < 0;
  const std::uint64_t magnitude = negative ? 0 - std::uint64_t(v) : std::uint64_t(v);
  // Written from the right into a buffer: amounts are written per row of a list.
  char buffer[32];
  char *const end = buffer + sizeof buffer;
  char *p = end;
  if (decimals > 0) {
    std::uint64_t frac = magnitude % Scale;
    // Drops the digits the rounding already zeroed: for two decimals, frac 1200 becomes 12,
    // written as "12".
    for (int i = decimals; i < 4; ++i) frac /= 10;
    for (int i = 0; i < decimals; ++i, frac /= 10) *--p = char('0' + frac % 10);
    *--p = '.';
  }
  p = WriteDigits(magnitude / Scale, p);
  if (negative) *--p = '-';
  return QString::fromLatin1(p, end - p);
}

QString Currency::toPlainText() const {
  // Trailing zeros go first, then a bare point: "12.5000" becomes "12.5" and "7.0000" becomes "7".
  QString text = toText(4);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

}  // namespace runtime
