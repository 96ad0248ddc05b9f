#pragma once
// What a cell's value holds, read alike by the sheet's grid and its spreadsheet export.
#include <QVariant>
#include <optional>

#include "currency.h"

namespace maker {

// The value as a number when it is held as one (an integer, a floating value or Currency); text
// that reads as a number is not one here.
inline std::optional<double> HeldNumber(const QVariant &v) {
  if (v.metaType() == QMetaType::fromType<runtime::Currency>())
    return v.value<runtime::Currency>().toDouble();
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
      return v.toDouble();
    default:
      return std::nullopt;
  }
}

}  // namespace maker
