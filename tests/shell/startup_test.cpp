/*
 * Checks IniciarAplicacion against the demo SQLite database. It covers the shared and statistics
 * connections, the timeout read from the statistics configuration, the values copied into the
 * globals and cached settings, the login-form fallback, INI-driven options and the progress
 * banner. The fixture's Start runs start-up with a parameter text. A second Start while the shared
 * connection is open keeps the connection and its parameters but reloads settings and INI values,
 * which several tests use to re-read the INI.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "banner_port.h"
#include "config_store.h"
#include "connection.h"
#include "odbc_settings.h"
#include "parameter_string.h"
#include "ports.h"
#include "scoped_end_program.h"
#include "shell_fixture.h"
#include "workstation_info.h"

namespace {

class Startup : public ShellTest {};

TEST_F(Startup, OpensTheDemoDatabaseAndPreparesTheStartValues) {
  MakeDemo();
  // The launcher names OPERADOR as the logged user, but the connection's user ADMIN is the one
  // that ends up in the global.
  Start(
      QStringLiteral("@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=OPERADOR; "
                     "@Caja=3; @Menu=VTA050;"));
  db::DB_Dll &cnn = db::SharedConnection();
  const shell::Globals &g = shell::G();
  ASSERT_TRUE(cnn.gOpenFlag);
  EXPECT_EQ(cnn.gServidor, QStringLiteral("SQLITE"));
  // The operator named by the launcher gives way to the connection's user.
  EXPECT_EQ(g.gUsuarioLogeado, QStringLiteral("ADMIN"));
  EXPECT_EQ(g.gCaja, QStringLiteral("3"));
  EXPECT_EQ(g.gMenu, QStringLiteral("VTA050"));
  EXPECT_EQ(g.gTimeOut, 120);  // "TimeOut" of QV_ESTADISTICAS
  // The timeout read at start-up is also applied to the shared connection's command timeout.
  EXPECT_EQ(cnn.gCnn()->CommandTimeout(), 120);
  EXPECT_EQ(cnn.gCnn()->IsolationLevel(), 256);
  // The ODBC text is built from the database name and the user, with an empty password.
  EXPECT_EQ(g.gCadenaODBC, QStringLiteral("DSN=DEMO; UID=ADMIN; PWD="));
  EXPECT_EQ(g.gEquipoUsuario, shell::EquipoUsuario(maker::ComputerName(), maker::UserName()));
  EXPECT_EQ(g.gFlatToolbars, 1.0);
  EXPECT_TRUE(shell::EstadisticasConnection().gOpenFlag);
  // The settings were loaded.
  EXPECT_EQ(shell::CachedSettings().gTablaConfiguracion, QStringLiteral("ta_configuracion"));
  EXPECT_EQ(shell::CachedSettings().gCantidadDecimales, QStringLiteral("2"));
  EXPECT_EQ(g.gColorFondo, 16777215);
}

TEST_F(Startup, WithoutStatisticsDatabaseTheTimeOutIs90AndTheRestWorks) {
  MakeDemo();
  // Without the statistics file that connection stays closed. The timeout then falls back to 90,
  // and everything else still loads.
  ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("QV_ESTADISTICAS.db"))));
  Start();
  ASSERT_TRUE(db::SharedConnection().gOpenFlag);
  EXPECT_FALSE(shell::EstadisticasConnection().gOpenFlag);
  EXPECT_EQ(shell::G().gTimeOut, 90);
  EXPECT_EQ(db::SharedConnection().gCnn()->CommandTimeout(), 90);
  EXPECT_EQ(db::SharedConnection().gCnn()->IsolationLevel(), 256);
  EXPECT_EQ(shell::G().gUsuarioLogeado, QStringLiteral("ADMIN"));
  EXPECT_EQ(shell::CachedSettings().gTablaConfiguracion, QStringLiteral("ta_configuracion"));
}

TEST_F(Startup, AMissingTimeOutKeyIsWrittenAsZeroAndReadsAs90) {
  MakeDemo();
  Start();
  // Emptying the configuration table and reconnecting makes start-up write the missing TimeOut key
  // as "0", which is then taken as 90.
  QString sql = QStringLiteral("DELETE FROM TA_CONFIGURACION");
  shell::EstadisticasConnection().EjecutaConsultaSQL(sql);
  shell::ConectarEstadisticas();
  EXPECT_EQ(shell::G().gTimeOut, 90);
  QString aux;
  // Both spellings find the same key, so the lookup ignores letter case.
  EXPECT_EQ(shell::CfgQV(QStringLiteral("TimeOut"), &aux), QStringLiteral("0"));
  EXPECT_EQ(shell::CfgQV(QStringLiteral("TIMEOUT")), QStringLiteral("0"));
}

TEST_F(Startup, StatisticsFileSitsBesideACompanyFileGivenByItsPath) {
  const QString sub = dir.file(QStringLiteral("datos"));
  ASSERT_TRUE(QDir().mkpath(sub));
  demo::Options options;
  options.documentos = 3;
  // The company file is given by its full path in a subfolder. The statistics file is found beside
  // it, so the timeout is 120 rather than 90.
  demo::CreateDemoDatabase(sub + QStringLiteral("/EMPRESA.db"), options);
  Start(QStringLiteral("@Server=SQLITE; @DbName=%1/EMPRESA; @Usuario=ADMIN; @Password=;").arg(sub));
  ASSERT_TRUE(db::SharedConnection().gOpenFlag);
  EXPECT_TRUE(shell::EstadisticasConnection().gOpenFlag);
  EXPECT_EQ(shell::G().gTimeOut, 120);
}

TEST_F(Startup, AnOpenConnectionSkipsTheParametersButLoadsTheRest) {
  MakeDemo();
  Start();
  // Settings and two globals are cleared first, so the second Start can be seen to rebuild some
  // values and leave others alone.
  shell::ResetSettings();
  shell::G().gCaja = QStringLiteral("9");
  shell::G().gCadenaODBC.clear();
  Start(QStringLiteral("@Server=OTRO; @DbName=OTRA; @Caja=5;"));
  // The new server, database and register are ignored, while the ODBC text and the settings are
  // rebuilt.
  EXPECT_EQ(db::SharedConnection().gServidor, QStringLiteral("SQLITE"));
  EXPECT_EQ(db::SharedConnection().gDBName, QStringLiteral("DEMO"));
  EXPECT_EQ(shell::G().gCaja, QStringLiteral("9"));
  EXPECT_EQ(shell::G().gCadenaODBC, QStringLiteral("DSN=DEMO; UID=ADMIN; PWD="));
  EXPECT_EQ(shell::CachedSettings().gTablaConfiguracion, QStringLiteral("ta_configuracion"));
}

TEST_F(Startup, IniDefaultsReachTheLoginFormAndCancellingEndsTheProgram) {
  db::LoginFields shown;
  int prompts = 0;
  // The prompt records what it was shown and then cancels.
  db::SetLoginPrompt([&](db::LoginFields &fields) {
    shown = fields;
    ++prompts;
    fields.Aceptar = false;
  });
  // Ending the program is turned into a ProgramEnded exception, so the test keeps running after
  // start-up gives up.
  ui::testing::ScopedEndProgram end;
  QString cadena;
  // An empty launcher text sends start-up through the INI branch, whose defaults fill the login
  // form.
  EXPECT_THROW(shell::IniciarAplicacion(true, QString(), cadena, 3), ui::testing::ProgramEnded);
  // Clearing the prompt keeps the lambda, which captures locals, from being called after this
  // test.
  db::SetLoginPrompt(nullptr);
  EXPECT_TRUE(end.ended());
  EXPECT_EQ(prompts, 1);
  EXPECT_EQ(shown.TxtUserId, QStringLiteral("Quorvel"));
  EXPECT_EQ(shown.TxtUserPassword, QStringLiteral("mirlosa"));
  EXPECT_EQ(shown.TxtServidor, QString());
  EXPECT_FALSE(db::SharedConnection().gOpenFlag);
}

TEST_F(Startup, FlatToolbarsIsTheLeadingNumberOfTheIdentitySection) {
  MakeDemo();
  Start();
  const QByteArray section = shell::G().gEquipoUsuario.toLatin1();
  // Only the leading number counts: "2abc" gives 2, " 1.5" gives 1.5 after the blank, and text
  // with no number gives 0.
  const std::pair<const char *, double> cases[] = {{"0", 0}, {"2abc", 2}, {" 1.5", 1.5}, {"abc", 0}};
  for (const auto &[value, expected] : cases) {
    SCOPED_TRACE(value);
    // The section name is the workstation identity computed at the first start.
    WriteIni("[" + section + "]\nFlatToolbars=" + value + "\n");
    Start();  // the open connection skips the parameters, not the INI
    EXPECT_EQ(shell::G().gFlatToolbars, expected);
  }
}

TEST_F(Startup, OdbcDriverNamesComeFromTheIni) {
  MakeDemo();
  WriteIni("[Conexion]\nDriverSQLServer=ODBC Driver 18 for SQL Server\n");
  // ODBC settings are process-wide, so they are saved and restored at the end.
  const ado::OdbcSettings before = ado::CurrentOdbcSettings();
  Start();
  EXPECT_EQ(ado::CurrentOdbcSettings().sqlServerDriver, QStringLiteral("ODBC Driver 18 for SQL Server"));
  // A driver missing from the INI keeps its default.
  EXPECT_EQ(ado::CurrentOdbcSettings().oracleDriver, ado::OdbcSettings().oracleDriver);
  ado::SetOdbcSettings(before);
}

}  // namespace

namespace {

// Records the start-up's use of the progress banner.
class RecordingBanner : public db::BannerPort {
public:
  // The calls in the order start-up made them.
  QStringList calls;
  void CartelInicio(const QString &Titulo, qint16 PermiteCancelar) override {
    calls << QStringLiteral("CartelInicio %1 %2").arg(Titulo).arg(PermiteCancelar);
  }
  void CartelMostrar(bool &Cancelado, const std::optional<QVariant> &L1, const std::optional<QVariant> &l2,
                     const std::optional<QVariant> &l3) override {
    // Never reports a cancel, so start-up continues.
    Cancelado = false;
    // Absent lines are recorded as empty and joined with "|".
    calls << QStringLiteral("CartelMostrar ") + QStringList{L1.value_or(QString()).toString(),
                                                            l2.value_or(QString()).toString(),
                                                            l3.value_or(QString()).toString()}
                                                    .join(u'|');
  }
  void CartelCerrar() override { calls << QStringLiteral("CartelCerrar"); }
};

TEST_F(Startup, TheBannerShowsWhileConnectingAndClosesAtTheEnd) {
  MakeDemo();
  RecordingBanner banner;
  // The banner is installed only around Start and removed before the checks, so nothing reaches
  // the local object after it goes out of scope.
  db::SetBanner(&banner);
  Start();
  db::SetBanner(nullptr);
  ASSERT_TRUE(db::SharedConnection().gOpenFlag);
  // The second banner line is the executable's file name without its last suffix.
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
  // Exactly one start, one show and one close, in that order, with 0 passed for PermiteCancelar.
  EXPECT_EQ(banner.calls, (QStringList{"CartelInicio Conectando Base de Datos 0",
                                       "CartelMostrar Iniciando Aplicacion|" + program + "|Espere por favor",
                                       "CartelCerrar"}));
}

}  // namespace
