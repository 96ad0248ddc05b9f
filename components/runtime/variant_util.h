#pragma once
#include <QVariant>

namespace runtime {

// Empty (never assigned) is an invalid QVariant; a database Null is a QVariant holding nullptr.
inline QVariant Null() {
  return QVariant::fromValue(nullptr);
}
inline bool IsNull(const QVariant &v) {
  return v.typeId() == QMetaType::Nullptr;
}
inline bool IsEmpty(const QVariant &v) {
  return !v.isValid();
}

// Text of a value, with Null and Empty reading as empty text. Numbers are written in full between
// 0.0001 and 1e15 (200000, not "2e+05"), as the amounts read back from them need.
QString TextOf(const QVariant &v);

}  // namespace runtime
