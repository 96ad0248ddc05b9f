// The program installed for every user: its folder belongs to root and cannot be written. Started by
// an ordinary user, it keeps what it writes in that user's data folder, and still reads the
// site-wide file an administrator left beside it. As root (CI) the runs go through setpriv as nobody.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include "../demo/sqlite_probe.h"
#include "cli_fixture.h"
#include "qt_gtest.h"
#include "utility.h"
#include "workstation_info.h"

namespace {

const QString kParams = QStringLiteral(
    "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;");

using Outcome = clitest::Result;

class ReadOnlyProgramFolder : public ::testing::Test {
protected:
  void SetUp() override {
    if (geteuid() == 0) {
      const passwd *pw = getpwnam("nobody");
      setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
      if (!pw || setpriv.isEmpty())
        GTEST_SKIP() << "running as root without the user nobody or setpriv (util-linux): no ordinary "
                        "user to start the program as";
      uid = pw->pw_uid;
      gid = pw->pw_gid;
      user = QString::fromLocal8Bit(pw->pw_name);
    } else {
      user = maker::UserName();
    }
    ASSERT_TRUE(root.isValid());
    ASSERT_EQ(chmod(QFile::encodeName(root.path()).constData(), 0755), 0);

    programDir = root.filePath(QStringLiteral("programa"));
    ASSERT_TRUE(QDir().mkpath(programDir));
    program = programDir + QStringLiteral("/ZDLVcpte");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZDLVCPTE_EXE), program));
    // The workstation's login, left beside the program by the administrator for every user.
    const QString section = QSysInfo::machineHostName().trimmed().toUpper() + QLatin1Char('|') +
                            user.toUpper() + QStringLiteral("BaseDeDatos");
    QFile ini(programDir + QStringLiteral("/CN000pr.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write((QLatin1Char('[') + section +
               QStringLiteral("]\r\nServidor=SQLITE\r\nDbName=DEMO\r\nUsuario=") +
               maker::EncodeText(QStringLiteral("ADMIN")) + QStringLiteral("\r\nUserPassWord=\r\n"))
                  .toLatin1());
    ini.close();
    ASSERT_EQ(chmod(QFile::encodeName(programDir).constData(), 0555), 0);
    programFiles = QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    home = root.filePath(QStringLiteral("casa"));
    ASSERT_TRUE(QDir().mkpath(home));
    if (geteuid() == 0) {
      ASSERT_EQ(chown(QFile::encodeName(home).constData(), uid, gid), 0);
    }
    data = home + QStringLiteral("/.local/share/ZDLVcpte");
  }

  void TearDown() override {
    // Let the temporary folder go.
    if (!programDir.isEmpty()) chmod(QFile::encodeName(programDir).constData(), 0755);
  }

  // Runs `exe` as the ordinary user, in their home, with a plain environment.
  Outcome run(const QString &exe, const QStringList &args) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("USER"), user);
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    if (setpriv.isEmpty()) {
      p.start(exe, args);
    } else {
      p.start(setpriv,
              QStringList{QStringLiteral("--reuid=%1").arg(uid), QStringLiteral("--regid=%1").arg(gid),
                          QStringLiteral("--clear-groups"), QStringLiteral("--"), exe} +
                  args);
    }
    return clitest::Finished(p);
  }

  QTemporaryDir root;
  QString setpriv, user, programDir, program, home, data;
  QStringList programFiles;
  uid_t uid = 0;
  gid_t gid = 0;
};

TEST_F(ReadOnlyProgramFolder, AnOrdinaryUserWorksInTheirDataFolderAndReadsTheSiteFiles) {
  // The demo database goes to the user's data folder, as a workstation's first run makes it.
  ASSERT_EQ(run(QStringLiteral("/bin/mkdir"), {QStringLiteral("-p"), data}).status, 0);
  const Outcome demo =
      run(QStringLiteral(ZDLV_DEMO_EXE),
          {data + QStringLiteral("/DEMO.db"), QStringLiteral("--documentos"), QStringLiteral("300")});
  ASSERT_EQ(demo.status, 0) << demo.err.toStdString();
  const QString database = data + QStringLiteral("/DEMO.db");

  // The window: starts, loads and closes, writing its catalogue and its window state.
  const QString png = home + QStringLiteral("/captura.png");
  const Outcome window = run(program, {kParams, QStringLiteral("--captura"), png});
  EXPECT_EQ(window.status, 0) << window.err.toStdString();
  EXPECT_FALSE(QImage(png).isNull());
  EXPECT_TRUE(QFileInfo(data + QStringLiteral("/consultas.qvl")).size() > 0) << "lookup catalogue";
  EXPECT_GT(SqliteProbe(database).Count(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")), 0)
      << "window state";

  // Two pending documents marked with the login of the site-wide CN000pr.INI ("" takes it).
  QList<QVariantList> pending;
  {
    SqliteProbe probe(database);
    pending = probe.Rows(QStringLiteral(
        "SELECT TC, IdComprobante FROM MV_CPTE a WHERE FechaEntCpte IS NULL AND (SELECT COUNT(*) FROM "
        "MV_CPTE b WHERE b.IdComprobante = a.IdComprobante) = 1 ORDER BY Fecha DESC LIMIT 2"));
  }
  ASSERT_EQ(pending.size(), 2);
  const QString keys = home + QStringLiteral("/claves.txt");
  {
    QFile f(keys);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (const QVariantList &row : pending) f.write((row[0].toString() + row[1].toString() + "\n").toUtf8());
  }
  if (geteuid() == 0) {
    ASSERT_EQ(chown(QFile::encodeName(keys).constData(), uid, gid), 0);
  }
  const Outcome marcar = run(program, {QStringLiteral("marcar"), QString(), keys});
  EXPECT_EQ(marcar.status, 0) << marcar.err.toStdString();
  EXPECT_TRUE(marcar.out.startsWith(QStringLiteral("marcados: 2,"))) << marcar.out.toStdString();
  for (const QVariantList &row : pending)
    EXPECT_FALSE(SqliteProbe(database)
                     .Value(QStringLiteral("SELECT FechaEntCpte FROM MV_CPTE WHERE TC = '%1' AND "
                                           "IdComprobante = '%2'")
                                .arg(row[0].toString(), row[1].toString()))
                     .isNull())
        << row[0].toString().toStdString() << row[1].toString().toStdString();

  // The control report of the delivered documents.
  const QString pdf = home + QStringLiteral("/control.pdf");
  const Outcome reporte =
      run(program, {QStringLiteral("reporte"), QString(), pdf, QStringLiteral("--entregados")});
  EXPECT_EQ(reporte.status, 0) << reporte.err.toStdString();
  EXPECT_GT(QFileInfo(pdf).size(), 0);

  // Nothing went wrong on the way, and the program's folder is as the administrator left it.
  EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/QVERR.LOG")));
  EXPECT_EQ(QDir(programDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), programFiles);
}

}  // namespace
