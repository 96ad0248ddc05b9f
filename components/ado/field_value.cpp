/*
 * Converts a value assigned to a field into what the field's ADO type holds, parsing text into
 * numbers or dates and turning non-text into text for character fields. Empty and Null both become
 * Null, and text that does not parse raises -2147217887 through cannotHold.
 */
#include "field_value.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <optional>

#include "ado_error.h"
#include "provider.h"
#include "variant_util.h"

namespace ado {
namespace {

[[noreturn]] void cannotHold() {
  RaiseAdoError(-2147217887, QStringLiteral("ADODB.Field"));
}

std::optional<double> numberOf(const QString &text) {
  bool ok = false;
  // The system locale goes first so regional decimal separators parse; the C locale is the
  // fallback for text written with ".".
  double n = QLocale::system().toDouble(text.trimmed(), &ok);
  if (!ok) n = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok ? std::optional<double>(n) : std::nullopt;
}

std::optional<QDateTime> dateOf(const QString &text) {
  // Formats are tried in order and the first that gives a valid value wins, so day-first text is
  // never read month first.
  for (const char *format :
       {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "d/M/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime dt = QDateTime::fromString(text.trimmed(), QLatin1String(format));
    if (dt.isValid()) return dt;
  }
  return std::nullopt;
}

}  // namespace

QVariant CoerceToFieldType(const QVariant &value, int adoType) {
  if (runtime::IsEmpty(value) || runtime::IsNull(value)) return runtime::Null();
  const bool text = value.typeId() == QMetaType::QString;
  switch (adoType) {
    case adTinyInt:
    case adSmallInt:
    case adInteger:
    case adBigInt:
    case adBoolean:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adNumeric:
    case adDecimal: {
      if (!text) {
        // Non-text numbers pass unchanged, but a date cannot be held by a numeric field.
        if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) cannotHold();
        return value;
      }
      const auto n = numberOf(value.toString());
      if (!n) cannotHold();
      // Any nonzero number, such as "-1" or "0.5", becomes true.
      if (adoType == adBoolean) return *n != 0;
      const bool integer =
          adoType == adTinyInt || adoType == adSmallInt || adoType == adInteger || adoType == adBigInt;
      // Integer types round to nearest with halves away from zero: "2.5" becomes 3 and "-2.5"
      // becomes -3.
      return integer ? QVariant(qlonglong(std::llround(*n))) : QVariant(*n);
    }
    case adDate:
    case adDBDate:
    case adDBTimeStamp: {
      // A bare date becomes a date time at midnight.
      if (value.typeId() == QMetaType::QDate) return QDateTime(value.toDate(), QTime(0, 0));
      if (!text) return value;
      const auto dt = dateOf(value.toString());
      if (!dt) cannotHold();
      return *dt;
    }
    case adChar:
    case adWChar:
    case adVarChar:
    case adVarWChar:
    case adLongVarChar:
    case adLongVarWChar:
      return text ? value : QVariant(runtime::TextOf(value));
    default:
      return value;
  }
}

}  // namespace ado
