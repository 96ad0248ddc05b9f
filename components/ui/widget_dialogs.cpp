/*
 * Shows VB's MsgBox and InputBox as modal Qt dialogs, parented to the active modal widget or else
 * the active window. NewMessageBox maps the style's button group, icon group and default-button
 * bits onto a QMessageBox, and tags each button with its VB answer in a dynamic property. MsgBox
 * reads that property back from whichever button ended the box. Carriage returns in prompts become
 * line feeds, and message text is shown as plain text.
 */
#include "widget_dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QPushButton>

namespace ui {

namespace {
// Dynamic property name under which each push button stores the VB answer it stands for.
constexpr char kAnswerProperty[] = "vbAnswer";

struct ButtonSpec {
  const char *text;
  int answer;
  QMessageBox::ButtonRole role;
};

QList<ButtonSpec> ButtonsFor(int style) {
  // The low three bits pick the button set; vbOKOnly and any value without a case get a single
  // Aceptar button.
  switch (style & 7) {
    case vbOKCancel:
      return {{"Aceptar", vbOK, QMessageBox::AcceptRole}, {"Cancelar", vbCancel, QMessageBox::RejectRole}};
    case vbAbortRetryIgnore:
      // No reject role: as in VB, this box cannot be escaped or closed without choosing.
      return {{"Anular", vbAbort, QMessageBox::AcceptRole},
              {"Reintentar", vbRetry, QMessageBox::AcceptRole},
              {"Omitir", vbIgnore, QMessageBox::AcceptRole}};
    case vbYesNoCancel:
      return {{"Sí", vbYes, QMessageBox::YesRole},
              {"No", vbNo, QMessageBox::NoRole},
              {"Cancelar", vbCancel, QMessageBox::RejectRole}};
    case vbYesNo:
      // Not the No role: QMessageBox would make "No" the escape button, and VB's box has none.
      return {{"Sí", vbYes, QMessageBox::AcceptRole}, {"No", vbNo, QMessageBox::AcceptRole}};
    case vbRetryCancel:
      return {{"Reintentar", vbRetry, QMessageBox::AcceptRole},
              {"Cancelar", vbCancel, QMessageBox::RejectRole}};
    default:
      return {{"Aceptar", vbOK, QMessageBox::AcceptRole}};
  }
}

QMessageBox::Icon IconFor(int style) {
  // The icon bits of the style; any value without a case gets no icon.
  switch (style & 0x70) {
    case vbCritical:
      return QMessageBox::Critical;
    case vbQuestion:
      return QMessageBox::Question;
    case vbExclamation:
      return QMessageBox::Warning;
    case vbInformation:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

QString PlainLines(QString text) {
  // CRLF is replaced first so that it becomes one line feed rather than two; lone CRs then become
  // line feeds as well.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

QWidget *DialogParent() {
  // A box opened from a dialog sits on that dialog. With no active window the parent is null.
  if (QWidget *modal = QApplication::activeModalWidget()) return modal;
  return QApplication::activeWindow();
}
}  // namespace

QMessageBox *NewMessageBox(const QString &prompt, int style, const QString &title, QWidget *parent) {
  auto *box = new QMessageBox(parent);
  box->setWindowTitle(title.isEmpty() ? AppTitle() : title);
  // Plain text keeps prompts containing < or & from being read as rich text.
  box->setTextFormat(Qt::PlainText);
  box->setText(PlainLines(prompt));
  box->setIcon(IconFor(style));
  const QList<ButtonSpec> specs = ButtonsFor(style);
  QList<QPushButton *> buttons;
  for (const ButtonSpec &spec : specs) {
    QPushButton *button = box->addButton(QString::fromUtf8(spec.text), spec.role);
    button->setProperty(kAnswerProperty, spec.answer);
    buttons << button;
    // The Cancel button, or the only button, becomes the escape button, so Esc and the close
    // button answer vbCancel or vbOK.
    if (spec.answer == vbCancel || specs.size() == 1) box->setEscapeButton(button);
  }
  // With vbDefaultButton2 the quotient is 1, the second button. An index past the last button,
  // e.g. the third of two, falls back to the first button.
  const int defaultIndex = (style & 0x300) / vbDefaultButton2;
  box->setDefaultButton(buttons.value(defaultIndex, buttons.first()));
  return box;
}

int WidgetDialogs::MsgBox(const QString &prompt, int style, const QString &title) {
  QMessageBox *box = NewMessageBox(prompt, style, title, DialogParent());
  box->exec();
  QAbstractButton *clicked = box->clickedButton();
  // Esc or the title-bar close leaves no clicked button, and the escape button's answer is used.
  if (!clicked) clicked = box->escapeButton();
  // Closed without any button (a box with no Cancel button and no escape): VB's own answer is
  // the default button's.
  if (!clicked) clicked = box->defaultButton();
  // The box was made with new and has a parent, so it is deleted here rather than left on the
  // parent until that window closes.
  const int answer = clicked ? clicked->property(kAnswerProperty).toInt() : vbCancel;
  delete box;
  return answer;
}

QString WidgetDialogs::InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                bool *cancelled) {
  // Kept on the stack, so it is destroyed when the call returns.
  QInputDialog dialog(DialogParent());
  dialog.setWindowTitle(title.isEmpty() ? AppTitle() : title);
  dialog.setLabelText(PlainLines(prompt));
  dialog.setTextValue(defaultText);
  dialog.setOkButtonText(QStringLiteral("Aceptar"));
  dialog.setCancelButtonText(QStringLiteral("Cancelar"));
  // Anything but Accepted (Cancelar, Esc, close) counts as cancelled and returns an empty string.
  const bool accepted = dialog.exec() == QDialog::Accepted;
  if (cancelled) *cancelled = !accepted;
  return accepted ? dialog.textValue() : QString();
}

}  // namespace ui
