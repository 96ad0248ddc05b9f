#include "program_dir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace runtime {
namespace {
QString &overrideDir() {
  static QString dir;
  return dir;
}
}  // namespace

QString ProgramDir() {
  if (!overrideDir().isEmpty()) return overrideDir();
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QDir::currentPath();
}

void SetProgramDir(const QString &dir) {
  overrideDir() = dir;
}

ProgramFolders CurrentProgramFolders() {
  ProgramFolders f;
  f.program = ProgramDir();
  // Asked each time: an administrator may open or close the folder while the program runs.
  f.programWritable = QFileInfo(f.program).isWritable();
  if (!f.programWritable) f.data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  // Without a home there is nowhere else to go: the program's folder it is, and its errors.
  if (f.data.isEmpty()) f.programWritable = true;
  return f;
}

QString FileToRead(const QString &name) {
  const ProgramFolders f = CurrentProgramFolders();
  for (const QString &dir : f.readable()) {
    const QString path = QDir(dir).filePath(name);
    if (QFileInfo::exists(path)) return path;
  }
  return QDir(f.program).filePath(name);
}

QString WritableDir() {
  const ProgramFolders f = CurrentProgramFolders();
  if (!f.programWritable) QDir().mkpath(f.data);
  return f.writable();
}

}  // namespace runtime
