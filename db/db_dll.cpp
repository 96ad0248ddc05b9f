// DB_Dll: members, the process-wide instances and the opening of connections.
#include "db_dll.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "connection.h"
#include "dialogs.h"
#include "lock_wait_notice.h"
#include "oracle_dialect.h"
#include "ports.h"
#include "recordset.h"
#include "script_pieces.h"
#include "sql_literals.h"
#include "sql_synonyms.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"

namespace db {
namespace {

using runtime::RunSteps;
using runtime::RuntimeError;
namespace err = runtime::err;

constexpr auto CI = Qt::CaseInsensitive;
// Separators in the connection error text: a lone CR between ADO error fields and CRLF between
// paragraphs.
const QString kCR = QStringLiteral("\r");
const QString kCRLF = QStringLiteral("\r\n");

std::unique_ptr<DB_Dll> &sharedInstance() {
  static std::unique_ptr<DB_Dll> instance;
  return instance;
}

// Process-wide flag, read by SS_TSinonimos when it rewrites synonyms.
bool &confidencialidadFlag() {
  static bool on = false;
  return on;
}

// Name of the running executable without its extension, used in the connection error text; a fixed
// name is used when no QCoreApplication exists.
QString executableName() {
  return QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()
                                      : QStringLiteral("ZDLVcpte");
}

}  // namespace

DB_Dll &SharedConnection() {
  // Created on first use. After ReleaseSharedConnection the next call builds a fresh instance, so
  // references taken earlier must not be kept across a release.
  if (!sharedInstance()) sharedInstance() = std::make_unique<DB_Dll>();
  return *sharedInstance();
}

void ReleaseSharedConnection() {
  sharedInstance().reset();
}

void SetConfidencialidad(bool on) {
  confidencialidadFlag() = on;
}
bool Confidencialidad() {
  return confidencialidadFlag();
}

DB_Dll::DB_Dll() {
  AvisarEsperasDeBloqueo();
}
DB_Dll::~DB_Dll() = default;

std::shared_ptr<FileDialogPort> &DB_Dll::CmdDlg() {
  // The file dialog is made on first use and reused by later calls.
  if (!cmdDlg_) cmdDlg_ = MakeFileDialog();
  return cmdDlg_;
}

ConnectionPtr &DB_Dll::gCnn() {
  // The connection object is created on first use. The pointer is returned by reference, so a
  // caller can also replace it.
  if (!cnn_) cnn_ = std::make_shared<ado::Connection>();
  return cnn_;
}

// ---- Connection strings.

void DB_Dll::ArmarConexion() {
  // A '#' in the server name selects the Oracle string, with gDBName as its data source. The
  // server and gExtended are not part of that string.
  if (gServidor.contains(QLatin1Char('#'), CI)) {
    gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName +
                  QStringLiteral(";User Id=") + gUsuario + QStringLiteral(";Password=") + gUserPassWord +
                  QStringLiteral(";");
    return;
  }
  gConnString.clear();
  // Otherwise an SQL Server style string with gExtended appended as is, e.g.
  // PROVIDER=p;Server=s;Database =d;UId=u;Pwd=w; followed by the extended text.
  gConnString = QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") + QStringLiteral("Server=") +
                gServidor + QStringLiteral(";") + QStringLiteral("Database =") + gDBName +
                QStringLiteral(";") + QStringLiteral("UId=") + gUsuario + QStringLiteral(";") +
                QStringLiteral("Pwd=") + gUserPassWord + QStringLiteral(";") + gExtended;
}

void DB_Dll::PideParametros() {
  // Fills the login prompt with the current values and platform 0. On accept the fields are copied
  // back and gOpenFlag is set.
  LoginFields fields;
  fields.TxtDbName = gDBName;
  fields.TxtServidor = gServidor;
  fields.TxtUserId = gUsuario;
  fields.TxtUserPassword = gUserPassWord;
  fields.CboPlataformaDB = 0;
  ShowLoginPrompt(fields);
  if (fields.Aceptar) {
    gOpenFlag = true;
    gDBName = fields.TxtDbName;
    gServidor = fields.TxtServidor;
    gUsuario = fields.TxtUserId;
    gUserPassWord = fields.TxtUserPassword;
    // A platform above 0 selects the Oracle provider and appends '#' to the server once; that '#'
    // is what later makes ArmarConexion build the Oracle string.
    if (fields.CboPlataformaDB > 0) {
      gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
      if (!gServidor.contains(QLatin1Char('#'))) gServidor += QLatin1Char('#');
    } else {
      // The SQL provider comes from the shared instance's pSQLOLEDB, not from this object's.
      gProveedor = SharedConnection().pSQLOLEDB();
    }
  } else {
    // Cancelling only clears gOpenFlag, and the stored login values stay as they were.
    gOpenFlag = false;
  }
}

QString DB_Dll::ConnectionErrorMessage() const {
  // Reads the first entry of the connection's Errors; OpenServerADODB calls this only after
  // checking Count() > 0.
  const ado::Errors &errors = cnn_->Errors();
  const ado::ErrorItem &first = errors.Item(0);
  // The hints show the shared instance's server and user, which may differ from this object's
  // fields.
  const DB_Dll &shared = SharedConnection();
  return QStringLiteral(" Estado de Sql: ") + first.sqlState + kCR + QStringLiteral("Numero de Error: ") +
         QString::number(first.number) + kCR + QStringLiteral("Descripcion: ") + first.description + kCR +
         QStringLiteral("Codigo Nativo: ") + QString::number(first.nativeError) + kCR + kCRLF +
         QStringLiteral("Nombre de Proceso: ") + executableName() + kCR + kCRLF + kCRLF +
         QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + kCRLF +
         QStringLiteral(
             "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, "
             "por ejemplo : ") +
         shared.gServidor + QStringLiteral("\\ORBITEX") + kCRLF +
         QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + shared.gUsuario +
         QStringLiteral(" existe") + kCRLF + kCRLF + kCRLF +
         QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
}

// ---- Opening.

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString &ConnString,
                             bool ValidaAdmin, bool MuestraError) {
  // Limits the automatic close-and-retry after err::ObjectOpen to one per call.
  bool retryUsed = false;
  // RunSteps runs these steps in order and passes their RuntimeErrors to the handler below, whose
  // answer decides how the run goes on.
  const std::vector<runtime::Step> steps = {
      [&] {
        // Set at the start; each error path below that gives up clears it again.
        gOpenFlag = true;
        if (gProveedor.isEmpty()) gProveedor = QStringLiteral("SQLOLEDB");
      },
      [&] {
        // A blank argument builds the string from the stored fields. When PideParametrosSQL is
        // set, the next step rebuilds it anyway, even if ConnString was given.
        if (TrimBlanks(ConnString).isEmpty())
          ArmarConexion();
        else
          gConnString = ConnString;
      },
      [&] {
        if (!PideParametrosSQL) return;
        PideParametros();
        // Cancelling the prompt leaves gOpenFlag false (PideParametros clears it) and stops before
        // the open.
        if (!gOpenFlag) throw runtime::ExitRoutine{};
        ArmarConexion();
      },
      [&] { gCnn()->SetCursorLocation(int(lCursor)); },
      [&] { gCnn()->Open(gConnString, QString(), QString(), -1); },
      [&] {
        // Administrator check.
        if (!ValidaAdmin) {
          // Without ValidaAdmin every user counts as administrator.
          gEsAdmin = true;
          throw runtime::ExitRoutine{};
        }
        // With no database name, or no TA_USUARIOS table, gEsAdmin keeps whatever value it had.
        if (TrimBlanks(gDBName).isEmpty()) throw runtime::ExitRoutine{};
        gCnn()->SetDefaultDatabase(gDBName);
        if (!SharedConnection().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) throw runtime::ExitRoutine{};
        // With MuestraError off, administrator rights are granted without looking the user up.
        if (!MuestraError) {
          gEsAdmin = true;
          throw runtime::ExitRoutine{};
        }
        const QVariant admin =
            DatosTabla(QStringLiteral("ta_usuarios"), gUsuario, QStringLiteral("Administrador"),
                       QStringLiteral("nombre"), 8, QString(), true, false);
        // Administrator only when the Administrador field, parsed as an amount, equals the
        // Currency built from the raw value Scale.
        gEsAdmin = maker::TextToAmount(runtime::TextOf(admin)) ==
                   runtime::Currency::fromRaw(runtime::Currency::Scale);
      },
  };

  // Closes the connection and retries after err::ObjectOpen, but only once per call; after that
  // the error takes the handler's normal path.
  const auto closeAndRetryOnce = [&](const RuntimeError &e) -> std::optional<int> {
    if (e.number == err::ObjectOpen && !retryUsed) {
      gCnn()->Close();
      retryUsed = true;
      return runtime::AnswerRetry;
    }
    return std::nullopt;
  };

  RunSteps(steps, [&](const RuntimeError &e) -> int {
    // Silent mode: no boxes, and once the single retry is spent the open fails with gOpenFlag
    // false.
    if (!MuestraError) {
      if (auto answer = closeAndRetryOnce(e)) return *answer;
      gOpenFlag = false;
      return 0;
    }
    // With provider errors present, the details are shown. Yes asks for the login again and
    // retries with the rebuilt string, while No or a cancelled prompt gives up.
    if (gCnn()->Errors().Count() > 0) {
      const int answer = ui::MsgBox(ConnectionErrorMessage(), ui::vbYesNo + ui::vbCritical,
                                    QStringLiteral(" Error de Conexion a Base de Datos"));
      if (answer != ui::vbYes) {
        gOpenFlag = false;
        return 0;
      }
      // Cleared so that the Errors seen after a retry hold only that attempt's errors.
      gCnn()->Errors().Clear();
      PideParametros();
      if (!gOpenFlag) return 0;
      ArmarConexion();
      return runtime::AnswerRetry;
    }
    // Without provider errors, the one close-and-retry is tried first, then the run-time error's
    // own description is shown.
    if (auto answer = closeAndRetryOnce(e)) return *answer;
    ui::MsgBox(e.description, ui::vbOKOnly);
    gOpenFlag = false;
    return 0;
  });
}

