// "Registrar" on the embedded engine, the auxiliary program, the desktop shortcut and the wait for
// a command.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "connection.h"
#include "connection_registry.h"
#include "demo_database.h"
#include "login_fixture.h"
#include "utility.h"

namespace {

// Puts two demo databases, DEMO.db and empresa.db, in the program directory, each with five
// documents and a fixed "hoy".
class Registrar : public LoginTest {
protected:
  void SetUp() override {
    demo::Options options;
    options.documentos = 5;
    options.hoy = QDate(2026, 3, 15);
    // The connection test asks for the database name upper-cased: "demo" passes it, "empresa"
    // (a file in lower case) needs the full open with the typed user.
    demo::CreateDemoDatabase(dir.file(QStringLiteral("DEMO.db")), options);
    demo::CreateDemoDatabase(dir.file(QStringLiteral("empresa.db")), options);
  }

  // Fills the boxes as the operator would. The password is always cleared and the user defaults to
  // empty.
  void type(frmAcceso &form, const QString &server, const QString &database, const QString &user = {}) {
    form.TxtServidor->setText(server);
    form.TxtDbName->setText(database);
    form.TxtUserId->setText(user);
    form.TxtUserPassword->setText(QString());
  }
  // Builds the line the writer is expected to append: the name, the database as database and as
  // user, EncodeText of the database as the password, then the server, ending in CRLF.
  static QByteArray line(const char *name, const QString &database, const char *server) {
    return QByteArray(name) + ',' + database.toLatin1() + ',' + database.toLatin1() + ',' +
           maker::EncodeText(database).toLatin1() + ',' + server + "\r\n";
  }
};

TEST_F(Registrar, TheRegistrationMatrix) {
  db::DB_Dll &cnn = db::SharedConnection();
  frmAcceso form;
  ASSERT_EQ(form.lstBases->count(), 0);

  // The database name opens as user and password: written without the full open.
  type(form, QStringLiteral(" SQLite "), QStringLiteral(" demo "));
  // Blanks around server and database are dropped. The registered name is "SERVER / DATABASE"
  // upper-cased, while the line keeps database and server in their typed case.
  form.CmdRegistrar->click();
  QByteArray expected = line("SQLITE / DEMO", QStringLiteral("demo"), "SQLite");
  EXPECT_EQ(registry(), expected);
  EXPECT_TRUE(cnn.gDBName.isEmpty());  // the full open did not run
  EXPECT_EQ(listed(form), QStringList{"SQLITE / DEMO"});

  // The same name again, with a port typed: nothing written.
  dialogs.expectExact(QStringLiteral("La conexion que intenta registrar ya existe "))
      .title(QStringLiteral("Atencion"))
      .style(ui::vbInformation);
  // The duplicate check goes by the built name, without letter case or the ":port" part:
  // "sqlite:1500" with "Demo" gives the name already listed.
  type(form, QStringLiteral("sqlite:1500"), QStringLiteral("Demo"));
  form.CmdRegistrar->click();
  EXPECT_EQ(registry(), expected);
  EXPECT_EQ(dialogs.pending(), 0);

  // The test fails, the full open with the typed user works: written.
  type(form, QStringLiteral("SQLITE"), QStringLiteral("empresa"), QStringLiteral("ADMIN"));
  // "empresa" fails the upper-cased test, so the full open with ADMIN runs. It sets gDBName on the
  // shared connection, which is closed again afterwards.
  form.CmdRegistrar->click();
  expected += line("SQLITE / EMPRESA", QStringLiteral("empresa"), "SQLITE");
  EXPECT_EQ(registry(), expected);
  EXPECT_EQ(cnn.gDBName, QStringLiteral("empresa"));
  EXPECT_EQ(cnn.gCnn()->State(), 0);  // the program's connection is left closed
  EXPECT_EQ(listed(form), (QStringList{"SQLITE / DEMO", "SQLITE / EMPRESA"}));
  // After a write the list is refilled with its first row current, so the boxes show the first
  // entry again; Puerto() reads 1433, as neither entry names a port.
  EXPECT_EQ(form.lstBases->currentRow(), 0);
  EXPECT_EQ(form.TxtDbName->text(), QStringLiteral("demo"));
  EXPECT_EQ(form.Puerto().toInt(), 1433);

  // Neither opens: the connection class asks, then the failure is told and nothing written.
  dialogs.expect(QStringLiteral("Desea Intentarlo Nuevamente???"), ui::vbNo);
  dialogs
      .expectExact(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR SQLITE VERIFIQUE EL NOMBRE DE USUARIO Y "
                                  "PASSWORD INGRESADO"))
      .title(QStringLiteral("AVISO AL OPERADOR"))
      .style(ui::vbInformation);
  type(form, QStringLiteral("SQLITE"), QStringLiteral("nada"), QStringLiteral("ADMIN"));
  form.CmdRegistrar->click();
  EXPECT_EQ(registry(), expected);
  EXPECT_FALSE(cnn.gOpenFlag);
  EXPECT_EQ(dialogs.pending(), 0);
  // The failed open leaves no database file behind for the name tried.
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("nada.db"))));
}

