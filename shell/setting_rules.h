#pragma once
// How the text of a setting becomes a value: the rules the cached settings are read with.
#include <QString>
#include <QtGlobal>

#include "currency.h"

namespace shell::rules {

// "SI" in any letter case, untrimmed.
bool Si(const QString &value);
// True unless the trimmed value is "NO".
bool NotNo(const QString &value);
// False when the trimmed value is empty or "NO".
bool Set(const QString &value);
// The leading number (text that does not begin with one gives 0), as a 16-bit integer; run-time
// error 6 when it does not fit.
qint16 Number(const QString &value);
// The utility component's text to amount.
runtime::Currency Amount(const QString &value);
// An amount as a 32-bit colour; run-time error 6 when it does not fit.
qint32 Colour(const QString &value);

}  // namespace shell::rules
