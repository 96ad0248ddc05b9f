#include "program_dir.h"

#include <QCoreApplication>
#include <QDir>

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

}  // namespace runtime
