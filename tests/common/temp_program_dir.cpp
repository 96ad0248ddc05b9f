#include "temp_program_dir.h"

#include <QDir>
#include <QFile>

#include "program_dir.h"

TempProgramDir::TempProgramDir() : dir_(QDir::tempPath() + "/zdlv-test-XXXXXX") {
  previous_ = runtime::ProgramDir();
  runtime::SetProgramDir(dir_.path());
  // The application's error log goes to TEMP: a folder of the test's own, never the machine's.
  hadTemp_ = qEnvironmentVariableIsSet("TEMP");
  previousTemp_ = qgetenv("TEMP");
  QDir().mkpath(tempDir());
  qputenv("TEMP", tempDir().toUtf8());
}

TempProgramDir::~TempProgramDir() {
  if (hadTemp_)
    qputenv("TEMP", previousTemp_);
  else
    qunsetenv("TEMP");
  runtime::SetProgramDir(previous_);
}

QString TempProgramDir::errorLog() const {
  QFile f(tempDir() + QStringLiteral("/QVERR.LOG"));
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
