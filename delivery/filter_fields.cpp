// The filter fields' events, the register check box, the tabs and the window's keys. The window sees
// every key before the control it is meant for (an application event filter limited to this window's
// widgets); a key the window or a field swallows never reaches the control.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "control_kinds.h"
#include "dialogs.h"
#include "form_services.h"
#include "frm_cec.h"
#include "list_view.h"
#include "script_pieces.h"
#include "style_flags.h"
#include "toolbar.h"
#include "vb_keys.h"

namespace {
// Colours that carry meaning go through this window's own style sheet, which wins over the skin's
// rules for the same widgets (a palette does not): the focused filter field in cyan (&HFFFF00 in
// VB's BGR order), a failed scan in red, an error in the status bar in red.
const QString kColoresConSentido = QStringLiteral(
    "QLineEdit[foco=\"true\"] { background-color: rgb(0, 255, 255); }\n"
    "QLineEdit[escaneoFallido=\"true\"] { background-color: rgb(230, 40, 40); color: white; }\n"
    "QStatusBar[aviso=\"error\"] { color: rgb(200, 0, 0); font-weight: bold; }\n");

// Sets a dynamic property that a style sheet selector reads, and has the widget drawn again.
void SetStyleProperty(QWidget *w, const char *name, const QVariant &value) {
  if (w->property(name) == value) return;
  w->setProperty(name, value);
  w->style()->unpolish(w);
  w->style()->polish(w);
  w->update();
}

// "d/m/yyyy" or "d/m/yy", as the database reads a filter date.
bool IsDateText(const QString &text) {
  for (const char *format : {"d/M/yyyy", "d/M/yy"})
    if (QDate::fromString(text, QLatin1String(format)).isValid()) return true;
  return false;
}
}  // namespace

namespace delivery {
void SetStyleFlag(QWidget *w, const char *name, bool on) {
  SetStyleProperty(w, name, on);
}
void SetStyleText(QWidget *w, const char *name, const QString &value) {
  SetStyleProperty(w, name, value);
}
}  // namespace delivery

void FrmCEC::connectEvents() {
  setStyleSheet(kColoresConSentido);
  connect(chkcaja, &QCheckBox::clicked, this, [this] { chkcaja_Click(); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
  connect(CmdGenerar, &QPushButton::clicked, this, [this] { CmdGenerar_Click(); });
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
  // The delivered list has no check boxes: Space un-ticks its row behind a question.
  if (target == ListView2 && event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
    EspacioEnEntregados();
    event->accept();
    return true;
  }
  // The scan box shows a failed scan until the next key.
  if (target == TxtEscanear) marcarEscaneoFallido(false);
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

  // Tab and Shift+Tab follow the screen's order, into the active tab's page as well.
  if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
      moverFoco(target, event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier))) {
    event->accept();
    return true;
  }
  // Deliver it now, so that a key the control ignores and passes to its parents is not previewed
  // once more on the way up.
  redeliver(target, event);
  event->accept();
  return true;
}

QList<QWidget *> FrmCEC::ordenDeFoco() const {
  QList<QWidget *> order;
  for (int i : {0, 1, 4, 5, 2, 3, 6, 7, 10}) order << txtFields[i];
  order << CmbUsuarios << CmdGenerar << CmdMarcar << CmdDesmarcar << TxtEscanear << SSTab1->tabBar();
  switch (SSTab1->currentIndex()) {
    case TabPendientes:
      order << ListView1;
      break;
    case TabEntregados:
      order << ListView2;
      break;
    default: {
      order << TxtTitulo << txtFields[8] << txtFields[9];
      // The order options are one stop: the chosen one (the arrows move between them).
      QWidget *opcion = OptOrden[0];
      for (QRadioButton *o : OptOrden)
        if (o->isChecked()) opcion = o;
      order << opcion << LstCpte << chkcaja;
      break;
    }
  }
  return order;
}

bool FrmCEC::moverFoco(QWidget *from, bool forward) {
  const QList<QWidget *> order = ordenDeFoco();
  qsizetype at = -1;
  for (QWidget *w = from; w && at < 0 && w != this; w = w->parentWidget()) at = order.indexOf(w);
  if (at < 0) {
    // From any other control of the window (the options of the settings tab) the order resumes
    // at its stop.
    if (!qobject_cast<QRadioButton *>(from)) return false;
    at = order.indexOf(OptOrden[0]);
    for (QRadioButton *o : OptOrden)
      if (order.contains(o)) at = order.indexOf(o);
  }
  const qsizetype n = order.size();
  for (qsizetype step = 1; step < n; ++step) {
    QWidget *next = order[(at + (forward ? step : n - step)) % n];
    if (next->isVisibleTo(this) && next->isEnabled() && (next->focusPolicy() & Qt::TabFocus)) {
      next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return true;
    }
  }
  return false;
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
  // One field has the focus: a field whose focus went while the window was inactive (a picker open)
  // loses its colour here.
  for (QLineEdit *other : txtFields)
    if (other != box) SetStyleProperty(other, "foco", false);
  SetStyleProperty(box, "foco", true);
  box->setSelection(0, int(db::TrimBlanks(box->text()).size()));
  CampoActual = Index;
  SwitchConsultar(Index);
}

void FrmCEC::txtFields_KeyDown(int Index, int KeyCode, int /*Shift*/) {
  SwitchConsultar(Index);
  if (!maker::IsFieldAdvanceKey(KeyCode)) return;
  CampoValida(Index, txtFields.value(Index));
  if (!HuboError && FechaValida(Index)) maker::AdvanceFocus(KeyCode, txtFields.value(Index));
}

void FrmCEC::txtFields_KeyPress(int Index, int &KeyAscii) {
  if (KeyAscii == ui::vbKeyEscape) return;
  maker::FilterKeyPress(txtFields.value(Index), KeyAscii);
}

void FrmCEC::txtFields_LostFocus(int Index) {
  QLineEdit *box = txtFields.value(Index);
  if (!box) return;
  SetStyleProperty(box, "foco", false);
  // A bad date is said once the focus has settled elsewhere, then the focus comes back to it.
  if (ui::Tag(box).trimmed().compare(QLatin1String("fecha"), Qt::CaseInsensitive) == 0)
    QTimer::singleShot(0, this, [this, Index] {
      if (!unloaded_ && isVisible() && txtFields.value(Index)->isEnabled()) FechaValida(Index);
    });
}

bool FrmCEC::FechaValida(int Index) {
  QLineEdit *box = txtFields.value(Index);
  if (!box || ui::Tag(box).trimmed().compare(QLatin1String("fecha"), Qt::CaseInsensitive) != 0) return true;
  const QString text = db::TrimBlanks(box->text());
  if (text.isEmpty() || IsDateText(text)) return true;
  ui::MsgBox(QStringLiteral("La fecha %1 no es válida").arg(text), ui::vbExclamation,
             QStringLiteral("Aviso al operador..."));
  box->setFocus(Qt::OtherFocusReason);
  box->selectAll();
  return false;
}

bool FrmCEC::FechasValidas() {
  for (int i = 0; i < txtFields.size(); ++i)
    if (txtFields[i]->isEnabled() && !FechaValida(i)) return false;
  return true;
}

void FrmCEC::CampoValida(int /*Index*/, QLineEdit *Texto) {
  HuboError = false;
  // None of the filter fields has a rule of its own (a date field's text is checked apart, without
  // the save's error flag); the one failure is a field that is not there, which the operator hears
  // about (with an empty message, as always) and nothing else.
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
