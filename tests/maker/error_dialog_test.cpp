/*
 * Checks that the error dialog shows a runtime error through scripted message boxes and returns
 * the button the script chose, and that error number zero shows no dialog at all.
 */
#include <gtest/gtest.h>

#include "qt_gtest.h"
#include "scripted_dialogs.h"
#include "utility.h"

using ui::testing::ScriptedDialogs;

TEST(ErrorDialog, ShowsTheErrorAndHandsBackTheAnswer) {
  ScriptedDialogs dialogs;
  // With no style passed, the dialog is expected with Abort, Retry and Ignore buttons and the
  // critical icon, and its title is built from the error's source.
  dialogs.expect("Ha ocurrido el Siguiente Error (13) Type mismatch", ui::vbRetry)
      .style(ui::vbAbortRetryIgnore + ui::vbCritical)
      .title("ZDLVcpte - Aviso al operador!!!");
  // When the caller passes a style, that style is expected in place of the default one.
  dialogs.expect("Cargar Clientes", ui::vbIgnore).style(ui::vbOKOnly + ui::vbExclamation);

  const runtime::RuntimeError error(13, "Type mismatch ", "ZDLVcpte");
  EXPECT_EQ(maker::ErrorDialog(error, std::nullopt, "AbrirRecordset"), ui::vbRetry);
  EXPECT_EQ(maker::ErrorDialog(error, ui::vbOKOnly + ui::vbExclamation, "Cargar Clientes"), ui::vbIgnore);
  // Both dialogs must have been shown, in call order, and the first one's full text must end with
  // the routine name.
  ASSERT_EQ(dialogs.shown().size(), 2);
  EXPECT_TRUE(dialogs.shown()[0].text.endsWith("Rutina: AbrirRecordset"))
      << dialogs.shown()[0].text.toStdString();
}

TEST(ErrorDialog, ErrorZeroShowsNothing) {
  ScriptedDialogs dialogs;  // any dialog would fail the test
  // Error zero returns 0 without taking an answer from the script.
  EXPECT_EQ(maker::ErrorDialog(runtime::RuntimeError(0, "nada"), std::nullopt, "Cfg"), 0);
}
