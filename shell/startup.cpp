/*
 * Brings the program up. IniciarAplicacion runs a fixed chain of steps: it picks the parameter
 * text (the argument, the process command line or the INI) and fills the shared connection from
 * it. It then opens that connection and calls ConectarEstadisticas to learn the command time-out
 * before applying the time-out to the shared connection. G() holds the process-wide results, and
 * the statistics connection lives in a slot made on first use and released when the application
 * shuts down. A shared connection that is already open skips the parameter, opening and time-out
 * steps, but the steps that need a database name still run.
 */
#include "startup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <memory>

#include "access_log.h"
#include "banner_port.h"
#include "config_store.h"
#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "ini_reader.h"
#include "lookup_catalogue.h"
#include "odbc_settings.h"
#include "parameter_string.h"
#include "program_dir.h"
#include "setting_rules.h"
#include "sibling_programs.h"
#include "step_runner.h"
#include "utility.h"
#include "workstation_info.h"

namespace shell {

namespace {

const QString kIni = QStringLiteral("CN000pr.INI");
const QString kEstadisticas = QStringLiteral("QV_ESTADISTICAS");
constexpr long kReadUncommitted = 256;

std::unique_ptr<db::DB_Dll> &EstadisticasSlot() {
  static std::unique_ptr<db::DB_Dll> connection;
  return connection;
}

// The process command line after the program's name, as one text.
QString CommandLine() {
  const QStringList args = QCoreApplication::arguments();
  // Arguments are joined with single blanks, so the arguments a and b give the same text as the
  // single argument "a b".
  return args.mid(1).join(QLatin1Char(' '));
}

// The ODBC driver names come from CN000pr.INI [Conexion]; the built-in ones stay when absent.
void ReadOdbcSettings() {
  ado::OdbcSettings s;
  const QString section = QStringLiteral("Conexion");
  // Each key falls back to the value the settings object already holds, so a missing key keeps the
  // built-in default.
  s.sqlServerDriver =
      maker::ReadIniKey(kIni, section, QString::fromLatin1(ado::kSqlServerDriverKey), s.sqlServerDriver);
  s.oracleDriver =
      maker::ReadIniKey(kIni, section, QString::fromLatin1(ado::kOracleDriverKey), s.oracleDriver);
  s.tdsVersion = maker::ReadIniKey(kIni, section, QStringLiteral("TDS_Version"), s.tdsVersion);
  ado::SetOdbcSettings(s);
}

// The statistics database sits on the same server as the company one. On the embedded engine a
// company file given by its path has the statistics file beside it; a bare name resolves as the
// company's does (the program's directory, or first the user's data folder when that is read-only).
QString EstadisticasDbName(const db::DB_Dll &company) {
  // With SQLITE and "/data/emp.db" the result is "/data/QV_ESTADISTICAS"; any other server, or a
  // relative name, gives the bare name.
  if (company.gServidor.trimmed().compare(QStringLiteral("SQLITE"), Qt::CaseInsensitive) == 0 &&
      QDir::isAbsolutePath(company.gDBName.trimmed()))
    return QFileInfo(company.gDBName.trimmed()).dir().filePath(kEstadisticas);
  return kEstadisticas;
}

}  // namespace

Globals &G() {
  static Globals globals;
  return globals;
}

void ResetGlobals() {
  G() = Globals();
}

QString NormalizarServidor(const QString &servidor) {
  QString s = servidor;
  const qsizetype slash = s.indexOf(QLatin1Char('/'));
  if (slash >= 0) s = s.mid(slash + 1);
  const qsizetype colon = s.indexOf(QLatin1Char(':'));
  if (colon >= 0) s = s.left(colon);
  return s;
}

db::DB_Dll &EstadisticasConnection() {
  auto &slot = EstadisticasSlot();
  if (!slot) {
    slot = std::make_unique<db::DB_Dll>();
    // Without an application object no post routine is registered, and the object lasts until
    // static destruction.
    if (QCoreApplication::instance()) qAddPostRoutine(ReleaseEstadisticasConnection);
  }
  return *slot;
}

void ReleaseEstadisticasConnection() {
  if (!EstadisticasSlot()) return;
  // The post routine is unregistered first so the list never holds this function once for each
  // object made again later.
  qRemovePostRoutine(ReleaseEstadisticasConnection);
  EstadisticasSlot().reset();
}

void ConectarEstadisticas() {
  Globals &g = G();
  db::DB_Dll &shared = db::SharedConnection();
  // The time-out starts at 90, so a database that does not open leaves that value.
  const std::vector<runtime::Step> steps = {
      [&] { g.gTimeOut = 90; },
      [&] {
        db::DB_Dll &stats = EstadisticasConnection();
        // A statistics connection left open by an earlier call is closed before its values are
        // replaced and it is opened again.
        if (stats.gOpenFlag) stats.gCnn()->Close();
      },
      [&] {
        // User and password come from ReadConexionSettings, not from the shared connection; only
        // the server is shared.
        const ConexionSettings login = ReadConexionSettings();
        db::DB_Dll &stats = EstadisticasConnection();
        stats.gProveedor = db::DB_Dll::pSQLOLEDB();
        stats.gServidor = shared.gServidor;
        stats.gDBName = EstadisticasDbName(shared);
        stats.gUsuario = login.usuarioEstadisticas;
        stats.gUserPassWord = login.claveEstadisticas;
      },
      [&] { EstadisticasConnection().OpenServerADODB(false, 3, QString(), true, false); },
      [&] {
        db::DB_Dll &stats = EstadisticasConnection();
        if (!stats.gOpenFlag) return;
        stats.gCnn()->SetDefaultDatabase(stats.gDBName);
        // A key whose text has no leading number gives 0, which triggers the write below and the
        // fallback to 90.
        g.gTimeOut = rules::Number(CfgQV(QStringLiteral("TimeOut")));
        // Written as 0 so that the key exists for the administrator to fill.
        if (g.gTimeOut == 0)
          GrabaCfgQV(QStringLiteral("TimeOut"), g.gTimeOut, QString(), false, QStringLiteral("BaseDeDatos"));
      },
      [&] {
        if (g.gTimeOut == 0) g.gTimeOut = 90;
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

void IniciarAplicacion(bool usarIni, const QString &parametros, QString &cadenaConexion,
                       long ubicacionCursor) {
  Globals &g = G();
  db::DB_Dll &cnn = db::SharedConnection();
  QString texto;
  ConnectionParameters p;
  bool yaConectada = false;  // an open connection skips the parameters and the opening
  bool sinBase = false;      // no database name skips what depends on it

  const std::vector<runtime::Step> steps = {
      [&] { db::Banner().CartelInicio(QStringLiteral("Conectando Base de Datos"), 0); },
      [&] {
        bool cancelado = false;
        db::Banner().CartelMostrar(
            cancelado, QVariant(QStringLiteral("Iniciando Aplicacion")),
            QVariant(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName()),
            QVariant(QStringLiteral("Espere por favor")));
      },
      [&] {
        g.gDirectorioAplicacion = maker::PathWithSeparator(runtime::ProgramDir());
        g.gArchivoAyuda = g.gDirectorioAplicacion + QStringLiteral("htmlhelp/orbitexplus.chm");
      },
      [&] {
        g.gColorLetra = 0;
        g.gColorFondo = 0xFFFFFF;
      },
      [&] { texto = parametros.isEmpty() ? CommandLine() : parametros; },
      [&] {
        // The INI is read only when the caller allows it and neither the argument nor the command
        // line gave any text; it is looked up by computer and user name.
        if (texto.trimmed().isEmpty() && usarIni)
          texto = ParametrosDesdeIni(maker::ComputerName(), maker::UserName());
      },
      [&] { g.gEquipoUsuario = EquipoUsuario(maker::ComputerName(), maker::UserName()); },
      [&] {
        // The value is read from the section named by gEquipoUsuario, so it depends on the step
        // above; a missing key gives 1.
        g.gFlatToolbars =
            maker::TextToAmount(maker::ReadIniKey(kIni, g.gEquipoUsuario, QStringLiteral("FlatToolbars"),
                                                  QStringLiteral("1")))
                .toDouble();
      },
      [&] { yaConectada = cnn.gOpenFlag; },
      [&] {
        if (yaConectada) return;
        // Only a connection that is not yet open takes the parsed values; otherwise gMenu, gCaja
        // and the rest keep what they had.
        p = ReadParameterString(texto);
        g.gParametroAdicional = p.parametroAdicional;
        g.gMenu = p.menu;
        g.gUsuarioLogeado = p.usuarioLogeado;
        g.gCaja = p.caja;
      },
      [&] {
        if (yaConectada) return;
        cnn.gUsuario = p.usuario;
        cnn.gDBName = p.dbName;
        cnn.gUserPassWord = p.password;
        cnn.gServidor = NormalizarServidor(p.server);
      },
      [&] {
        if (!yaConectada) ReadOdbcSettings();
      },
      [&] {
        if (yaConectada) return;
        // The first argument is true when the server or the user is blank, for example when no
        // parameter text was found at all.
        const bool pide = cnn.gServidor.trimmed().isEmpty() || cnn.gUsuario.trimmed().isEmpty();
        cnn.OpenServerADODB(pide, ubicacionCursor, cadenaConexion, true, true);
      },
      [&] {
        // A connection that still did not open ends the program here; the later steps assume an
        // open one.
        if (!yaConectada && !cnn.gOpenFlag) ui::EndProgram(0);
      },
      [&] {
        if (!yaConectada) ConectarEstadisticas();
      },
      [&] {
        // Once the connection is open, the logged user from the parameter string is replaced by
        // the connection's user; ParametrosHermano passes this value on.
        if (!yaConectada) g.gUsuarioLogeado = cnn.gUsuario;
      },
      [&] {
        // This uses the gTimeOut that ConectarEstadisticas has just set, so the two steps cannot
        // be swapped.
        if (!yaConectada) cnn.gCnn()->SetCommandTimeout(g.gTimeOut);
      },
      [&] {
        if (!yaConectada) cnn.gCnn()->SetIsolationLevel(kReadUncommitted);
      },
      [&] { sinBase = cnn.gDBName.trimmed().isEmpty(); },
      [&] {
        // The database name is used as the DSN and the password is carried in clear, for example
        // "DSN=D; UID=U; PWD=P".
        if (!sinBase)
          g.gCadenaODBC = QStringLiteral("DSN=") + cnn.gDBName + QStringLiteral("; UID=") + cnn.gUsuario +
                          QStringLiteral("; PWD=") + cnn.gUserPassWord;
      },
      [&] {
        if (!sinBase) cnn.gCnn()->SetDefaultDatabase(cnn.gDBName);
      },
      [&] {
        // A catalogue that cannot be written must not cost the settings below.
        runtime::RunSteps({[] {
                            const QString ruta = RutaCatalogoConsultas();
                            // A missing catalogue is created at the new-catalogue path, which may
                            // differ from the path just tested.
                            if (!ExisteArchivo(ruta)) CrearCatalogoConsultas(RutaNuevoCatalogoConsultas());
                          }},
                          runtime::SkipSilently);
      },
      [&] {
        if (!sinBase) CargarConfiguracion(g.gDirectorioAplicacion);
      },
      [&] { RegistrarAcceso(QString()); },
      [&] { db::Banner().CartelCerrar(); },
  };
  // The banner closes first; an invalid argument goes on with the next step, anything else
  // abandons the rest silently.
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    // Closing the banner here keeps a failure from leaving it on screen, even when the chain goes
    // on.
    db::Banner().CartelCerrar();
    return e.number == runtime::err::InvalidProcedureCall ? runtime::AnswerNext : 0;
  });
}

}  // namespace shell
