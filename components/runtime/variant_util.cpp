#include "variant_util.h"

#include <QDate>
#include <QDateTime>

namespace runtime {

QString TextOf(const QVariant &v) {
  if (IsEmpty(v) || IsNull(v)) return {};
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      if (dt.time() == QTime(0, 0)) return dt.toString(QStringLiteral("dd/MM/yyyy"));
      return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    default:
      return v.toString();
  }
}

}  // namespace runtime