// Such a line would read back with its fields shifted: refused before any connection is tried.
TEST_F(Registrar, ACommaInTheServerOrTheDatabaseIsRefusedWithAClearMessage) {
  db::DB_Dll &cnn = db::SharedConnection();
  frmAcceso form;
  const struct {
    const char *server, *database, *message;
  } cases[] = {
      {"SQLITE", "demo,x",
       "No se puede registrar la conexión: la base de datos no puede contener comas (\"demo,x\")."},
      {"SQLITE,1433", "demo",
       "No se puede registrar la conexión: el servidor no puede contener comas (\"SQLITE,1433\")."},
  };
  // Each case must show exactly one exclamation message. The check runs before any open, so
  // gDBName stays empty, the connection stays closed and BASES.TXT is never created.
  for (const auto &c : cases) {
    dialogs.expectExact(QString::fromUtf8(c.message))
        .title(QStringLiteral("Atencion"))
        .style(ui::vbExclamation);
    type(form, QString::fromUtf8(c.server), QString::fromUtf8(c.database));
    form.CmdRegistrar->click();
    EXPECT_EQ(dialogs.pending(), 0);
  }
  EXPECT_FALSE(QFileInfo::exists(login::RegistryPath()));
  EXPECT_TRUE(cnn.gDBName.isEmpty());
  EXPECT_FALSE(cnn.gOpenFlag);
  EXPECT_EQ(form.lstBases->count(), 0);
}

