/*
 * Formats amounts for display and finds the operational date. FmtMoneda turns a decimal code into
 * a digit count through DecimalesPedidos, which may consult the cached CantidadDecimales setting
 * or the regional currency format. TextoImporte then writes the rounded amount digit by digit with
 * the regional decimal and grouping marks. FechaServidor asks the shared connection for the server
 * clock, then falls back on the FECHAOPERHASTA setting or the workstation clock.
 */
#include "formatting.h"

#include "ado_constants.h"
#include "config_store.h"
#include "db_dll.h"
#include "recordset.h"
#include "regional_settings.h"
#include "setting_rules.h"
#include "settings.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"

namespace shell {

namespace {

// A date of a setting ("dd/mm/yyyy" as the program writes them, or ISO).
QDate DateOf(const QString &text) {
  const QString t = text.trimmed();
  // Day and month may have one or two digits. The first format that parses wins, and text matching
  // neither gives an invalid date.
  for (const char *format : {"d/M/yyyy", "yyyy-MM-dd"}) {
    const QDate date = QDate::fromString(t, QString::fromLatin1(format));
    if (date.isValid()) return date;
  }
  return {};
}

QDateTime DateTimeOf(const QVariant &value) {
  // Typed values are taken as they are. Only text goes through the formats, tried in order, and
  // text that matches none gives an invalid QDateTime.
  if (value.typeId() == QMetaType::QDateTime) return value.toDateTime();
  if (value.typeId() == QMetaType::QDate) return value.toDate().startOfDay();
  const QString text = runtime::TextOf(value).trimmed();
  for (const char *format :
       {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "dd/MM/yyyy HH:mm:ss"}) {
    const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
    if (dt.isValid()) return dt;
  }
  return {};
}

// The decimals FmtMoneda's code asks for.
int DecimalesPedidos(int decimales) {
  int d = decimales;
  // Traced: -1 with CantidadDecimales "0" gives 0, which the next line turns into the regional
  // count. -2 becomes 0 after both lookups. -3 never arrives here, because both FmtMoneda
  // overloads return first.
  if (d == kDecimalesConfig) d = rules::Number(CachedSettings().gCantidadDecimales);
  if (d == 0) d = DecimalesRegionales();
  if (d == kSinDecimales) d = 0;
  // Any other negative code, or a negative configured value, is rejected as an invalid procedure
  // call.
  if (d < 0)
    throw runtime::RuntimeError(runtime::err::InvalidProcedureCall, QStringLiteral("Argumento no válido."));
  return d;
}

// Written straight from the amount's digits: every listed row's amount comes here.
QString TextoImporte(runtime::Currency importe, int decimales, bool conSeparadorMiles) {
  const maker::RegionalMarks marks = maker::CurrentRegionalMarks();
  // Currency holds four decimals: more are zeros.
  const int kept = std::min(decimales, 4);
  const std::int64_t raw = importe.rounded(kept).raw();
  const bool negative = raw < 0;
  // The negation is done in unsigned arithmetic, so the most negative raw value still has a
  // magnitude.
  const std::uint64_t magnitude = negative ? 0 - std::uint64_t(raw) : std::uint64_t(raw);

  char buffer[24];
  char *const end = buffer + sizeof buffer;
  // WriteDigits fills the buffer backwards from end with the whole part's digits and returns a
  // pointer to the first one.
  const char *digit = runtime::WriteDigits(magnitude / runtime::Currency::Scale, end);
  const qsizetype count = end - digit;

  QString text;
  text.reserve(count + count / 3 * std::max<qsizetype>(1, marks.groupText.size()) + decimales + 4);
  if (negative) text.append(QLatin1Char('-'));
  for (qsizetype left = count; left > 0; --left) {
    text.append(QLatin1Char(*digit++));
    // left counts the digits still to write, including this one, and a mark follows when a
    // multiple of three remain. 1234567 gives 1.234.567 with "." as the group mark.
    if (conSeparadorMiles && left > 1 && (left - 1) % 3 == 0) text.append(marks.groupText);
  }
  text.append(marks.decimalText);
  const std::uint64_t fraction = magnitude % runtime::Currency::Scale;
  // unit walks 1000, 100, 10, 1 over the four stored places. 1234567.891 with 2 decimals rounds to
  // fraction 8900 and writes "89". Places past the fourth are written as 0.
  for (int i = 0, unit = 1000; i < decimales; ++i, unit /= 10)
    text.append(QChar(i < kept ? char16_t(u'0' + fraction / unit % 10) : u'0'));
  if (decimales == 0 && (text.endsWith(QLatin1Char('.')) || text.endsWith(QLatin1Char(',')))) text.chop(1);
  return text;
}

}  // namespace

int DecimalesRegionales() {
  // QLocale names no fractional digits for plain numbers; the locale's own money format shows
  // how many it uses (two for most, none for the yen).
  const QLocale locale = maker::RegionalLocale();
  // A sample such as "1,50 €" has two digits after the locale's decimal point, giving 2. A sample
  // with no decimal point gives 0.
  const QString sample = locale.toCurrencyString(1.5);
  const qsizetype point = sample.indexOf(locale.decimalPoint());
  if (point < 0) return 0;
  int digits = 0;
  for (qsizetype i = point + locale.decimalPoint().size(); i < sample.size() && sample.at(i).isDigit(); ++i)
    ++digits;
  return digits;
}

QString FmtMoneda(const QString &valor, int decimales, bool conSeparadorMiles) {
  if (decimales == kSinFormato) return valor;
  const int d = DecimalesPedidos(decimales);
  return TextoImporte(maker::TextToAmount(valor), d, conSeparadorMiles);
}

QString FmtMoneda(runtime::Currency importe, int decimales, bool conSeparadorMiles) {
  if (decimales == kSinFormato) return importe.toPlainText();
  return TextoImporte(importe, DecimalesPedidos(decimales), conSeparadorMiles);
}

QString FormatoFechaHora() {
  return QStringLiteral("dd/mm/yy hh:mm");
}
QString FormatoFecha() {
  return QStringLiteral("dd/mm/yy");
}
QString FormatoHora() {
  return QStringLiteral("hh:mm");
}

QDateTime FechaServidor() {
  db::DB_Dll &cnn = db::SharedConnection();
  db::RecordsetPtr rs;
  QDateTime result;
  const std::vector<runtime::Step> steps = {
      [&] {
        // Without an open connection no query is tried, and result stays invalid, which leads to
        // the fallbacks below.
        if (!cnn.gOpenFlag) throw runtime::ExitRoutine{};
        QString sql = QStringLiteral("select  getDate() as fecha");
        cnn.AbrirRecordset(sql, rs);
      },
      [&] {
        if (rs && rs->State() != ado::adStateClosed && !rs->Eof()) {
          const QDateTime server = DateTimeOf(rs->Fields().Item(QStringLiteral("fecha")).Value());
          // To the second, as the text it is read back from.
          const QTime t = server.time();
          if (server.isValid()) result = QDateTime(server.date(), QTime(t.hour(), t.minute(), t.second()));
        }
      },
      [&] {
        if (rs) cnn.CierraRecordset(rs);
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
  if (result.isValid()) return result;

  // This is reached only when the server gave no valid time. It returns FECHAOPERHASTA at midnight
  // when UTILIZARFECHADIA is set and the date parses; otherwise it returns the workstation clock.
  if (CachedSettings().gUtilizarFechaDia) {
    QDate dia;
    runtime::RunSteps({[&] { dia = DateOf(Cfg(QStringLiteral("FECHAOPERHASTA"))); }}, runtime::SkipSilently);
    if (dia.isValid()) return dia.startOfDay();
  }
  return QDateTime::currentDateTime();
}

}  // namespace shell
