/*
 * Checks Currency as a fixed-point value with four decimals, where raw() is the value times 10000.
 * It covers conversion from doubles and strict text with half-to-even rounding, rounding back to
 * text at a chosen number of decimals, and arithmetic that keeps four decimals. Tables of cases
 * print the input on failure.
 */
#include "currency.h"

#include <gtest/gtest.h>

#include "qt_gtest.h"

using runtime::Currency;

TEST(Currency, FromDoubleRoundsHalfToEvenAtFourDecimals) {
  struct Case {
    double in;
    qint64 raw;
  };
  // Ties go to the even digit: 0.00015 is 1.5 units and rounds to 2, while 0.00025 is 2.5 units
  // and also rounds to 2. The sum 0.1 + 0.2 is slightly above 0.3 but still comes out as exactly
  // 3000.
  const Case cases[] = {
      {1.0, 10000},
      {0.00005, 0},
      {0.00015, 2},
      {0.00025, 2},
      {2.50005, 25000},
      {2.50015, 25002},
      {-0.00015, -2},
      {1.23456, 12346},
      {1.23454, 12345},
      {-1.23456, -12346},
      {123456789.1234, 1234567891234},
      {0.1 + 0.2, 3000},
  };
  for (const Case &c : cases) EXPECT_EQ(Currency::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Currency, RoundAndTextUseHalfEven) {
  struct Case {
    const char *in;
    int decimals;
    const char *out;
  };
  // "1.005" at two decimals is a tie between 100 and 101 cents and goes to the even 1.00. A
  // negative value that rounds to zero, like "-0.004", prints "0.00" without a sign.
  const Case cases[] = {
      {"2.5", 0, "2"},           {"3.5", 0, "4"},       {"-2.5", 0, "-2"},
      {"1.005", 2, "1.00"},      {"1.015", 2, "1.02"},  {"1.0151", 2, "1.02"},
      {"12.3456", 4, "12.3456"}, {"-0.004", 2, "0.00"}, {"1234567.891", 3, "1234567.891"},
  };
  for (const Case &c : cases) {
    const auto v = Currency::fromText(c.in);
    ASSERT_TRUE(v.has_value()) << c.in;
    EXPECT_EQ(v->toText(c.decimals), c.out) << c.in << " @" << c.decimals;
  }
}

// Text with a comma, a doubled sign, a lone dot, or more than four decimals is refused rather than
// rounded.
TEST(Currency, TextParsingRejectsGarbageAndExcessDecimals) {
  for (const char *bad : {"", "abc", "1.23456", "1,5", "--1", "."})
    EXPECT_FALSE(Currency::fromText(bad).has_value()) << bad;
  EXPECT_EQ(Currency::fromText("-12.5")->raw(), -125000);
  EXPECT_EQ(Currency::fromText("+.25")->raw(), 2500);
}

TEST(Currency, ArithmeticKeepsFourDecimals) {
  const Currency a = *Currency::fromText("10.0001");
  const Currency b = *Currency::fromText("0.5");
  EXPECT_EQ((a + b).toText(), "10.5001");
  EXPECT_EQ((a - b).toText(), "9.5001");
  // 10.0001 * 0.5 = 5.00005 -> half to even -> 5.0000
  EXPECT_EQ((a * b).toText(), "5.0000");
  // 10.0003 * 0.5 is 5.00015, a tie, which rounds to the even 5.0002.
  EXPECT_EQ((*Currency::fromText("10.0003") * b).toText(), "5.0002");
  EXPECT_EQ((a * 3).toText(), "30.0003");
  EXPECT_LT(b, a);
}

TEST(Currency, PlainTextKeepsOnlyTheDecimalsNeeded) {
  struct Case {
    const char *in;
    const char *out;
  };
  // toPlainText drops trailing zeros and a bare decimal point, so "-0.0400" comes out as "-0.04"
  // and "100" keeps its zeros.
  const Case cases[] = {{"12.5", "12.5"}, {"7", "7"}, {"-0.0400", "-0.04"}, {"100", "100"}, {"0", "0"}};
  for (const Case &c : cases) EXPECT_EQ(Currency::fromText(c.in)->toPlainText(), c.out) << c.in;
}
