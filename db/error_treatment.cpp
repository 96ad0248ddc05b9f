// TratamientoErrores: the connection class's error dialog, with one log line per dialog.
#include "db_dll.h"
#include "dialogs.h"
#include "error_text.h"
#include "file_lookup.h"
#include "utility.h"
#include "variant_util.h"

namespace db {

void DB_Dll::setArchivoErrores(QVariant vNewValue) {
  if (runtime::IsNull(vNewValue))
    throw runtime::RuntimeError(runtime::err::TypeMismatch, QStringLiteral("Type mismatch"));
  gLogErr = runtime::TextOf(vNewValue);
}

QString DB_Dll::errorLogPath() const {
  // An existing log in another letter case ("qverr.log") is appended to, never shadowed.
  return gLogErr.isEmpty() ? maker::ProgramFileToWrite(QStringLiteral("QVERR.LOG")) : gLogErr;
}

qint16 DB_Dll::TratamientoErrores(const runtime::RuntimeError &CodErr, const QVariant &Botones,
                                  const QVariant &Rutina) {
  const QString logPath = errorLogPath();
  // Masked like every other log and message: a connection error may quote the connection string.
  const QStringList passwords = {gUserPassWord, SharedConnection().gUserPassWord};
  const QString message = MaskPasswords(maker::ErrorMessage(CodErr.number, CodErr.description), passwords);
  const QString routinePart = RoutinePart(Rutina);
  const QString title =
      MaskPasswords(CodErr.source + routinePart + QStringLiteral(" Aviso al operador!!! - 5 "), passwords);
  const int buttons = runtime::IsEmpty(Botones) ? ui::vbAbortRetryIgnore + ui::vbCritical : Botones.toInt();
  if (CodErr.number == 0) return 0;

  const int answer = ui::MsgBox(message, buttons, title);
  AppendLogLine(logPath, ErrorLogLine(QDateTime::currentDateTime(), routinePart, message, answer));
  return static_cast<qint16>(answer);
}

}  // namespace db
