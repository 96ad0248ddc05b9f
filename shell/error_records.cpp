/*
 * Records failed statements in the AUX_ERR table and runs statement lists as one server
 * transaction. GActualizarDatoScript wraps the statements in BEGIN TRANSACTION and sends them in
 * one call on the shared connection. It judges the outcome from that connection's Errors
 * collection rather than from exceptions, then commits, or rolls back and records the failure. A
 * failure is recorded through GrabarError, or in the error log file for a lock time-out. Every
 * description and statement passes through OcultarClaves before it is stored or shown.
 */
#include "error_records.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "error_dialog.h"
#include "error_text.h"
#include "recordset.h"
#include "secret_mask.h"
#include "statement_builders.h"
#include "step_runner.h"
#include "utility.h"
#include "workstation_info.h"

namespace shell {

namespace {

constexpr long kDuplicado = 2627;
constexpr long kReferencia = 547;
constexpr long kBloqueo = 1222;  // another workstation's lock outlasted the command time-out
constexpr int kLargoDescripcion = 250;
const QChar kCr = QLatin1Char('\r');

// Each statement ends in ";": the servers take it as the end of a statement, and the embedded
// engine needs it to tell the statements of one text apart.
QString Terminada(const QString &sentencia) {
  // The test trims but the append does not: "delete b ; " stays as it is, while "delete b "
  // becomes "delete b ;".
  return sentencia.trimmed().endsWith(QLatin1Char(';')) ? sentencia : sentencia + QLatin1Char(';');
}

}  // namespace

QString NombreEjecutable() {
  // applicationFilePath needs a QCoreApplication instance, so without one the application title is
  // used. completeBaseName drops only the last suffix: "/opt/app/ZDL.v2.exe" gives "ZDL.v2".
  if (!QCoreApplication::instance()) return ui::AppTitle();
  return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void GrabarError(const QString &sentencia, qint32 numeroError, const QString &descripcion) {
  db::DB_Dll &cnn = db::SharedConnection();
  auto rs = std::make_shared<ado::Recordset>();
  // Each field is its own step, so a field that fails is skipped and the rest of the row is still
  // set and saved. The description is masked in full before it is cut to 250 characters.
  const std::vector<runtime::Step> steps = {
      // Opened directly, not through AbrirRecordset: recording an error must not ask the operator
      // about another one (a missing AUX_ERR loses the row quietly).
      [&] {
        rs->Open(AdaptarTop(QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ")), cnn.gCnn(), 2, 3);
      },
      [&] { rs->AddNew(); },
      [&] { (*rs)(QStringLiteral("Proceso")).SetValue(NombreEjecutable()); },
      [&] {
        (*rs)(QStringLiteral("fecha"))
            .SetValue(QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm")));
      },
      [&] { (*rs)(QStringLiteral("Error")).SetValue(numeroError); },
      [&] {
        (*rs)(QStringLiteral("Descripcion"))
            .SetValue(maker::CutToLength(OcultarClaves(descripcion), kLargoDescripcion));
      },
      [&] { (*rs)(QStringLiteral("SQL")).SetValue(OcultarClaves(sentencia)); },
      [&] { (*rs)(QStringLiteral("PC")).SetValue(maker::ComputerName()); },
      [&] { (*rs)(QStringLiteral("usuario")).SetValue(cnn.gUsuario); },
      [&] { rs->Update(); },
      [&] {
        // State() is 0 when Open failed, so Close is called only on an open recordset. As the last
        // step, it also runs after a failed Update.
        if (rs->State() != 0) rs->Close();
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

QString TextoErroresScript(const QList<ErrorScript> &errores) {
  // One error gives its single line, and n errors give n-1 lines, so three errors list the first
  // two. With no errors, lineas is -1 and the text stays empty.
  const qsizetype lineas = errores.size() == 1 ? 1 : errores.size() - 1;
  QString texto;
  for (qsizetype i = 0; i < lineas; ++i)
    texto += QString::number(errores[i].nativo) + QStringLiteral(" : ") + errores[i].descripcion +
             QStringLiteral("\r\n");
  return texto;
}

ResultadoScript GActualizarDatoScript(const QStringList &Sentencias, bool TratarDuplicado,
                                      bool TratarReferencia, bool MostrarMensaje) {
  ResultadoScript r;
  QString unidas;
  for (const QString &s : Sentencias)
    if (!s.trimmed().isEmpty()) unidas += kCr + Terminada(s);
  if (unidas.isEmpty()) return r;
  r.Script = QStringLiteral("BEGIN TRANSACTION; ") + kCr + kCr + unidas + kCr;

  db::DB_Dll &cnn = db::SharedConnection();
  QString textoError;
  const std::vector<runtime::Step> steps = {
      [&] {
        // Its own errors are judged below from the connection's collection.
        try {
          QString script = r.Script;
          // It is given a copy, so whatever the call does to its argument leaves r.Script as it
          // was built.
          cnn.EjecutaConsultaSQL(script);
        } catch (const runtime::RuntimeError &) {
        }
      },
      [&] {
        ado::Errors &errores = cnn.gCnn()->Errors();
        if (errores.Count() == 0) return;
        r.HuboError = true;
        r.ErrorNativo = static_cast<qint32>(errores.Item(0).nativeError);
        QList<ErrorScript> lista;
        for (long i = 0; i < errores.Count(); ++i)
          lista.append({errores.Item(i).nativeError, OcultarClaves(errores.Item(i).description)});
        textoError = TextoErroresScript(lista);
        r.Mensaje = textoError;
        // For a handled duplicate or reference error, the caller gets just the server's first
        // description. textoError is emptied, so no message box appears and the AUX_ERR row is
        // written with an empty description.
        if ((TratarDuplicado && r.ErrorNativo == kDuplicado) ||
            (TratarReferencia && r.ErrorNativo == kReferencia)) {
          r.Mensaje = lista.first().descripcion;
          textoError.clear();
        }
        errores.Clear();
      },
      [&] {
        if (!r.HuboError) {
          QString commit = QStringLiteral("COMMIT TRANSACTION");
          // This call is not wrapped in try: a failing COMMIT leaves the step and goes to the
          // MostrarError handler below.
          cnn.EjecutaConsultaSQL(commit);
          return;
        }
        try {
          QString rollback = QStringLiteral("ROLLBACK TRANSACTION");
          cnn.EjecutaConsultaSQL(rollback);
        } catch (const runtime::RuntimeError &) {
        }
        cnn.gCnn()->Errors().Clear();
        // A row of AUX_ERR would wait for the same lock as long again: the error log keeps it.
        if (r.ErrorNativo == kBloqueo)
          db::AppendLogLine(
              cnn.errorLogPath(),
              db::ErrorLogLine(
                  QDateTime::currentDateTime(), QStringLiteral(" - GActualizarDatoScript"),
                  OcultarClaves(textoError.trimmed() + QStringLiteral(" - ") + r.Script.simplified()), 0));
        else
          GrabarError(r.Script, r.ErrorNativo, textoError);
        if (!textoError.trimmed().isEmpty() && MostrarMensaje)
          ui::MsgBox(textoError, ui::vbCritical, QStringLiteral("Aviso al Operador!"));
      },
  };
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return MostrarError(e, std::nullopt, QStringLiteral("GActualizarDatoScript"));
  });
  return r;
}

}  // namespace shell
