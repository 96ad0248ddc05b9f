#pragma once
#include <QString>
#include <QTemporaryDir>

// A fresh temporary directory per test that also becomes the program's directory
// while the object lives; removed when the test ends.
class TempProgramDir {
public:
  TempProgramDir();
  ~TempProgramDir();
  TempProgramDir(const TempProgramDir &) = delete;
  TempProgramDir &operator=(const TempProgramDir &) = delete;

  QString path() const { return dir_.path(); }
  QString file(const QString &name) const { return dir_.filePath(name); }

private:
  QTemporaryDir dir_;
  QString previous_;
};