TEST_F(Registrar, TheAuxiliaryProgramIsStartedWithServerAndDatabaseWhenItIsThere) {
  const QString marker = dir.file(QStringLiteral("odbc_args.txt"));
  {
    // The script named ODBC.exe writes its first argument and its argument count to a temporary
    // file and then renames it. The marker therefore appears whole or not at all.
    QFile script(dir.file(QStringLiteral("ODBC.exe")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" > \"$0.tmp\" && mv \"$0.tmp\" \"" +
                 marker.toUtf8() + "\"\n");
  }
  QFile::setPermissions(dir.file(QStringLiteral("ODBC.exe")),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // Set beforehand to show that the argument carries the connection's database, not the one typed.
  db::SharedConnection().gDBName = QStringLiteral("PREVIA");
  frmAcceso form;
  type(form, QStringLiteral("SQLITE"), QStringLiteral("demo"));
  form.CmdRegistrar->click();
  EXPECT_EQ(registry(), line("SQLITE / DEMO", QStringLiteral("demo"), "SQLITE"));
  QElapsedTimer waited;
  waited.start();
  while (!QFileInfo::exists(marker) && waited.elapsed() < 10000) QTest::qWait(20);
  QFile args(marker);
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  // After a passed test the database is still the one the program was connected to.
  EXPECT_EQ(args.readAll(), QByteArray("Server=SQLITE;DB=PREVIA;|1"));
}

// With no ODBC.exe in the program directory, the line is still written and no dialog of any kind
// is shown.
TEST_F(Registrar, WithoutTheAuxiliaryProgramNothingIsStartedOrAsked) {
  frmAcceso form;
  type(form, QStringLiteral("SQLITE"), QStringLiteral("demo"));
  form.CmdRegistrar->click();
  EXPECT_EQ(registry(), line("SQLITE / DEMO", QStringLiteral("demo"), "SQLITE"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(LoginTest, EjecutarCmdRegDBWaitsForTheCommandOrSaysItCouldNotStart) {
  frmAcceso form;
  QString error;
  const QString out = dir.file(QStringLiteral("hecho"));
  // The call returns true only once the command has ended, so the file touched after the 0.2 s
  // sleep is already there.
  EXPECT_TRUE(form.EjecutarCmdRegDB(QStringLiteral("sh -c \"sleep 0.2; touch '%1'\"").arg(out), error));
  EXPECT_TRUE(QFileInfo::exists(out));  // it had ended when the call returned
  EXPECT_TRUE(error.isEmpty());
  // A program that does not exist gives false and the fixed error text.
  EXPECT_FALSE(form.EjecutarCmdRegDB(dir.file(QStringLiteral("no-existe")), error));
  EXPECT_EQ(error, QStringLiteral("Error al ejecutar el comando"));
}

// A home folder of its own, with the XDG desktop directory named in user-dirs.dirs.
class Shortcut : public LoginTest {
protected:
  // HOME and XDG_CONFIG_HOME are saved and pointed into a temporary directory, so the desktop
  // folder is looked up there.
  void SetUp() override {
    saved_ = {{"HOME", qgetenv("HOME")}, {"XDG_CONFIG_HOME", qgetenv("XDG_CONFIG_HOME")}};
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
  }
  void TearDown() override {
    // Puts back each saved variable, then runs the common checks.
    for (const auto &[name, value] : saved_) qputenv(name, value);
    LoginTest::TearDown();
  }
  // Writes user-dirs.dirs holding only XDG_DESKTOP_DIR. Its value may use $HOME, which the lookup
  // must resolve to the temporary home.
  void desktopDir(const QByteArray &line) {
    QDir(home.path()).mkpath(QStringLiteral(".config"));
    QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"" + line + "\"\n");
  }

  QTemporaryDir home;
  std::vector<std::pair<const char *, QByteArray>> saved_;
};

// An existing launcher is overwritten, not appended to, and the new one is executable. Exec quotes
// the absolute path of the running program, and no dialog is shown.
TEST_F(Shortcut, TheLauncherGoesToTheXdgDesktopAndReplacesAnOldOne) {
  desktopDir("$HOME/Escritorio");
  const QString path = home.filePath(QStringLiteral("Escritorio/Keltavo.desktop"));
  QDir(home.path()).mkpath(QStringLiteral("Escritorio"));
  {
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("viejo contenido que no debe quedar\n");
  }
  frmAcceso form;
  form.CmdLineaComando->click();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QString program = QFileInfo(QCoreApplication::applicationFilePath()).absoluteFilePath();
  EXPECT_EQ(lines.value(0), QStringLiteral("[Desktop Entry]"));
  EXPECT_TRUE(lines.contains(QStringLiteral("Type=Application")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Name=Keltavo")));
  EXPECT_TRUE(lines.contains(QStringLiteral("Exec=\"") + program + QLatin1Char('"')));
  EXPECT_TRUE(lines.contains(QStringLiteral("Icon=application-x-executable")));
  EXPECT_FALSE(lines.join(u' ').contains(QStringLiteral("viejo")));
  EXPECT_TRUE(QFileInfo(path).isExecutable());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Without user-dirs.dirs the launcher goes to $HOME/Desktop, which the test never creates.
TEST_F(Shortcut, WithoutXdgSettingTheDesktopIsTheHomeDesktopFolder) {
  frmAcceso form;
  form.CmdLineaComando->click();
  EXPECT_TRUE(QFileInfo(home.filePath(QStringLiteral("Desktop/Keltavo.desktop"))).isExecutable());
}

// A plain file named archivo sits where a folder is needed, so the desktop cannot be made. One
// exclamation message is shown, and it names the launcher's full path.
TEST_F(Shortcut, ADesktopThatCannotBeWrittenIsToldToTheOperator) {
  {
    QFile blocker(home.filePath(QStringLiteral("archivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }
  desktopDir("$HOME/archivo/Escritorio");
  dialogs.expect(QStringLiteral("No se pudo crear el acceso directo en el escritorio."))
      .style(ui::vbExclamation);
  frmAcceso form;
  form.CmdLineaComando->click();
  EXPECT_EQ(dialogs.pending(), 0);
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("archivo/Escritorio/Keltavo.desktop")));
}

}  // namespace
