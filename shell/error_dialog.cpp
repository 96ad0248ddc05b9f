/*
 * Builds the error dialog's text and title, shows the dialog, and appends the answer to a log
 * file. MostrarError composes MensajeError and TituloError, both passed through OcultarClaves, and
 * runs finding the file, showing the dialog and writing the line as separate steps, so the log
 * line is written only after the answer is known.
 */
#include "error_dialog.h"

#include <QVariant>

#include "dialogs.h"
#include "error_text.h"
#include "file_lookup.h"
#include "secret_mask.h"
#include "step_runner.h"
#include "utility.h"
#include "workstation_info.h"

namespace shell {

namespace {

// An empty routine becomes a null QVariant, passed that way to RoutinePart.
QVariant Routine(const QString &rutina) {
  return rutina.isEmpty() ? QVariant() : QVariant(rutina);
}

}  // namespace

QString DirectorioLogErrores() {
  // TEMP first, then TMP, then the fallback; each is trimmed, so a blank variable counts as unset.
  QString dir = qEnvironmentVariable("TEMP").trimmed();
  if (dir.isEmpty()) dir = qEnvironmentVariable("TMP").trimmed();
  if (dir.isEmpty()) dir = maker::FallbackDirectory().trimmed();
  return maker::PathWithSeparator(dir);
}

QString ArchivoLogErrores() {
  return maker::FileForWriting(DirectorioLogErrores(), QStringLiteral("QVERR.LOG"));
}

QString MensajeError(const runtime::RuntimeError &objError) {
  return OcultarClaves(maker::ErrorMessage(objError.number, objError.description));
}

QString TituloError(const runtime::RuntimeError &objError, const QString &rutina) {
  // VB gives every error a source; ours may come without one.
  const QString source = objError.source.isEmpty() ? ui::AppTitle() : objError.source;
  return OcultarClaves(source + db::RoutinePart(Routine(rutina)) +
                       QStringLiteral(" Aviso al operador!!! - 2 "));
}

QString LineaLogError(const QDateTime &cuando, const runtime::RuntimeError &objError, const QString &rutina,
                      int respuesta) {
  return db::ErrorLogLine(cuando, db::RoutinePart(Routine(rutina)), MensajeError(objError), respuesta);
}

qint16 MostrarError(const runtime::RuntimeError &objError, std::optional<int> botones,
                    const QString &rutina) {
  // Number 0 means no error: nothing is shown or logged.
  if (objError.number == 0) return 0;
  QString archivo;
  int respuesta = 0;
  // Each step on its own: an unwritable directory or a locked file loses the line, not the dialog.
  const std::vector<runtime::Step> steps = {
      [&] { archivo = ArchivoLogErrores(); },
      [&] {
        // With no buttons given, the default is abort/retry/ignore with the critical icon.
        respuesta =
            ui::MsgBox(MensajeError(objError), botones.value_or(ui::vbAbortRetryIgnore + ui::vbCritical),
                       TituloError(objError, rutina));
      },
      [&] {
        if (!archivo.isEmpty())
          db::AppendLogLine(archivo,
                            LineaLogError(QDateTime::currentDateTime(), objError, rutina, respuesta));
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
  // respuesta stays 0 when the dialog step failed.
  return static_cast<qint16>(respuesta);
}

}  // namespace shell
