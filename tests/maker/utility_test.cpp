/*
 * Tests the maker's text and value helpers: reading amounts and integers from text under a pinned
 * locale, padding and trimming codes, replacing text and counting words, path separators, the
 * reversible text encoding, empty-text field values and control queries. Amounts are
 * runtime::Currency values compared through raw(), which counts ten-thousandths. A randomized test
 * checks that converting a value directly agrees with converting its displayed text.
 */
#include "utility.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <cmath>
#include <optional>
#include <random>

#include "maker_test_support.h"
#include "qt_gtest.h"
#include "variant_util.h"

using maker::TextToAmount;
using runtime::Currency;

namespace {

// Raw(125000) is 12.5.
Currency Raw(std::int64_t tenThousandths) {
  return Currency::fromRaw(tenThousandths);
}

struct AmountCase {
  const char *locale;
  QString text;
  Currency expected;
};

}  // namespace

TEST(TextToAmount, ReadsTheLeadingNumberWithEitherDecimalCharacter) {
  // Only the leading number is read, and the text after it is ignored. In es_AR a lone point reads
  // as the decimal point, while in en_US a lone comma reads as grouping. Four decimals are kept:
  // 1,23456 rounds up to 1.2346 (raw 12346), and 0,00025 is exactly half of 2.5 ten-thousandths,
  // so it goes to the even 2. The last two rows are the exact ends of the int64 range.
  const AmountCase cases[] = {
      {"es_AR", "", Raw(0)},
      {"es_AR", "   ", Raw(0)},
      {"es_AR", "7", Raw(70000)},
      {"es_AR", "12,5", Raw(125000)},
      {"es_AR", "12.5", Raw(125000)},
      {"es_AR", "1.234,56", Raw(12345600)},
      {"es_AR", "1.234", Raw(12340)},  // without the regional decimal, "." is the decimal point
      {"es_AR", "  -3,25 kg", Raw(-32500)},
      {"es_AR", "+5", Raw(50000)},
      {"es_AR", "12abc", Raw(120000)},
      {"es_AR", "abc", Raw(0)},
      {"es_AR", "-", Raw(0)},
      {"es_AR", ",5", Raw(5000)},
      {"es_AR", "1,23456", Raw(12346)},
      {"es_AR", "0,00005", Raw(0)},  // half to even
      {"es_AR", "0,00015", Raw(2)},
      {"es_AR", "0,000051", Raw(1)},
      {"es_AR", "0,0000500001", Raw(1)},
      {"es_AR", "0,00025", Raw(2)},
      {"es_AR", "0000000000000000012,5", Raw(125000)},  // leading zeros do not count as digits
      {"en_US", "12.5", Raw(125000)},
      {"en_US", "1,234.56", Raw(12345600)},
      {"en_US", "1,234", Raw(12340000)},
      {"en_US", "-0.5", Raw(-5000)},
      {"en_US", "1433", Raw(14330000)},
      {"en_US", "922337203685477.5807", Raw(std::numeric_limits<std::int64_t>::max())},
      {"en_US", "-922337203685477.5808", Raw(std::numeric_limits<std::int64_t>::min())},
  };
  for (const AmountCase &c : cases) {
    // The locale is restored when each iteration ends.
    PinnedLocale locale(c.locale);
    EXPECT_EQ(TextToAmount(c.text).raw(), c.expected.raw()) << c.locale << " " << c.text.toStdString();
  }
}

TEST(TextToAmount, NumbersBeyondTheCurrencyRangeRaiseOverflow) {
  PinnedLocale locale("en_US");
  // One ten-thousandth past either end of the range, and a sixteen-digit number, must each raise
  // kOverflow.
  for (const QString text : {"922337203685477.5808", "9999999999999999", "-922337203685477.5809"}) {
    try {
      TextToAmount(text);
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const runtime::RuntimeError &e) {
      EXPECT_EQ(e.number, maker::kOverflow);
    }
  }
}

