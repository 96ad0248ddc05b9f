#pragma once
#include <QDateTime>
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

// The text of a date and time in one format, made again only when they differ from the last
// ones: a list's dates and a save's stamp repeat row after row. One per format and thread.
class RepeatedDateTimeText {
public:
  template <typename Make>
  QString of(const QDateTime &value, Make make) {
    const QDate date = value.date();
    const QTime time = value.time();
    if (text_.isNull() || date != date_ || time != time_) {
      text_ = make();
      date_ = date;
      time_ = time;
    }
    return text_;
  }

private:
  QDate date_;
  QTime time_;
  QString text_;
};

}  // namespace runtime
