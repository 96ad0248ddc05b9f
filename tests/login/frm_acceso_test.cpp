// The login form as the connection class uses it: fields in and out, accept, cancel, the list's
// double-click, prompts and the keyboard.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "connection.h"
#include "login_fixture.h"

namespace {

class FrmAccesoTest : public LoginTest {};

TEST_F(FrmAccesoTest, ExchangesTheFieldsWithTheConnectionClass) {
  RegisterLoginForm();
  db::LoginFields fields;
  fields.TxtServidor = QStringLiteral("SRV");
  fields.TxtDbName = QStringLiteral("EMPRESA");
  fields.TxtUserId = QStringLiteral("ana");
  WhenShown([](frmAcceso &form) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Control de Acceso"));
    EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("SRV"));
    EXPECT_EQ(form.CboPlataformaDB->itemText(1), QStringLiteral("ORACLE"));
    EXPECT_EQ(form.TxtUserPassword->echoMode(), QLineEdit::Password);
    form.TxtUserPassword->setText(QStringLiteral("clave"));
    form.CboPlataformaDB->setCurrentIndex(1);
    form.bcAceptar->click();
  });
  db::ShowLoginPrompt(fields);
  EXPECT_TRUE(fields.Aceptar);
  EXPECT_EQ(fields.TxtUserPassword, QStringLiteral("clave"));
  EXPECT_EQ(fields.TxtDbName, QStringLiteral("EMPRESA"));
  EXPECT_EQ(fields.CboPlataformaDB, 1);
  EXPECT_FALSE(end.ended());
}

TEST_F(FrmAccesoTest, CancellingEndsTheProgramWithoutAMessage) {
  RegisterLoginForm();
  // The button, Escape and closing the window are all a cancel.
  const std::function<void(frmAcceso &)> ways[] = {
      [](frmAcceso &form) { form.bcCancelar->click(); },
      [](frmAcceso &form) { QTest::keyClick(&form, Qt::Key_Escape); },
      [](frmAcceso &form) { form.close(); },
  };
  int n = 0;
  for (const auto &cancel : ways) {
    db::LoginFields fields;
    WhenShown(cancel);
    EXPECT_THROW(db::ShowLoginPrompt(fields), ui::testing::ProgramEnded) << "way " << n;
    EXPECT_EQ(end.times(), ++n);
    EXPECT_EQ(end.exitCode(), 0);
  }
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(FrmAccesoTest, DoubleClickingAnEntryFillsTheBoxesAndAccepts) {
  writeRegistry("UNO / A,a,a,XX,uno\r\nSRVDATOS / EMPRESA,empresa,empresa,XX,srvdatos:1500\r\n");
  RegisterLoginForm();
  db::LoginFields fields;
  fields.TxtServidor = QStringLiteral("OTRO");
  fields.TxtUserId = QStringLiteral("ana");
  fields.TxtUserPassword = QStringLiteral("clave");
  WhenShown([](frmAcceso &form) {
    QListWidget *list = form.lstBases;
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  });
  db::ShowLoginPrompt(fields);
  EXPECT_TRUE(fields.Aceptar);
  EXPECT_EQ(fields.TxtServidor, QStringLiteral("SRVDATOS"));
  EXPECT_EQ(fields.TxtDbName, QStringLiteral("empresa"));
  EXPECT_EQ(fields.TxtUserId, QString());
  EXPECT_EQ(fields.TxtUserPassword, QString());
}

TEST_F(FrmAccesoTest, PromptsAreSelectedSoThatTypingReplacesThem) {
  frmAcceso form;
  const QString serverPrompt = QStringLiteral("ingrese el nombre del servidor e instancia");
  EXPECT_EQ(form.TxtServidor->text(), serverPrompt);
  EXPECT_EQ(form.TxtServidor->selectedText(), serverPrompt);
  EXPECT_EQ(form.TxtDbName->text(), QStringLiteral("ingrese el nombre de la base de datos"));
  EXPECT_EQ(form.TxtUserId->text(), QStringLiteral("Ingrese el usuario"));
  EXPECT_EQ(form.TxtUserPassword->text(), QString());

  QTest::keyClicks(form.TxtServidor, QStringLiteral("srv"));
  EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("srv"));
  // Emptying the box (or leaving only blanks) brings the prompt back, selected.
  form.TxtServidor->setText(QStringLiteral("   "));
  EXPECT_EQ(form.TxtServidor->text(), serverPrompt);
  EXPECT_EQ(form.TxtServidor->selectedText(), serverPrompt);
  QTest::keyClicks(form.TxtServidor, QStringLiteral("x"));
  EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("x"));

  // The user box shows its prompt when it receives the focus.
  form.TxtUserId->setText(QString());
  EXPECT_EQ(form.TxtUserId->text(), QString());
  QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(form.TxtUserId, &focusIn);
  EXPECT_EQ(form.TxtUserId->text(), QStringLiteral("Ingrese el usuario"));
  EXPECT_EQ(form.TxtUserId->selectedText(), QStringLiteral("Ingrese el usuario"));
}

TEST_F(FrmAccesoTest, EveryControlIsReachedFromTheKeyboard) {
  frmAcceso form;
  const QList<QWidget *> order = {form.TxtServidor,     form.TxtDbName,  form.TxtUserId,
                                  form.TxtUserPassword, form.TxtPuerto,  form.CboPlataformaDB,
                                  form.bcAceptar,       form.bcCancelar, form.CmdRegistrar,
                                  form.CmdLineaComando, form.lstBases};
  // Tab walks the focus chain; the controls must come up in this order.
  QList<QWidget *> walked;
  QWidget *w = order.first();
  do {
    if (order.contains(w) && !walked.contains(w)) walked.append(w);
    w = w->nextInFocusChain();
  } while (w != order.first());
  EXPECT_EQ(walked, order);
  // Each box and the list has a label with a mnemonic of its own.
  QSet<QChar> keys;
  for (QLabel *label : form.findChildren<QLabel *>()) {
    if (!label->buddy()) continue;
    const qsizetype amp = label->text().indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0) << label->text().toStdString();
    keys.insert(label->text().at(amp + 1).toLower());
  }
  for (QPushButton *b : {form.CmdRegistrar, form.CmdLineaComando})
    keys.insert(b->text().at(b->text().indexOf(QLatin1Char('&')) + 1).toLower());
  EXPECT_EQ(keys.size(), 9);
  EXPECT_TRUE(form.bcAceptar->isDefault());
}

TEST_F(FrmAccesoTest, LocalDatabaseFileIsPickedThroughTheFileDialog) {
  RegisterLoginForm();
  db::DB_Dll cn;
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
  EXPECT_EQ(cn.gCnn()->State(), 0);
}

}  // namespace
