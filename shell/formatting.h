#pragma once
// How amounts and dates look across the program, and the operational date from the server clock.
#include <QDateTime>
#include <QString>

#include "currency.h"

namespace shell {

// Decimal codes of FmtMoneda.
inline constexpr int kSinFormato = -3;        // the text comes back unchanged
inline constexpr int kSinDecimales = -2;      // no decimals
inline constexpr int kDecimalesConfig = -1;   // "CantidadDecimales"; as 0 when that gives 0
inline constexpr int kDecimalesRegional = 0;  // the regional number of fractional digits

// The amount of `valor` (read as the utility component's text to amount) rounded to the decimals
// asked for, with the regional decimal (and, when asked, thousands) characters. Errors of the
// conversion go to the caller.
QString FmtMoneda(const QString &valor, int decimales, bool conSeparadorMiles);
// The same for an amount already read; kSinFormato gives its plain text ("1234.5").
QString FmtMoneda(runtime::Currency importe, int decimales, bool conSeparadorMiles);

// Patterns of dates and times in stored text (VB format patterns: "mm" after "hh" is minutes).
QString FormatoFechaHora();  // "dd/mm/yy hh:mm"
QString FormatoFecha();      // "dd/mm/yy"
QString FormatoHora();       // "hh:mm"

// The regional number of fractional digits of amounts (see formatting.cpp for how it is found).
int DecimalesRegionales();

// The operational date and time: the server's clock; when the server gives no row, the
// "FECHAOPERHASTA" date if "UTILIZARFECHADIA" is set, else the workstation's clock.
QDateTime FechaServidor();

}  // namespace shell
