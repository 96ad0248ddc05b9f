/*
 * Runs the built demo executable as a separate process with QProcess and checks what it leaves on
 * disk and how it exits. Tool starts the program, waits for it and collects its exit code and both
 * output streams as UTF-8 text. The first test runs the same arguments three times: the first run
 * must succeed, the second must refuse with exit code 1, and adding --forzar must succeed again.
 * The second test checks that every malformed command line exits with code 2, prints the usage,
 * and creates no file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "qt_gtest.h"
#include "sqlite_probe.h"
#include "temp_program_dir.h"

namespace {

struct ToolRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// Waits at most 120000 ms (two minutes), then reads whatever output the child has written.
ToolRun Tool(const QStringList &args) {
  QProcess p;
  p.start(QStringLiteral(ZDLV_DEMO_EXE), args);
  p.waitForFinished(120000);
  return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

TEST(DemoTool, WritesBothDatabasesAndRefusesToOverwrite) {
  TempProgramDir dir;
  const QString file = dir.file(QStringLiteral("EMPRESA.db"));
  const QStringList args{file,
                         QStringLiteral("--documentos"),
                         QStringLiteral("50"),
                         QStringLiteral("--semilla=3"),
                         QStringLiteral("--hoy"),
                         QStringLiteral("2024-03-31")};
  const ToolRun first = Tool(args);
  ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
  // Counts only the V_MV_CPTE rows dated on or before the --hoy date, so it must match the 50
  // documents asked for.
  EXPECT_EQ(
      SqliteProbe(file).Count(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE Fecha <= '2024-03-31'")),
      50);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("QV_ESTADISTICAS.db"))));

  // Runs the identical arguments again, with the database from the first run still in place.
  const ToolRun again = Tool(args);
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(again.err.contains(QStringLiteral("ya existe"))) << again.err.toStdString();
  EXPECT_EQ(Tool(args + QStringList{QStringLiteral("--forzar")}).exitCode, 0);
}

TEST(DemoTool, BadArgumentsShowTheUsageAndExitWithTwo) {
  TempProgramDir dir;
  const QString file = dir.file(QStringLiteral("X.db"));
  // Each case is malformed in one way: no arguments, --documentos with no value, a non-numeric
  // count, a negative seed, a date not in yyyy-MM-dd form, an unknown option, or two file names.
  const QList<QStringList> cases{
      {},
      {file, QStringLiteral("--documentos")},
      {file, QStringLiteral("--documentos"), QStringLiteral("muchos")},
      {file, QStringLiteral("--semilla"), QStringLiteral("-1")},
      {file, QStringLiteral("--hoy"), QStringLiteral("15/11/2024")},
      {file, QStringLiteral("--desconocida")},
      {file, dir.file(QStringLiteral("Y.db"))},
  };
  for (const QStringList &args : cases) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("Uso: zdlv-demo"))) << r.err.toStdString();
  }
  // None of the refused runs may have created the named database file.
  EXPECT_FALSE(QFile::exists(file));
}
