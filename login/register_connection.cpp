// "Registrar" of the login form: the typed connection is tested and, when it opens, appended to
// the registry; then the optional auxiliary program is started and the list refilled. Also the
// connection test and the wait for a command that the registration tools use.
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>

#include "connection.h"
#include "connection_registry.h"
#include "db_dll.h"
#include "dialogs.h"
#include "file_lookup.h"
#include "frm_acceso.h"
#include "program_dir.h"
#include "step_runner.h"
#include "utility.h"

namespace {

// Error number raised when the auxiliary program cannot be started; skipped() does not list it, so
// the handler shows it.
constexpr long kFileNotFound = 53;

// Errors of closing what is closed already and of services that are running already.
bool skipped(long number) {
  // Compared exactly; every other number reaches the message box of CmdRegistrar_Click's handler.
  return number == runtime::err::ObjectClosed || number == -2147023840L || number == 1056 || number == 440 ||
         number == 20480;
}

// Example: 5 gives " 5", -3 gives "-3".
QString numberText(long number) {
  // As VB's Str: a blank where the sign would be.
  return number < 0 ? QString::number(number) : QLatin1Char(' ') + QString::number(number);
}

}  // namespace

// Tests the typed data on the shared connection and returns whether every step ran without error,
// leaving the connection closed after a successful test.
bool frmAcceso::ExisteBaseDeDatos(const QString &Servidor, const QString &Dbname, const QString &usuario,
                                  const QString &Password, const QString &Proveedor) {
  db::DB_Dll &cnn = db::SharedConnection();
  bool result = true;
  QString cadena;
  const std::vector<runtime::Step> steps = {
      [&] {
        if (cnn.gOpenFlag) cnn.gCnn()->Close();
      },
      [&] {
        // Example: "PROVIDER=P;Server=SRV;Database =BASE;UId=BASE;Pwd=BASE;" as CmdRegistrar_Click
        // calls it, with the database name as user and password.
        cadena = QStringLiteral("PROVIDER=") + Proveedor + QStringLiteral(";Server=") + Servidor +
                 QStringLiteral(";Database =") + Dbname + QStringLiteral(";UId=") + usuario +
                 QStringLiteral(";Pwd=") + Password + QStringLiteral(";");
      },
      [&] { cnn.gCnn()->Open(cadena, QString(), QString(), -1); },
      [&] {
        // Closes only when no earlier step failed.
        if (result) cnn.gCnn()->Close();
      },
  };
  runtime::RunSteps(steps, [&](const runtime::RuntimeError &) {
    // Each error answers next, so the remaining steps still run after a failure.
    result = false;
    return runtime::AnswerNext;
  });
  return result;
}

