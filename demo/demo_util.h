#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>

namespace demo {

class SqliteFile;

// The suite's stored form of codes: right-aligned with leading blanks ("1" → "   1").
QString FillCode(const QString &code, int width);

// Dates are stored as 'yyyy-MM-dd HH:mm:ss' text; a pure date carries 00:00:00.
QString IsoDate(const QDate &date);
QString IsoDateTime(const QDateTime &dateTime);

// Money and measures are kept in whole hundredths (or thousandths) while generating, so the
// stored doubles do not depend on the order of additions.
inline double Hundredths(qint64 value) {
  return static_cast<double>(value) / 100.0;
}
inline double Thousandths(qint64 value) {
  return static_cast<double>(value) / 1000.0;
}

// Inserts every row into the named columns of a table, in order.
void InsertAll(SqliteFile &file, const QString &table, std::initializer_list<const char *> columns,
               const QList<QVariantList> &rows);

}  // namespace demo
