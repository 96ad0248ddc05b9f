// The program itself: ZDLVcpte copied into a fresh directory beside a demo database, run headless.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>

#include "demo_database.h"
#include "qt_gtest.h"
#include "temp_program_dir.h"

namespace {

const QString kParams = QStringLiteral(
    "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;");

class ProgramTest : public ::testing::Test {
protected:
  void SetUp() override {
    program = dir.file(QStringLiteral("ZDLVcpte"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZDLVCPTE_EXE), program));
    demo::Options options;
    options.documentos = 300;
    options.hoy = QDate::currentDate();
    demo::CreateDemoDatabase(dir.file(QStringLiteral("DEMO.db")), options);
  }

  // Runs the program; its exit code, or -1 when it did not end in time.
  int run(const QStringList &args, QString *errors = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), dir.file(QStringLiteral("casa")));
    env.remove(QStringLiteral("XDG_DATA_HOME"));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      return -1;
    }
    if (errors) *errors = QString::fromLocal8Bit(p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  }

  TempProgramDir dir;
  QString program;
};

TEST_F(ProgramTest, CapturaSavesTheLoadedWindow) {
  const QString png = dir.file(QStringLiteral("captura.png"));
  EXPECT_EQ(run({kParams, QStringLiteral("--captura"), png}), 0);
  QImage image;
  ASSERT_TRUE(image.load(png));
  // At least the window's design size (8970 x 8160 twips at 96 dpi): wider so that every list column
  // shows, taller by the toolbar and the bands above and below the lists; not an empty grab.
  EXPECT_GE(image.height(), 544);
  EXPECT_GT(image.width(), 598);
  QSet<QRgb> colours;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); y += 3)
    for (int x = 0; x < rgb.width(); x += 3) colours.insert(rgb.pixel(x, y));
  EXPECT_GT(colours.size(), 20);
  // Nothing went wrong on the way: no error was logged beside the program.
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("QVERR.LOG"))));
  // A folder that can be written keeps what the program writes; the user's data folder stays unmade.
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("consultas.qvl"))));
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("casa/.local/share/ZDLVcpte"))));
}

TEST_F(ProgramTest, UnknownOptionIsAUsageError) {
  QString errors;
  EXPECT_EQ(run({kParams, QStringLiteral("--otra")}, &errors), 2);
  EXPECT_TRUE(errors.contains(QStringLiteral("--captura"))) << errors.toStdString();
}

}  // namespace