// Registers the typed connection: registro builds the key, refuses bad or existing entries, tests
// with the database name as user and password, then retries with the typed credentials; cierre
// then starts ODBC.exe, closes the connection and refills the list.
void frmAcceso::CmdRegistrar_Click() {
  db::DB_Dll &cnn = db::SharedConnection();
  QString clave;
  bool registrada = false;

  // Called only after the boxes were trimmed, so the record holds trimmed texts.
  const auto writeRecord = [&] {
    const QString base = TxtDbName->text();
    login::GrabarConexion(clave, base, base, base, TxtServidor->text());
  };
  const std::vector<runtime::Step> registro = {
      [&] {
        // Example: " srv01:1433 " and "ventas" give "SRV01 / VENTAS"; the port after the colon is
        // not part of the key.
        QString servidor = TxtServidor->text().toUpper().trimmed();
        const qsizetype colon = servidor.indexOf(QLatin1Char(':'));
        if (colon >= 0) servidor = servidor.left(colon);
        clave = servidor + QStringLiteral(" / ") + TxtDbName->text().toUpper().trimmed();
      },
      [&] {
        // Refused before anything is tried: such a line would read back with its fields shifted.
        for (const auto &[what, value] :
             {std::pair{QStringLiteral("el servidor"), TxtServidor->text().trimmed()},
              std::pair{QStringLiteral("la base de datos"), TxtDbName->text().trimmed()},
              std::pair{QStringLiteral("el nombre de la conexión"), clave}}) {
          const QString error = login::RegistryFieldError(what, value);
          if (error.isEmpty()) continue;
          ui::MsgBox(error, ui::vbExclamation, QStringLiteral("Atencion"));
          throw runtime::ExitRoutine{};
        }
      },
      [&] {
        // A non-blank servidor_ after DatosBase is taken as an existing registration; clearing it
        // first keeps an earlier lookup from counting.
        servidor_.clear();
        DatosBase(clave);
        if (servidor_.trimmed().isEmpty()) return;
        ui::MsgBox(QStringLiteral("La conexion que intenta registrar ya existe "), ui::vbInformation,
                   QStringLiteral("Atencion"));
        throw runtime::ExitRoutine{};
      },
      [&] {
        // Only shown; no connection uses the port.
        const qint64 puerto = maker::TextToInteger(TxtPuerto->text());
        // An empty or zero port becomes 1433.
        puerto_ = puerto == 0 ? 1433 : puerto;
      },
      [&] {
        for (QLineEdit *box : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName})
          box->setText(box->text().trimmed());
      },
      [&] {
        const QString base = TxtDbName->text().toUpper();
        // The database name, upper-cased, serves as both user and password for this first test.
        registrada = ExisteBaseDeDatos(TxtServidor->text(), base, base, base, db::DB_Dll::pSQLOLEDB());
      },
      [&] {
        if (registrada) writeRecord();
      },
      [&] {
        if (registrada) return;
        // Reached only when the first test failed; the retry uses the typed user and password.
        if (cnn.gOpenFlag) cnn.gCnn()->Close();
      },
      [&] {
        if (registrada) return;
        cnn.gServidor = TxtServidor->text();
        cnn.gUsuario = TxtUserId->text();
        cnn.gUserPassWord = TxtUserPassword->text();
        cnn.gDBName = TxtDbName->text();
        cnn.OpenServerADODB(false, 3, QString(), true, true);
      },
      [&] {
        if (registrada) return;
        // A connection that is still not open ends the routine with no closing steps.
        if (!cnn.gOpenFlag) {
          ui::MsgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text() +
                         QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                     ui::vbInformation, QStringLiteral("AVISO AL OPERADOR"));
          throw runtime::ExitRoutine{};
        }
        writeRecord();
      },
  };
  const std::vector<runtime::Step> cierre = {
      [&] {
        const QString odbc = maker::FindFile(runtime::ProgramDir(), QStringLiteral("ODBC.exe"));
        // Without ODBC.exe the closing steps go straight to closing and refilling.
        if (odbc.isEmpty()) return;
        // Runs on its own; nobody waits for it.
        const QString argumento = QStringLiteral("Server=") + TxtServidor->text() + QStringLiteral(";DB=") +
                                  cnn.gDBName + QStringLiteral(";");
        // A failed start raises error 53, which the handler shows; the closing handler then goes
        // on.
        if (!QProcess::startDetached(odbc, {argumento}, runtime::ProgramDir()))
          throw runtime::RuntimeError(kFileNotFound, QStringLiteral("No se pudo ejecutar ") + odbc);
      },
      [&] { cnn.gCnn()->Close(); },
      [&] { llenarlist(); },
  };

  const auto handler = [](const runtime::RuntimeError &e) {
    // Listed numbers continue silently; any other shows its number and text and leaves the step
    // list.
    if (skipped(e.number)) return runtime::AnswerNext;
    ui::MsgBox(QStringLiteral("SQL Server start failed.  ") + QChar(u'\r') +
                   QStringLiteral("SQL-DMO error:  ") + numberText(e.number) + QLatin1Char(' ') +
                   e.description,
               ui::vbOKOnly);
    return runtime::AnswerLeave;
  };
  // Any other error of the registration goes on with the closing steps.
  if (runtime::RunSteps(registro, handler).exited) return;
  runtime::RunSteps(cierre, [&](const runtime::RuntimeError &e) {
    // The message is shown but the answer is always next, so the connection is closed and the list
    // refilled even after a failed start.
    handler(e);
    return runtime::AnswerNext;
  });
}

// Splits the command as a shell would; an empty command or a failed start returns false with the
// message. Otherwise it waits in 50 ms slices, processing events meanwhile, and returns true
// whatever the exit code.
bool frmAcceso::EjecutarCmdRegDB(const QString &archivo, QString &ErrDevuelto) {
  const QStringList partes = QProcess::splitCommand(archivo);
  QProcess proceso;
  if (!partes.isEmpty()) proceso.start(partes.first(), partes.mid(1));
  if (partes.isEmpty() || !proceso.waitForStarted()) {
    ErrDevuelto = QStringLiteral("Error al ejecutar el comando");
    return false;
  }
  while (proceso.state() != QProcess::NotRunning) {
    proceso.waitForFinished(50);
    QCoreApplication::processEvents();
  }
  return true;
}
