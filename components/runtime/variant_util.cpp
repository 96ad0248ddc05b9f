#include "variant_util.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace runtime {
namespace {

// "dd/MM/yyyy" as QDate::toString writes it, without going through the format parser: every
// date of every listed row comes here. Years outside 1..9999 take Qt's own path.
bool writeDate(QDate d, char16_t *out) {
  const int year = d.year();
  if (year < 1 || year > 9999) return false;
  const auto two = [&](int at, int v) {
    out[at] = char16_t(u'0' + v / 10);
    out[at + 1] = char16_t(u'0' + v % 10);
  };
  two(0, d.day());
  out[2] = u'/';
  two(3, d.month());
  out[5] = u'/';
  two(6, year / 100);
  two(8, year % 100);
  return true;
}

QString dateText(QDate d) {
  char16_t text[10];
  if (!writeDate(d, text)) return d.toString(QStringLiteral("dd/MM/yyyy"));
  return QString(reinterpret_cast<const QChar *>(text), 10);
}

QString composeDateTimeText(const QDateTime &dt) {
  const QDate date = dt.date();
  const QTime time = dt.time();
  if (time == QTime(0, 0)) return dateText(date);
  char16_t text[19];
  if (!writeDate(date, text)) return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  const auto two = [&](int at, int v) {
    text[at] = char16_t(u'0' + v / 10);
    text[at + 1] = char16_t(u'0' + v % 10);
  };
  text[10] = u' ';
  two(11, time.hour());
  text[13] = u':';
  two(14, time.minute());
  text[16] = u':';
  two(17, time.second());
  return QString(reinterpret_cast<const QChar *>(text), 19);
}

QString dateTimeText(const QDateTime &dt) {
  thread_local RepeatedDateTimeText last;
  return last.of(dt, [&] { return composeDateTimeText(dt); });
}

// The shortest digits that read back as the same number, as Qt writes them, but never in the
// exponent form between 0.0001 and 1e15: Qt writes 200000 as "2e+05" where that is shorter, and
// an amount read from that text would be 2.
QString numberText(double d) {
  const double magnitude = std::fabs(d);
  const bool plain = magnitude >= 1e-4 && magnitude < 1e15;
  return QString::number(d, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

}  // namespace

QString TextOf(const QVariant &v) {
  if (IsEmpty(v) || IsNull(v)) return {};
  switch (v.typeId()) {
    case QMetaType::QString:
      return *static_cast<const QString *>(v.constData());
    case QMetaType::Double:
      return numberText(*static_cast<const double *>(v.constData()));
    case QMetaType::QDate:
      return dateText(v.toDate());
    case QMetaType::QDateTime:
      return dateTimeText(*static_cast<const QDateTime *>(v.constData()));
    default:
      return v.toString();
  }
}

}  // namespace runtime
