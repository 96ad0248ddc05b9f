#pragma once
// ShellTest with the temporary directory (TEMP) pointed into the test's own directory, the access
// log's values at their start, and small readers of the log file and of the database.
#include <QDir>
#include <QFile>

#include "access_log.h"
#include "connection.h"
#include "recordset.h"
#include "shell_fixture.h"
#include "statement_builders.h"
#include "variant_util.h"

class ErrorLogTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    for (const char *name : {"TEMP", "TMP"})
      saved_.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    temp = dir.file(QStringLiteral("tmp"));
    QDir().mkpath(temp);
    qputenv("TEMP", temp.toUtf8());
    ResetLog();
  }
  void TearDown() override {
    for (const Saved &s : saved_) {
      if (s.set)
        qputenv(s.name, s.value);
      else
        qunsetenv(s.name);
    }
    ResetLog();
    ShellTest::TearDown();
  }
  static void ResetLog() {
    shell::gIdAcceso() = 0;
    shell::ResetStatements();
  }

  QString LogText() const {
    QFile f(temp + QStringLiteral("/QVERR.LOG"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
  }

  // The first column of the first row, as text; empty without rows.
  static QString Scalar(const QString &sql) {
    auto rs = db::SharedConnection().gCnn()->Execute(sql);
    if (!rs || rs->Eof()) return {};
    return runtime::TextOf((*rs)(0).Value());
  }

  QString temp;

private:
  struct Saved {
    const char *name;
    QByteArray value;
    bool set;
  };
  QList<Saved> saved_;
};
