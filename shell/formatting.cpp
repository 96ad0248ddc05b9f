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

// Digits of the whole part, grouped by three with the separator when one is given.
QString WholeDigits(QString digits, const QString &separator) {
  if (separator.isEmpty()) return digits;
  for (qsizetype i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, separator);
  return digits;
}

// A date of a setting ("dd/mm/yyyy" as the program writes them, or ISO).
QDate DateOf(const QString &text) {
  const QString t = text.trimmed();
  for (const char *format : {"d/M/yyyy", "yyyy-MM-dd"}) {
    const QDate date = QDate::fromString(t, QString::fromLatin1(format));
    if (date.isValid()) return date;
  }
  return {};
}

QDateTime DateTimeOf(const QVariant &value) {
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

}  // namespace

int DecimalesRegionales() {
  // QLocale names no fractional digits for plain numbers; the locale's own money format shows
  // how many it uses (two for most, none for the yen).
  const QLocale locale = maker::RegionalLocale();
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
  int d = decimales;
  if (d == kDecimalesConfig) d = rules::Number(CachedSettings().gCantidadDecimales);
  if (d == 0) d = DecimalesRegionales();
  if (d == kSinDecimales) d = 0;
  if (d < 0)
    throw runtime::RuntimeError(runtime::err::InvalidProcedureCall, QStringLiteral("Argumento no válido."));

  const QLocale locale = maker::RegionalLocale();
  // Currency holds four decimals: more are zeros.
  const runtime::Currency amount = maker::TextToAmount(valor).rounded(std::min(d, 4));
  QString text = amount.toText(std::min(d, 4));  // "-1234.5600"
  const bool negative = text.startsWith(QLatin1Char('-'));
  if (negative) text.remove(0, 1);
  const qsizetype point = text.indexOf(QLatin1Char('.'));
  const QString whole = point < 0 ? text : text.left(point);
  QString fraction = point < 0 ? QString() : text.mid(point + 1);
  fraction = fraction.leftJustified(d, QLatin1Char('0'));

  QString result = WholeDigits(whole, conSeparadorMiles ? locale.groupSeparator() : QString()) +
                   locale.decimalPoint() + fraction;
  if (negative) result.prepend(QLatin1Char('-'));
  if (d == 0 && (result.endsWith(QLatin1Char('.')) || result.endsWith(QLatin1Char(',')))) result.chop(1);
  return result;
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

  if (CachedSettings().gUtilizarFechaDia) {
    QDate dia;
    runtime::RunSteps({[&] { dia = DateOf(Cfg(QStringLiteral("FECHAOPERHASTA"))); }}, runtime::SkipSilently);
    if (dia.isValid()) return dia.startOfDay();
  }
  return QDateTime::currentDateTime();
}

}  // namespace shell
