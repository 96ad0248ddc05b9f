// The filter fields' events, the register check box, the tabs and the window's keys. The window sees
// every key before the control it is meant for (an application event filter limited to this window's
// widgets); a key the window or a field swallows never reaches the control.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "dialogs.h"
#include "form_services.h"
#include "frm_cec.h"
#include "list_view.h"
#include "script_pieces.h"
#include "toolbar.h"
#include "vb_keys.h"

namespace {
const QColor kFocusColor(0, 255, 255);  // &HFFFF00 in VB's BGR order
const QColor kFieldColor(255, 255, 255);

void setBackColor(QLineEdit *box, const QColor &color) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Base, color);
  box->setPalette(palette);
}
}  // namespace

void FrmCEC::connectEvents() {
  connect(chkcaja, &QCheckBox::clicked, this, [this] { chkcaja_Click(); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
  connect(CmdGenerar, &QPushButton::clicked, this, [this] { CargarCPTE(); });
  connect(CmdMarcar, &QPushButton::clicked, this, [this] { CmdMarcar_Click(); });
  for (ui::ListView *lv : {ListView1, ListView2})
    connect(lv, &ui::ListView::ColumnClick, this,
            [this, lv](int column) { ListView_ColumnClick(lv, column); });
}

QLineEdit *FrmCEC::Campo(const QString &name) const {
  const int index = maker::ControlIndexByFieldName(name, txtFields);
  return index >= 0 && index < txtFields.size() ? txtFields[index] : nullptr;
}

bool FrmCEC::isOwnWidget(QObject *object) const {
  auto *w = qobject_cast<QWidget *>(object);
  return w && w->window() == this;
}

bool FrmCEC::eventFilter(QObject *watched, QEvent *event) {
  // Only the event being handed on passes untouched: the focus moves that delivering it causes
  // (a Tab moves the focus inside the key's own delivery) still run the fields' events.
  if (redelivering_.contains(event)) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (!isOwnWidget(watched)) return false;
      return previewKey(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
      if (!isOwnWidget(watched)) return false;
      return focusEvent(static_cast<QWidget *>(watched), event);
    default:
      return false;
  }
}

bool FrmCEC::previewKey(QWidget *target, QKeyEvent *event) {
  const int keyCode = ui::VbKeyCode(event->key(), event->modifiers());
  const int shift = ui::VbShift(event->modifiers());
  const int field = txtFields.indexOf(qobject_cast<QLineEdit *>(target));

  // The scan box's Enter ends a scan; the window's own Enter handling would swallow it.
  if (target == TxtEscanear && keyCode == ui::vbKeyReturn && shift == 0) {
    EscanearComprobante();
    event->accept();
    return true;
  }
  Form_KeyDown(keyCode, shift);
  if (field >= 0) txtFields_KeyDown(field, keyCode, shift);

  const QString text = event->text();
  if (text.size() == 1 && text.at(0).unicode() < 256) {
    int keyAscii = text.at(0).unicode();
    Form_KeyPress(keyAscii);
    if (keyAscii != 0 && field >= 0) txtFields_KeyPress(field, keyAscii);
    if (keyAscii == 0) {
      event->accept();
      return true;
    }
  }

  // Deliver it now, so that a key the control ignores and passes to its parents is not previewed
  // once more on the way up.
  redeliver(target, event);
  event->accept();
  return true;
}

void FrmCEC::redeliver(QWidget *target, QEvent *event) {
  redelivering_.append(event);
  QCoreApplication::sendEvent(target, event);
  redelivering_.removeLast();
}

bool FrmCEC::focusEvent(QWidget *target, QEvent *event) {
  const int field = txtFields.indexOf(qobject_cast<QLineEdit *>(target));
  if (field < 0) return false;
  // Switching windows or opening a menu keeps the field: the field events run only when the focus
  // really goes from one control to another (or the window shows its first field).
  const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
  const bool in = event->type() == QEvent::FocusIn;
  if (in && field == focusedField_) return false;
  if (!in && (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)) return false;
  // The box handles the event first (it selects its text on a Tab), then the field event runs.
  redeliver(target, event);
  if (in) {
    focusedField_ = field;
    txtFields_GotFocus(field);
  } else {
    focusedField_ = -1;
    txtFields_LostFocus(field);
  }
  return true;
}

void FrmCEC::txtFields_GotFocus(int Index) {
  QLineEdit *box = txtFields.value(Index);
  if (!box) return;
  setBackColor(box, kFocusColor);
  box->setSelection(0, int(db::TrimBlanks(box->text()).size()));
  CampoActual = Index;
  SwitchConsultar(Index);
}

void FrmCEC::txtFields_KeyDown(int Index, int KeyCode, int /*Shift*/) {
  SwitchConsultar(Index);
  if (!maker::IsFieldAdvanceKey(KeyCode)) return;
  CampoValida(Index, txtFields.value(Index));
  if (!HuboError) maker::AdvanceFocus(KeyCode, txtFields.value(Index));
}

void FrmCEC::txtFields_KeyPress(int Index, int &KeyAscii) {
  if (KeyAscii == ui::vbKeyEscape) return;
  maker::FilterKeyPress(txtFields.value(Index), KeyAscii);
}

void FrmCEC::txtFields_LostFocus(int Index) {
  if (QLineEdit *box = txtFields.value(Index)) setBackColor(box, kFieldColor);
}

void FrmCEC::CampoValida(int /*Index*/, QLineEdit *Texto) {
  HuboError = false;
  // None of the filter fields has a rule of its own; the one failure is a field that is not there,
  // which the operator hears about (with an empty message, as always) and nothing else.
  if (!Texto) ui::MsgBox(QString(), ui::vbInformation, QStringLiteral("Aviso al operador..."));
}

void FrmCEC::chkcaja_Click() {
  showRegisterCombo(chkcaja->isChecked());
}

void FrmCEC::showRegisterCombo(bool visible) {
  CmbUsuarios->setVisible(visible);
  LblCaja->setVisible(visible);
}

void FrmCEC::SSTab1_Click() {
  CmdGenerar->setEnabled(SSTab1->currentIndex() != TabConfiguracion);
}

void FrmCEC::Form_KeyDown(int KeyCode, int Shift) {
  Ribbex1->KeyDown(KeyCode, Shift);
  if (KeyCode == ui::vbKeyReturn && Shift == ui::vbShiftMask)
    SSTab1->setCurrentIndex(SSTab1->currentIndex() == TabConfiguracion ? TabPendientes
                                                                       : SSTab1->currentIndex() + 1);
}

void FrmCEC::Form_KeyPress(int &KeyAscii) {
  if (KeyAscii == ui::vbKeyReturn) KeyAscii = 0;
}

void FrmCEC::DetalleOn(bool /*on*/) {
  for (QLineEdit *box : txtFields) box->setEnabled(true);
  for (int number : {17, 16, 11, 12}) Ribbex1->SetSwitch(number, false);
  Ribbex1->SetSwitch(10, true);
}
