/*
 * Reads the leading number of a value without the machine's locale, scanning characters by hand
 * for blanks, sign, digits and one "." and then normalising the text; LeadingNumber takes numeric
 * variants as they are and sends every other value through LeadingNumberText.
 */
#include "leading_number.h"

#include "variant_util.h"

namespace db {
namespace {

bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

}  // namespace

QString LeadingNumberText(const QString &text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i] == u' ') ++i;
  bool negative = false;
  // A sign is consumed only at the number's start, after the blanks.
  if (i < n && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';

  qsizetype begin = i;
  while (i < n && isDigit(text[i])) ++i;
  QString whole = text.mid(begin, i - begin);
  QString fraction;
  if (i < n && text[i] == u'.') {
    begin = ++i;
    while (i < n && isDigit(text[i])) ++i;
    fraction = text.mid(begin, i - begin);
  }

  while (whole.size() > 1 && whole.front() == u'0') whole.remove(0, 1);
  // No digits before the point still give a whole part, so ".5" reads "0.5" and "abc" reads "0".
  if (whole.isEmpty()) whole = QStringLiteral("0");
  while (!fraction.isEmpty() && fraction.back() == u'0') fraction.chop(1);
  QString result = fraction.isEmpty() ? whole : whole + QLatin1Char('.') + fraction;
  // A negative zero loses its sign: "-0.00" leaves whole "0" and an empty fraction, giving "0".
  if (negative && result != QLatin1String("0")) result.prepend(u'-');
  return result;
}

double LeadingNumber(const QVariant &value) {
  switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
      return value.toDouble();
    default:
      // QString::toDouble reads "." whatever the locale.
      return LeadingNumberText(runtime::TextOf(value)).toDouble();
  }
}

}  // namespace db
