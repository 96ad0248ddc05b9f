#pragma once
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A fresh temporary directory per test that also becomes the program's directory
// while the object lives; removed when the test ends. Its folder "tmp" is TEMP meanwhile.
class TempProgramDir {
public:
  TempProgramDir();
  ~TempProgramDir();
  TempProgramDir(const TempProgramDir &) = delete;
  TempProgramDir &operator=(const TempProgramDir &) = delete;

  QString path() const { return dir_.path(); }
  QString file(const QString &name) const { return dir_.filePath(name); }
  QString tempDir() const { return dir_.filePath(QStringLiteral("tmp")); }
  // What the application's error dialog logged (QVERR.LOG in TEMP); empty when nothing.
  QString errorLog() const;

private:
  QTemporaryDir dir_;
  QString previous_;
  QByteArray previousTemp_;
  bool hadTemp_ = false;
};
