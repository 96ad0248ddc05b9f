#pragma once
// The login form in a fresh program directory, with scripted dialogs and an observed end of the
// program. Every test ends with the connection released, nothing registered and no window open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTimer>
#include <functional>

#include "db_dll.h"
#include "frm_acceso.h"
#include "no_window_left.h"
#include "ports.h"
#include "qt_gtest.h"
#include "scoped_end_program.h"
#include "scripted_dialogs.h"
#include "temp_program_dir.h"

class LoginTest : public ::testing::Test {
protected:
  void TearDown() override {
    db::SetLoginPrompt(nullptr);
    db::SetFileDialogFactory(nullptr);
    db::ReleaseSharedConnection();
    ExpectNoWindowLeftOpen();
  }

  // Writes BASES.TXT in the program's directory, byte for byte.
  void writeRegistry(const QByteArray &bytes) {
    QFile file(dir.file(QStringLiteral("BASES.TXT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  QByteArray registry() const {
    QFile file(dir.file(QStringLiteral("BASES.TXT")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  static QStringList listed(const frmAcceso &form);

  TempProgramDir dir;
  ui::testing::ScriptedDialogs dialogs;
  ui::testing::ScopedEndProgram end;
};

inline QStringList LoginTest::listed(const frmAcceso &form) {
  QStringList names;
  for (int i = 0; i < form.lstBases->count(); ++i) names.append(form.lstBases->item(i)->text());
  return names;
}

// Runs `operate` on the login form once it is shown modally.
inline void WhenShown(const std::function<void(frmAcceso &)> &operate) {
  QTimer::singleShot(0, [operate] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *form = qobject_cast<frmAcceso *>(w); form && form->isVisible()) return operate(*form);
    ADD_FAILURE() << "login form not shown";
  });
}
