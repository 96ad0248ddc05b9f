/*
 * Tests WidgetDialogs' VB-style MsgBox and InputBox and the NewMessageBox builder behind the
 * message box. NewMessageBox is checked directly: a style code must map to buttons, icon, default
 * and escape buttons, and title. MsgBox and InputBox block until the modal dialog closes. So each
 * of those tests first arms WhenShown, which finds the dialog once it is visible and clicks or
 * types into it, and then checks the value returned.
 */
#include "widget_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "no_window_left.h"
#include "qt_gtest.h"

using namespace ui;

namespace {
// Acts on the modal dialog of type T as soon as it is on screen.
template <typename T>
void WhenShown(std::function<void(T *)> act) {
  // Polls every 5 ms because the call that shows the dialog does not return until it closes. The
  // timer must be started before that call.
  auto *timer = new QTimer;
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
    // Ticks are skipped until a visible modal dialog of type T is active.
    if (!dialog || !dialog->isVisible()) return;
    // Stops before acting so that act runs only once, and the timer is freed afterwards.
    timer->stop();
    timer->deleteLater();
    act(dialog);
  });
  timer->start();
}

// Returns nullptr if no button has that text or if the match is not a QPushButton.
QPushButton *ButtonText(QMessageBox *box, const QString &text) {
  for (QAbstractButton *b : box->buttons())
    if (b->text() == text) return qobject_cast<QPushButton *>(b);
  return nullptr;
}

// "text=answer" of each button, in VB's answer order.
QStringList Buttons(QMessageBox *box) {
  QList<QAbstractButton *> buttons = box->buttons();
  // Sorting by the "vbAnswer" property keeps the expected lists independent of the order the box
  // lays out its buttons.
  std::sort(buttons.begin(), buttons.end(), [](QAbstractButton *a, QAbstractButton *b) {
    return a->property("vbAnswer").toInt() < b->property("vbAnswer").toInt();
  });
  QStringList out;
  for (QAbstractButton *b : buttons)
    out << QStringLiteral("%1=%2").arg(b->text()).arg(b->property("vbAnswer").toInt());
  return out;
}
}  // namespace

using WidgetDialogsTest = WidgetTest;

TEST_F(WidgetDialogsTest, StyleCodeGivesButtonsIconAndDefaultButton) {
  struct Case {
    int style;
    QStringList buttons;
    QMessageBox::Icon icon;
    QString defaultButton;
    QString escapeButton;
  };
  // Each case adds buttons, icon and default-button codes into one style. Boxes without Cancel
  // (Abort/Retry/Ignore, Yes/No) have no escape button. vbDefaultButton3 picks the third of Yes,
  // No, Cancel, even though the sorted list shows Cancelar first.
  const Case cases[] = {
      {vbOKOnly, {"Aceptar=1"}, QMessageBox::NoIcon, "Aceptar", "Aceptar"},
      {vbOKCancel + vbInformation,
       {"Aceptar=1", "Cancelar=2"},
       QMessageBox::Information,
       "Aceptar",
       "Cancelar"},
      {vbAbortRetryIgnore + vbCritical,
       {"Anular=3", "Reintentar=4", "Omitir=5"},
       QMessageBox::Critical,
       "Anular",
       ""},
      {vbYesNoCancel + vbQuestion + vbDefaultButton3,
       {"Cancelar=2", "Sí=6", "No=7"},
       QMessageBox::Question,
       "Cancelar",
       "Cancelar"},
      {vbYesNo + vbExclamation + vbDefaultButton2, {"Sí=6", "No=7"}, QMessageBox::Warning, "No", ""},
      {vbRetryCancel + vbCritical,
       {"Cancelar=2", "Reintentar=4"},
       QMessageBox::Critical,
       "Reintentar",
       "Cancelar"},
  };
  for (const Case &c : cases) {
    std::unique_ptr<QMessageBox> box(NewMessageBox("Texto", c.style, {}, nullptr));
    SCOPED_TRACE(c.style);
    EXPECT_EQ(Buttons(box.get()), c.buttons);
    EXPECT_EQ(box->icon(), c.icon);
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->defaultButton()->text(), c.defaultButton);
    EXPECT_EQ(box->escapeButton() ? box->escapeButton()->text() : QString(), c.escapeButton);
    // With an empty title the box shows "ZDLVcpte".
    EXPECT_EQ(box->windowTitle(), "ZDLVcpte");
  }
  std::unique_ptr<QMessageBox> box(NewMessageBox("Línea 1\r\n<b>Línea 2</b>", vbOKOnly, "Título", nullptr));
  EXPECT_EQ(box->windowTitle(), "Título");
  // "\r\n" becomes "\n", and the markup stays literal because the box uses plain text.
  EXPECT_EQ(box->text(), "Línea 1\n<b>Línea 2</b>");
  EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST_F(WidgetDialogsTest, MessageBoxAnswersWithTheButtonPressed) {
  WidgetDialogs dialogs;
  WhenShown<QMessageBox>([](QMessageBox *box) { ButtonText(box, "No")->click(); });
  EXPECT_EQ(dialogs.MsgBox("¿Desea grabar?", vbYesNo + vbQuestion), vbNo);

  // Return presses the default button, which vbDefaultButton2 makes Retry.
  WhenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
  EXPECT_EQ(dialogs.MsgBox("¿Reintentar?", vbAbortRetryIgnore + vbDefaultButton2), vbRetry);

  WhenShown<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
  // Escape on an OK/Cancel box answers vbCancel.
  EXPECT_EQ(dialogs.MsgBox("¿Seguro?", vbOKCancel), vbCancel);
}

