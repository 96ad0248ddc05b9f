#pragma once
#include <QString>
#include <cstdint>
#include <optional>

namespace runtime {

// VB Currency: a 64-bit integer count of ten-thousandths. Conversions from floating
// point and rounding to fewer decimals round half to even, as VB does.
class Currency {
public:
  static constexpr std::int64_t Scale = 10000;

  constexpr Currency() = default;
  static constexpr Currency fromRaw(std::int64_t raw) { return Currency(raw); }
  static Currency fromDouble(double value);
  // Exact decimal text with "." as decimal point and an optional sign; nullopt when it is not a number
  // or has more than four decimals.
  static std::optional<Currency> fromText(const QString &text);

  std::int64_t raw() const { return raw_; }
  double toDouble() const { return double(raw_) / Scale; }
  // Plain text with "." and exactly `decimals` (0..4) digits, rounded half to even.
  QString toText(int decimals = 4) const;
  // Plain text with "." and only the decimals needed ("12.5", "7").
  QString toPlainText() const;

  // Round half to even to 0..4 decimals (VB Round).
  Currency rounded(int decimals) const;

  Currency operator+(Currency o) const { return Currency(raw_ + o.raw_); }
  Currency operator-(Currency o) const { return Currency(raw_ - o.raw_); }
  Currency operator-() const { return Currency(-raw_); }
  Currency operator*(Currency o) const;  // rounded half to even to four decimals
  Currency operator*(std::int64_t n) const { return Currency(raw_ * n); }
  Currency &operator+=(Currency o) {
    raw_ += o.raw_;
    return *this;
  }
  Currency &operator-=(Currency o) {
    raw_ -= o.raw_;
    return *this;
  }
  auto operator<=>(const Currency &) const = default;

private:
  constexpr explicit Currency(std::int64_t raw) : raw_(raw) {}
  std::int64_t raw_ = 0;
};

// The decimal digits of `value` written just before `end`; returns where they begin. Amounts and
// figures are written this way per listed row, without the locale machinery of QString::number.
template <typename Char>
Char *WriteDigits(std::uint64_t value, Char *end) {
  Char *p = end;
  do {
    *--p = Char('0' + value % 10);
    value /= 10;
  } while (value != 0);
  return p;
}

}  // namespace runtime
