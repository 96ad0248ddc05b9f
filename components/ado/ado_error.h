#pragma once
#include <QString>

namespace ado {

// Raises one of ADO's own run-time errors (3021, 3219, 3251, 3265, 3704, 3705, 3709,
// -2147217864, -2147217887) with ADO's text; `source` names the raising object ("ADODB.Recordset").
[[noreturn]] void RaiseAdoError(long number, const QString &source);

// ADO's text for one of those numbers.
QString AdoErrorText(long number);

}  // namespace ado
