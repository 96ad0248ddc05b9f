/*
 * Checks the login form as the connection class shows it. Each test queues a zero-delay timer
 * before the modal call. Once the modal loop runs, the timer finds the visible form or file dialog
 * among the top-level widgets, checks it and operates it, and that closes it so the call returns.
 * Each test calls RegisterLoginForm first. The fixture then clears the login prompt and the file
 * dialog factory and expects no window left open.
 */
#include "frm_acceso.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "connection.h"
#include "db_dll.h"
#include "no_window_left.h"
#include "qt_gtest.h"

namespace {
// Runs `operate` on the login form once it is shown modally.
void whenShown(const std::function<void(frmAcceso &)> &operate) {
  // The zero delay fires only once an event loop runs, here the modal one the caller starts next.
  // The return inside the loop skips the failure, so reaching ADD_FAILURE means no visible form
  // was found.
  QTimer::singleShot(0, [operate] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *form = qobject_cast<frmAcceso *>(w); form && form->isVisible()) return operate(*form);
    ADD_FAILURE() << "login form not shown";
  });
}
// The login form and the file dialog are registered process-wide; each test starts and ends without.
class FrmAcceso : public ::testing::Test {
protected:
  void TearDown() override {
    db::SetLoginPrompt(nullptr);
    db::SetFileDialogFactory(nullptr);
    ExpectNoWindowLeftOpen();
  }
};
}  // namespace

TEST_F(FrmAcceso, ExchangesTheFieldsWithTheConnectionClass) {
  RegisterLoginForm();
  db::LoginFields fields;
  fields.TxtServidor = QStringLiteral("SRV");
  fields.TxtDbName = QStringLiteral("EMPRESA");
  fields.TxtUserId = QStringLiteral("ana");
  // The fields given go in as the boxes' text. The password typed and platform index 1 come back
  // in the same struct after Aceptar.
  whenShown([](frmAcceso &form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Control de Acceso"));
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("SRV"));
    EXPECT_EQ(form.CboPlataformaDB->itemText(1), QStringLiteral("ORACLE"));
    EXPECT_EQ(form.TxtUserPassword->echoMode(), QLineEdit::Password);
    form.TxtUserPassword->setText(QStringLiteral("clave"));
    form.CboPlataformaDB->setCurrentIndex(1);
    form.bcAceptar->click();
  });
  // Blocks until the queued click closes the form.
  db::ShowLoginPrompt(fields);
  EXPECT_TRUE(fields.Aceptar);
  EXPECT_EQ(fields.TxtUserPassword, QStringLiteral("clave"));
  EXPECT_EQ(fields.TxtDbName, QStringLiteral("EMPRESA"));
  EXPECT_EQ(fields.CboPlataformaDB, 1);

  // The same struct is reused: cancel sets Aceptar false although the first round left it true.
  whenShown([](frmAcceso &form) { form.bcCancelar->click(); });
  db::ShowLoginPrompt(fields);
  EXPECT_FALSE(fields.Aceptar);
}

TEST_F(FrmAcceso, LocalDatabaseFileIsPickedThroughTheFileDialog) {
  RegisterLoginForm();
  db::DB_Dll cn;
  // Rejecting the dialog is how the cancelled path of OpenLocalADODB is reached.
  QTimer::singleShot(0, [] {
    for (QWidget *w : QApplication::topLevelWidgets())
      if (auto *dialog = qobject_cast<QFileDialog *>(w); dialog && dialog->isVisible()) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Buscar Base de Datos"));
        EXPECT_TRUE(dialog->nameFilters().join(u' ').contains(QStringLiteral("*.MDB")));
        return dialog->reject();
      }
    ADD_FAILURE() << "file dialog not shown";
  });
  cn.OpenLocalADODB();  // cancelled: nothing is opened and nothing else is asked
  EXPECT_TRUE(cn.gDBName.isEmpty());
  EXPECT_TRUE(cn.gConnString.isEmpty());
  // State 0 is the closed state, as in the other tests' checks of the connection.
  EXPECT_EQ(cn.gCnn()->State(), 0);
}