// Closes and reopens the connection with its current string and the shared instance's user and
// password. gOpenFlag ends true only if the last step runs.
void DB_Dll::ReintentaConectar() {
  const std::vector<runtime::Step> steps = {
      [&] { gOpenFlag = false; },
      [&] { gCnn()->SetCommandTimeout(90); },
      [&] { gCnn()->Close(); },
      [&] {
        const DB_Dll &shared = SharedConnection();
        gCnn()->Open(gCnn()->ConnectionString(), shared.gUsuario, shared.gUserPassWord, -1);
      },
      [&] { gOpenFlag = true; },
  };
  RunSteps(steps, [&](const RuntimeError &e) -> int {
    // err::ObjectClosed is answered with AnswerNext and does not clear gOpenFlag.
    if (e.number == err::ObjectClosed) return runtime::AnswerNext;
    gOpenFlag = false;
    // Any other error clears gOpenFlag. Unspecified ends quietly, and the rest go to
    // TratamientoErrores under the name AbrirRecordset.
    if (e.number == err::Unspecified) return 0;
    return TratamientoErrores(e, QVariant(), QStringLiteral("AbrirRecordset"));
  });
}

void DB_Dll::OpenLocalADODB(const QString &ConnString, const QString &CadenaID, const QString &CadenaPWD) {
  // Picks the database file; false when the operator cancelled.
  const auto buscarArchivo = [&] {
    auto &dialog = CmdDlg();
    dialog->setDialogTitle(QStringLiteral("Buscar Base de Datos"));
    dialog->setFilter(QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
    dialog->showOpen();
    gDBName = dialog->fileName();
    return !dialog->cancelled();
  };

  // The operator may pick files for as long as he likes (cancelling ends the call); a refused
  // password is asked for again only a few times, then the error is shown.
  constexpr int kPasswordTries = 3;
  int passwordTries = 0;
  QString passwordClause;
  for (;;) {
    // The file dialog opens only when no database name is set, so a name left from an earlier call
    // is tried first.
    if (TrimBlanks(gDBName).isEmpty() && !buscarArchivo()) return;
    QString cs = ConnString;
    // Without ConnString the string is built from the provider, the file, the user and password
    // under the key names CadenaID and CadenaPWD, and gExtended.
    if (cs.isEmpty())
      cs = QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";") + QStringLiteral("Data Source =") +
           gDBName + QStringLiteral(";") + CadenaID + QStringLiteral("=") + gUsuario + QStringLiteral(";") +
           CadenaPWD + QStringLiteral("=") + gUserPassWord + QStringLiteral(";") + gExtended;
    // The clause from the last refused password is kept for every later attempt, even after a new
    // file is picked.
    cs += passwordClause;
    try {
      gCnn()->Open(cs, QString(), QString(), -1);
      // gConnString is stored only after a successful open.
      gConnString = cs;
      return;
    } catch (const RuntimeError &e) {
      const ado::Errors &errors = gCnn()->Errors();
      const QString state = errors.Count() > 0 ? errors.Item(0).sqlState : QString();
      // These provider states send the operator back to the file dialog. The password counter is
      // not reset.
      if (errors.Count() > 0 && (state == QLatin1String("3024") || state == QLatin1String("3051") ||
                                 state == QLatin1String("3044"))) {
        if (!buscarArchivo()) return;
        continue;
      }
      // The post-increment lets a password be supplied three times; the fourth refusal falls
      // through to the error box.
      if (errors.Count() > 0 && state == QLatin1String("3031") && passwordTries++ < kPasswordTries) {
        // With gIgnoraPassWord set, the stored password is reused instead of being asked for.
        if (gIgnoraPassWord.toBool()) {
          passwordClause =
              QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
        } else {
          const QString answer =
              ui::InputBox(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
          // Whatever InputBox returns is used as the password, including an empty string.
          passwordClause = QStringLiteral(" Jet OLEDB:Database Password=") + answer + QStringLiteral(";");
        }
        continue;
      }
      // Any other error ends the call after showing its number and description.
      ui::MsgBox(QString::number(e.number) + QStringLiteral("  ") + e.description, ui::vbCritical);
      return;
    }
  }
}

// ---- Small pure members: literals, names and dialect.

bool DB_Dll::adodate(const QVariant &Qtype) const {
  // These members forward to the free functions of the same name in db, so callers holding a
  // DB_Dll follow the same rules.
  return db::adodate(Qtype);
}
QString DB_Dll::ADOComilla(const QVariant &Qtype) const {
  return db::ADOComilla(Qtype);
}
bool DB_Dll::ADOText(const QVariant &Qtype) const {
  return db::ADOText(Qtype);
}
bool DB_Dll::ADONumeric(const QVariant &Qtype) const {
  return db::ADONumeric(Qtype);
}
bool DB_Dll::ADOCurrency(const QVariant &Qtype) const {
  return db::ADOCurrency(Qtype);
}
bool DB_Dll::ADOBoolean(const QVariant &Qtype) const {
  return db::ADOBoolean(Qtype);
}
QVariant DB_Dll::SQLValue(QVariant Valor, const QString &Tipo) const {
  return db::SQLValue(std::move(Valor), Tipo);
}
QString DB_Dll::stSTF(QString &rsName, qint16 rnPart) const {
  return db::stSTF(rsName, rnPart);
}
QString DB_Dll::AddBrackets(const QString &rObjName) const {
  return db::AddBrackets(rObjName);
}
QString DB_Dll::StripConnect(const QString &rsTblName) const {
  return db::StripConnect(rsTblName);
}
QString DB_Dll::StripBrackets(const QString &rsObjName) const {
  return db::StripBrackets(rsObjName);
}
QString DB_Dll::StripOwner(QString &rsTblName) const {
  return db::StripOwner(rsTblName);
}
QString DB_Dll::StripFileName(const QString &rsFileName) const {
  return db::StripFileName(rsFileName);
}

QString DB_Dll::SS_TSinonimos(const QString &SQL) const {
  // The rewrite depends on this object's gEsAdmin and on the process-wide Confidencialidad flag.
  return RewriteSynonyms(SQL, gEsAdmin, Confidencialidad());
}

QString DB_Dll::ORACLE_Dicc(const QString &Valor) const {
  // The translation is given the current connection string.
  return TranslateToOracle(Valor, gConnString);
}

void DB_Dll::QConsulta(const QString &, const QVariant &, const QString &, const QString &, const QString &,
                       const QVariant &) {}
void DB_Dll::QGridConsulta(const QString &, const QString &, const QString &, const QVariant &,
                           const QVariant &) {}

}  // namespace db