TEST_F(WidgetDialogsTest, BoxesWithoutCancelIgnoreEscapeAndClose) {
  // As in VB: only a box with a Cancel button (or a lone OK) can be escaped or closed.
  const struct {
    int style;
    QString pressed;
    int answer;
  } cases[] = {{vbYesNo + vbQuestion, "Sí", vbYes}, {vbAbortRetryIgnore + vbCritical, "Reintentar", vbRetry}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.style);
    WidgetDialogs dialogs;
    bool stillShown = false;
    // Tries Escape and then close, waits 150 ms, records whether the box is still visible, and
    // presses a real button so that MsgBox returns.
    WhenShown<QMessageBox>([&](QMessageBox *box) {
      QTest::keyClick(box, Qt::Key_Escape);
      box->close();
      // The guard covers the case where Escape or close did destroy the box; stillShown then stays
      // false and the check below fails.
      QPointer<QMessageBox> guard(box);
      QTimer::singleShot(150, [&, guard] {
        if (!guard) return;
        stillShown = guard->isVisible();
        ButtonText(guard, c.pressed)->click();
      });
    });
    EXPECT_EQ(dialogs.MsgBox("¿Seguro?", c.style), c.answer);
    EXPECT_TRUE(stillShown);
  }
}

TEST_F(WidgetDialogsTest, InputBoxReturnsTheTextOrEmptyOnCancel) {
  WidgetDialogs dialogs;
  QString label;
  QString title;
  WhenShown<QInputDialog>([&](QInputDialog *d) {
    label = d->labelText();
    title = d->windowTitle();
    EXPECT_EQ(d->okButtonText(), "Aceptar");
    EXPECT_EQ(d->cancelButtonText(), "Cancelar");
    EXPECT_EQ(d->textValue(), "1");
    // Leading spaces are kept, because InputBox returns the text as typed.
    d->findChild<QLineEdit *>()->setText("  7");
    QTest::keyClick(d, Qt::Key_Return);
  });
  // Starts true so the test can see InputBox set it to false.
  bool cancelled = true;
  EXPECT_EQ(dialogs.InputBox("Caja:", {}, "1", &cancelled), "  7");
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(label, "Caja:");
  EXPECT_EQ(title, "ZDLVcpte");

  WhenShown<QInputDialog>([](QInputDialog *d) {
    d->findChild<QLineEdit *>()->setText("no vale");
    QTest::keyClick(d, Qt::Key_Escape);
  });
  // Escape returns "" even though the field held text, and sets cancelled to true.
  EXPECT_EQ(dialogs.InputBox("Caja:", "Cajas", "1", &cancelled), "");
  EXPECT_TRUE(cancelled);
}
