#pragma once
// The leading number of a searched value or of a looked-up value, read the same way on every
// machine whatever its regional settings: leading blanks skipped, an optional sign, the longest
// run of digits with at most one "." as decimal point. Text that does not begin with a number
// reads as 0.
#include <QString>
#include <QVariant>

namespace db {

// The number as plain decimal text: no blanks, no leading zeros, no trailing decimal zeros
// (" 07 " gives "7", "1.2300x" gives "1.23", "3,5" gives "3", "abc" gives "0").
QString LeadingNumberText(const QString &text);

// The same number as a double. A value that already holds a number is taken as it is.
double LeadingNumber(const QVariant &value);

}  // namespace db
