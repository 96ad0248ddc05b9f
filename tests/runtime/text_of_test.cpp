#include <gtest/gtest.h>

#include <QDateTime>
#include <cmath>
#include <limits>

#include "qt_gtest.h"
#include "variant_util.h"

using runtime::TextOf;

// The text of a date, a date and time and a number is written by hand for speed: it must stay
// what Qt writes.
TEST(TextOf, WritesDatesAndNumbersAsQtDoes) {
  const QDate dates[] = {QDate(2026, 12, 13), QDate(1, 1, 1),  QDate(999, 3, 4),    QDate(9999, 12, 31),
                         QDate(10000, 1, 1),  QDate(-5, 6, 7), QDate(1899, 12, 30), QDate()};
  for (const QDate &d : dates) {
    EXPECT_EQ(TextOf(d), d.toString(QStringLiteral("dd/MM/yyyy"))) << d.year();
    EXPECT_EQ(TextOf(QDateTime(d, QTime(0, 0))),
              QDateTime(d, QTime(0, 0)).toString(QStringLiteral("dd/MM/yyyy")))
        << d.year();
    const QDateTime withTime(d, QTime(7, 5, 9, 500));
    EXPECT_EQ(TextOf(withTime), withTime.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) << d.year();
  }
  EXPECT_EQ(TextOf(QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59))), QStringLiteral("02/01/2026 23:59:59"));
  EXPECT_EQ(TextOf(QDateTime(QDate(2026, 1, 2), QTime(0, 0, 0, 1))), QStringLiteral("02/01/2026 00:00:00"));

  const double numbers[] = {0.0,
                            -0.0,
                            1.0,
                            0.1 + 0.2,
                            123.45,
                            -7.5,
                            1e20,
                            1e-7,
                            12345678901234567.0,
                            1e300,
                            5e-324,
                            2.5e15,
                            100.0,
                            std::numeric_limits<double>::quiet_NaN(),
                            INFINITY,
                            -INFINITY};
  for (double n : numbers) EXPECT_EQ(TextOf(n), QVariant(n).toString()) << n;
  // Where Qt would take the exponent form for being shorter, the number is written in full: an
  // amount read back from "2e+05" is 2.
  const std::pair<double, const char *> plain[] = {
      {100000.0, "100000"}, {-200000.0, "-200000"}, {1e6, "1000000"},   {1e14, "100000000000000"},
      {0.0001, "0.0001"},   {-0.0001, "-0.0001"},   {120000.0, "120000"}, {1e15, "1e+15"},
      {1e-5, "1e-05"},      {0.00015, "0.00015"}};
  for (const auto &[n, text] : plain) EXPECT_EQ(TextOf(n), QLatin1String(text)) << n;
  EXPECT_EQ(TextOf(QStringLiteral("texto")), QStringLiteral("texto"));
  EXPECT_EQ(TextOf(runtime::Null()), QString());
  EXPECT_EQ(TextOf(QVariant()), QString());
  EXPECT_EQ(TextOf(qlonglong(42)), QStringLiteral("42"));
}