// A field's amount is its text's amount; numbers skip the text, so both ways must agree on
// every value, round hundreds of thousands included (Qt alone would write 200000 as "2e+05").
TEST(ValueToAmount, IsTheAmountOfTheValuesTextAndSoIsTheWholeNumber) {
  PinnedLocale locale("es_AR");
  // 200000 times 10000 gives raw 2000000000. Minus one ten-thousandth is raw -1.
  EXPECT_EQ(maker::ValueToAmount(200000.0).raw(), 2000000000);
  EXPECT_EQ(maker::ValueToAmount(-0.0001).raw(), -1);

  // The fixed values cover zeros and signed zero, values just around one ten-thousandth, NaN and
  // infinities, text, both kinds of null, and long longs at and beyond the ends of the Currency
  // range.
  QList<QVariant> values = {0.0,       -0.0,       1e-4,       -1e-4,       0.99999e-4,  1e11,
                            99999999999.9999,      1e11 - 0.5, 1e15,        1e20,        0.1 + 0.2,
                            1.23456,   0.00005,    0.00015,    2.5e-5,      NAN,         INFINITY,
                            -INFINITY, QString(" 12,5"), QStringLiteral("x"), runtime::Null(), QVariant(),
                            qlonglong(7),          qlonglong(-922337203685477), qlonglong(922337203685477),
                            qlonglong(922337203685478), qlonglong(-4000000000000000000), -12};
  // A fixed seed makes a failing value come back on every run.
  std::mt19937_64 random(20261213);
  for (int i = 0; i < 200000; ++i) {
    // A whole number in the range from -1e15 up to, but not including, 1e15.
    const std::int64_t whole = std::int64_t(random() % 2000000000000000ULL) - 1000000000000000LL;
    const int scale[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    const double magnitude = std::pow(10.0, int(random() % 16) - 5);
    switch (i % 3) {
      case 0:  // amounts as a money or decimal column holds them
        // The remainder below 1e12 times the scale, divided by a scale of at most 10000, gives no
        // more than four decimals; with a scale of 100, for example, the value has two decimals.
        values.append(double(whole % std::int64_t(1e12 * scale[i % 5])) / scale[i % 5]);
        break;
      case 1:  // more decimals than an amount keeps
        // Dividing by up to 1e12 and then scaling by 1e-5 to 1e10 gives values with more decimals
        // than four.
        values.append(double(whole) / scale[i % 7] / 1e6 * magnitude);
        break;
      default:  // any double near a power of ten
        // The double just above or just below a power of ten, with a random sign.
        values.append(std::nextafter(magnitude, (random() & 1) ? 0.0 : 1e300) * ((random() & 1) ? 1 : -1));
    }
  }
  for (const QVariant &v : values) {
    SCOPED_TRACE(runtime::TextOf(v).toStdString());
    // The text a field would display for the value.
    const QString text = runtime::TextOf(maker::FieldValue(v));
    // A RuntimeError becomes nullopt, so a throw on one side must be matched by a throw on the
    // other.
    const auto outcome = [](auto read) -> std::optional<std::int64_t> {
      try {
        return read();
      } catch (const runtime::RuntimeError &) {
        return std::nullopt;
      }
    };
    // The first disagreement stops the test, and SCOPED_TRACE names the value that caused it.
    ASSERT_EQ(outcome([&] { return maker::ValueToAmount(v).raw(); }),
              outcome([&] { return TextToAmount(text).raw(); }));
    ASSERT_EQ(outcome([&] { return maker::ValueToInteger(v); }),
              outcome([&] { return maker::TextToInteger(text); }));
  }
}

TEST(TextToInteger, RoundsHalfToEvenAndChecksTheRange) {
  PinnedLocale locale("es_AR");
  // Halves round to even: 2,5 gives 2 and 3,5 gives 4. Otherwise the nearest integer is taken, so
  // -7,6 gives -8. 2147483647 is the largest int, and 3000000000 is past it and throws.
  const std::pair<QString, int> cases[] = {{"42", 42}, {"2,5", 2}, {"3,5", 4},   {"-7,6", -8},
                                           {"x", 0},   {"", 0},    {" 12 ", 12}, {"2147483647", 2147483647}};
  for (const auto &[text, expected] : cases)
    EXPECT_EQ(maker::TextToInteger(text), expected) << text.toStdString();
  EXPECT_THROW(maker::TextToInteger("3000000000"), runtime::RuntimeError);
}

TEST(FillToWidth, GivesTheStoredFormOfCodes) {
  struct Case {
    QString code;
    std::optional<int> width;
    QString expected;
  };
  // The code is trimmed and then right-aligned to the width with blanks: AB at width 25 gains 23
  // blanks. Blank input stays empty, longer codes are kept whole, and a missing, zero or negative
  // width only trims.
  const Case cases[] = {
      {"1", 4, "   1"},    {" 12 ", 4, "  12"},
      {"", 4, ""},         {"   ", 4, ""},
      {"1234", 4, "1234"}, {"12345", 4, "12345"},
      {" 7 ", {}, "7"},    {"7", 0, "7"},
      {"7", -3, "7"},      {"AB", 25, QString(23, ' ') + "AB"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(maker::FillToWidth(c.code, c.width), c.expected) << c.code.toStdString();
}

TEST(PadToWidth, AddsLeadingBlanksWithoutTrimming) {
  // Blanks already present are kept: " a" at width 4 gains two more blanks.
  const std::tuple<QString, int, QString> cases[] = {
      {"1234,50", 12, "     1234,50"},
      {"0", 12, "           0"},
      {" a", 4, "   a"},
      {"longer than width", 5, "longer than width"},
      {"x", 0, "x"},
  };
  for (const auto &[text, width, expected] : cases) EXPECT_EQ(maker::PadToWidth(text, width), expected);
}

TEST(TextOperations, CutRemoveReplaceAndCount) {
  // The first n characters are kept, and a zero or negative length gives empty text.
  EXPECT_EQ(maker::CutToLength("abcdef", 3), "abc");
  EXPECT_EQ(maker::CutToLength("ab", 250), "ab");
  EXPECT_EQ(maker::CutToLength("abc", 0), "");
  EXPECT_EQ(maker::CutToLength("abc", -1), "");

  EXPECT_EQ(maker::RemoveCharacters("pa=ss=", "="), "pass");
  EXPECT_EQ(maker::RemoveCharacters("SRV|X", "|"), "SRVX");
  // Every character passed is removed, including NUL and character 255.
  EXPECT_EQ(maker::RemoveCharacters(QChar(0) + QString("TABLA") + QChar(255), QString(QChar(0)),
                                    QString(QChar(255))),
            "TABLA");
  EXPECT_EQ(maker::RemoveCharacters("a-b_c.d", "-", "_", "."), "abcd");
  // An empty set of characters to remove changes nothing.
  EXPECT_EQ(maker::RemoveCharacters("abc", ""), "abc");

  EXPECT_EQ(maker::ReplaceAll("|DESCRIPCION|IDARTICULO|", "|", ","), ",DESCRIPCION,IDARTICULO,");
  EXPECT_EQ(maker::ReplaceAll("AB*C*", "*", "%"), "AB%C%");
  EXPECT_EQ(maker::ReplaceAll("1,5", ",", "."), "1.5");
  // ReplaceAll matches case: the capital A is left alone.
  EXPECT_EQ(maker::ReplaceAll("aA", "a", "x"), "xA");
  // An empty search text changes nothing.
  EXPECT_EQ(maker::ReplaceAll("abc", "", "x"), "abc");
  // ReplaceText matches ignoring case and inserts the replacement as given.
  EXPECT_EQ(maker::ReplaceText("select * from v_ma_articulos", "V_MA_ARTICULOS", "VT_MA_ARTICULOS"),
            "select * from VT_MA_ARTICULOS");

  const std::pair<QString, int> words[] = {
      {"", 0}, {"   ", 0}, {"LEN", 1}, {"  select  top 5 ", 3}, {"a\tb\r\nc", 3}};
  for (const auto &[text, count] : words) EXPECT_EQ(maker::WordCount(text), count) << text.toStdString();
}

TEST(PathWithSeparator, EndsInOneSeparator) {
  const std::pair<QString, QString> cases[] = {
      {"/opt/zdlv", "/opt/zdlv/"}, {"/opt/zdlv/", "/opt/zdlv/"}, {"datos\\", "datos/"}, {"", ""}};
  for (const auto &[in, out] : cases) EXPECT_EQ(maker::PathWithSeparator(in), out);
}

TEST(EncodeText, RoundTripsAndHidesTheText) {
  for (const QString text : {"Quorvel", "mirlosa", "", "contraseña", "a=b|c;d, e"}) {
    const QString encoded = maker::EncodeText(text);
    EXPECT_EQ(maker::DecodeText(encoded), text);
    // Decoding ignores the letter case of the hex digits.
    EXPECT_EQ(maker::DecodeText(encoded.toLower()), text);
    // Fit for a comma-separated, single-line, single-byte file.
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]*$").match(encoded).hasMatch()) << encoded.toStdString();
    // Only non-empty text must come out changed.
    if (!text.isEmpty()) {
      EXPECT_NE(encoded, text);
    }
  }
}

TEST(DecodeText, LeavesTextItDidNotWriteUnchanged) {
  // These texts are expected back unchanged, including the hex-looking CAFE.
  for (const QString text : {"plain text", "ABC", "CAFE", "GG", "Quorvel"})
    EXPECT_EQ(maker::DecodeText(text), text) << text.toStdString();
}

TEST(FieldValue, NullAndEmptyReadAsEmptyText) {
  // Null and an invalid variant both become an empty QString; any other value is returned as it
  // is.
  EXPECT_EQ(maker::FieldValue(runtime::Null()), QVariant(QString()));
  EXPECT_EQ(maker::FieldValue(QVariant()), QVariant(QString()));
  EXPECT_EQ(maker::FieldValue(QVariant(5)), QVariant(5));
  EXPECT_EQ(maker::FieldValue(QVariant("x")), QVariant("x"));

  // FieldValue also takes any object with a Value() method and applies the same null rule to it.
  struct Field {
    QVariant v;
    QVariant Value() const { return v; }
  };
  EXPECT_EQ(maker::FieldValue(Field{runtime::Null()}).toString(), "");
  EXPECT_EQ(maker::FieldValue(Field{12.5}), QVariant(12.5));
}

TEST(ControlQueries, ArrayMembershipAndIsOneOf) {
  QObject member, single;
  // Having an index property is what makes a control an array member, and null is never one.
  member.setProperty("index", 3);
  EXPECT_TRUE(maker::IsControlArrayMember(&member));
  EXPECT_FALSE(maker::IsControlArrayMember(&single));
  EXPECT_FALSE(maker::IsControlArrayMember(nullptr));

  // Names are compared ignoring case, and an empty list matches nothing.
  EXPECT_TRUE(maker::IsOneOf("textbox", {"TextBox", "CheckBox"}));
  EXPECT_FALSE(maker::IsOneOf("Label", {"TextBox", "CheckBox"}));
  EXPECT_FALSE(maker::IsOneOf("", {}));
}
