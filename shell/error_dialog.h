#pragma once
// The application's error dialog and the translation of a failed save into the operator's terms.
// Every routine with an error handler shows its errors through MostrarError, which also leaves one
// line per answered dialog in QVERR.LOG of the temporary directory. Plain functions, so that any
// window or routine can call them.
#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "runtime_error.h"

namespace shell {

// The directory of the error log, ending in "/": TEMP, else TMP (trimmed), else the workstation's
// fallback directory.
QString DirectorioLogErrores();
// DirectorioLogErrores() + "QVERR.LOG" (an existing file in another letter case is used).
QString ArchivoLogErrores();

// "Ha ocurrido el Siguiente Error (n) description", the error dialog's text.
QString MensajeError(const runtime::RuntimeError &objError);
// The dialog's title: the error's source (the program's title when it has none), " - rutina" when
// a routine is given, then " Aviso al operador!!! - 2 ".
QString TituloError(const runtime::RuntimeError &objError, const QString &rutina);
// One line of QVERR.LOG, CR LF included:
// "mm-dd-yyyy hh:mm:ss Rutina: - rutina Mensaje <MensajeError> Respondió : <answer word>".
QString LineaLogError(const QDateTime &cuando, const runtime::RuntimeError &objError, const QString &rutina,
                      int respuesta);

// Shows the error (buttons and icon by VB code; default 18, abort/retry/ignore with the critical
// icon), appends the line to QVERR.LOG and returns the answer (4 retry, 5 ignore, 3 abort, ...).
// An error numbered 0 shows and writes nothing and returns 0. A log that cannot be written loses
// the line, never the dialog. No password reaches the dialog or the log.
qint16 MostrarError(const runtime::RuntimeError &objError, std::optional<int> botones = std::nullopt,
                    const QString &rutina = {});

// After a failed save: a data conversion error (3421, or native 1010), a value missing (native 515)
// or a duplicate key (native 2627) of the shared connection's first error gets its own message and
// 0 is returned (the connection's errors are cleared). Anything else goes to MostrarError with the
// routine "Actualizar Datos"; its answer comes back when it is 4, 5 or 3, else 0.
qint16 TraducirErrorActualizacion(const runtime::RuntimeError &objError, const QString &campo);

}  // namespace shell
