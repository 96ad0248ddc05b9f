/*
 * Checks money formatting against the regional locale and the configured decimal count, and checks
 * FechaServidor against the engine clock and the workstation clock. The table of amounts runs once
 * per locale, so one set of rows proves both separator styles. The fixture's tear-down puts the
 * system locale back, so later tests are not formatted with the last locale set here.
 */
#include "formatting.h"

#include "regional_settings.h"
#include "utility.h"
#include "shell_fixture.h"

namespace {

class Formatting : public ShellTest {
protected:
  // SetRegionalLocale changes a process-wide value that the base class's ResetAll does not touch.
  // It is restored here, before the shared reset runs.
  void TearDown() override {
    maker::UseSystemLocale();
    ShellTest::TearDown();
  }
};

// One row of the table: the amount as typed, the decimals argument, the thousands flag, and the
// text expected under each of the two locales.
struct MoneyCase {
  const char *valor;
  int decimales;
  bool miles;
  const char *enUS;
  const char *esAR;
};

TEST_F(Formatting, FmtMonedaFollowsTheRegionalSettings) {
  const MoneyCase cases[] = {
      {"1234.5", 2, false, "1234.50", "1234,50"},
      {"1234567.891", 2, true, "1,234,567.89", "1.234.567,89"},
      {"-1234.5", 1, true, "-1,234.5", "-1.234,5"},
      {"7", -2, false, "7", "7"},
      {"2.5", -2, false, "2", "2"},  // half to even
      {"3.5", -2, true, "4", "4"},
      {"0.5", 0, false, "0.50", "0,50"},  // the locale's two fractional digits
      {"", 2, false, "0.00", "0,00"},
      {"1.5", 6, false, "1.500000", "1,500000"},
      {"-0.004", 2, false, "0.00", "0,00"},  // no sign on what rounds to zero
      {"999.995", 2, true, "1,000.00", "1.000,00"},
      {"-1234567890.12345", 4, true, "-1,234,567,890.1234", "-1.234.567.890,1234"},
      {"123456", 2, true, "123,456.00", "123.456,00"},
      {"no es un número", -3, true, "no es un número", "no es un número"},
  };
  // The boolean chooses both whether the input's decimal point is rewritten and which expected
  // column is read.
  for (const auto &[locale, english] : {std::pair{QLocale(QLocale::English, QLocale::UnitedStates), true},
                                        std::pair{QLocale(QLocale::Spanish, QLocale::Argentina), false}}) {
    maker::SetRegionalLocale(locale);
    for (const MoneyCase &c : cases) {
      SCOPED_TRACE(locale.name().toStdString() + " " + c.valor + " " + std::to_string(c.decimales));
      QString valor = QString::fromUtf8(c.valor);
      // Example: "1234567.891" becomes "1234567,891", so the parser reads it under the
      // comma-decimal locale. Only the dot is changed.
      if (!english) valor.replace(QLatin1Char('.'), QLatin1Char(','));  // typed with the regional decimal
      const QString expected = QString::fromUtf8(english ? c.enUS : c.esAR);
      EXPECT_EQ(shell::FmtMoneda(valor, c.decimales, c.miles), expected);
      // An amount already read gives the same text.
      if (c.decimales != shell::kSinFormato) {
        EXPECT_EQ(shell::FmtMoneda(maker::TextToAmount(valor), c.decimales, c.miles), expected);
      }
    }
  }
}

TEST_F(Formatting, ConfiguredDecimalsOrTheRegionalOnes) {
  maker::SetRegionalLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  // A decimals argument of -1 takes gCantidadDecimales. With "3", 1.23456 rounds to 1.235.
  shell::CachedSettings().gCantidadDecimales = QStringLiteral("3");
  EXPECT_EQ(shell::FmtMoneda(QStringLiteral("1.23456"), -1, false), QStringLiteral("1.235"));
  // A blank setting falls back to the locale's two money digits, giving 1.23.
  shell::CachedSettings().gCantidadDecimales = QStringLiteral(" ");  // key missing
  EXPECT_EQ(shell::FmtMoneda(QStringLiteral("1.23456"), -1, false), QStringLiteral("1.23"));
  // A locale whose money has no fractional digits.
  maker::SetRegionalLocale(QLocale(QLocale::Japanese, QLocale::Japan));
  // The locale has zero money digits, so decimals 0 means zero digits here. Half to even turns
  // 1234.5 into "1,234".
  EXPECT_EQ(shell::DecimalesRegionales(), 0);
  EXPECT_EQ(shell::FmtMoneda(QStringLiteral("1234.5"), 0, true), QStringLiteral("1,234"));
}

TEST_F(Formatting, FechaServidorIsTheEngineClock) {
  // FechaServidor needs an open shared connection, so the demo database is built and started
  // first.
  MakeDemo();
  Start();
  ASSERT_TRUE(db::SharedConnection().gOpenFlag);
  // A one-second margin on each side allows for a clock tick between reads. The zero milliseconds
  // show that the engine's time comes in whole seconds.
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  const QDateTime fecha = shell::FechaServidor();
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);
  EXPECT_GE(fecha, before);
  EXPECT_LE(fecha, after);
  EXPECT_EQ(fecha.time().msec(), 0);
}

// Without Start the shared connection stays closed, so the value must come from the local clock.
TEST_F(Formatting, FechaServidorWithoutConnectionIsTheWorkstationClock) {
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  const QDateTime fecha = shell::FechaServidor();
  EXPECT_GE(fecha, before);
  EXPECT_LE(fecha, QDateTime::currentDateTime().addSecs(1));
}

}  // namespace
