/*
 * Describes the toolbar's buttons in one table and builds a QAction for each row, keyed by the
 * upper-case command key, with a drawn icon, a tooltip naming the function key and a triggered
 * handler that re-emits the key as Comando. Eight switches numbered from kFirstSwitch map onto a
 * bool array. Each change re-runs applySwitches, which enables a button when its switch is on or
 * when it has none. KeyDown finds a button by key code, so function keys pass the same enabled
 * check as clicks.
 */
#include "toolbar.h"

#include <QAction>
#include <QKeySequence>

#include "toolbar_icons.h"
#include "vb_keys.h"

namespace maker {
namespace {

struct Button {
  const char *key;
  const char *caption;
  int functionKey;            // VB key code
  int switchNumber;           // 0: always enabled
  const char *tip = nullptr;  // the tooltip's name when the caption is short for it
};

// The table order is the display order, the order of Keys() and the order KeyDown searches. Keys
// are upper case because Boton upper-cases its argument before looking in actions_.
constexpr Button kButtons[] = {
    {"NUEVO", "Nuevo", ui::vbKeyF2, 10},
    {"GRABAR", "Grabar", ui::vbKeyF3, 11},
    {"BORRAR", "Borrar", ui::vbKeyF4, 12},
    {"CONSULTAR", "Consultar", ui::vbKeyF5, 14},
    {"REPORTE", "Reporte", ui::vbKeyF6, 15},
    {"PLANILLA", "Planilla", ui::vbKeyF7, 0},
    {"HOJA", "Hoja", ui::vbKeyF11, 0, "Hoja de reparto"},
    {"CANCELAR", "Cancelar", ui::vbKeyF8, 0},
    {"CERRAR", "Cerrar", ui::vbKeyF12, 0},
};
constexpr int kFirstSwitch = 10;
constexpr int kLastSwitch = 17;

const Button *buttonOf(const QString &key) {
  for (const Button &b : kButtons)
    if (key.compare(QLatin1String(b.key), Qt::CaseInsensitive) == 0) return &b;
  return nullptr;
}

}  // namespace

Ribbex::Ribbex(QWidget *parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("Ribbex1"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(24, 24));
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  for (const Button &b : kButtons) {
    const QString key = QLatin1String(b.key);
    // The label is the code's distance from F1 plus one, so vbKeyF2 gives "F2".
    const QString function = QStringLiteral("F%1").arg(b.functionKey - ui::vbKeyF1 + 1);
    QAction *action = addAction(ToolbarIcon(key), QString::fromUtf8(b.caption));
    action->setObjectName(key);
    action->setData(key);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(b.tip ? b.tip : b.caption), function));
    connect(action, &QAction::triggered, this, [this, key] { Q_EMIT Comando(key); });
    actions_.insert(key, action);
  }
  // All switches start off, so NUEVO, GRABAR, BORRAR, CONSULTAR and REPORTE start disabled until
  // SetSwitch turns them on.
  applySwitches();
}

const QStringList &Ribbex::Keys() {
  static const QStringList keys = [] {
    QStringList k;
    for (const Button &b : kButtons) k << QLatin1String(b.key);
    return k;
  }();
  return keys;
}

int Ribbex::FunctionKey(const QString &key) {
  const Button *b = buttonOf(key);
  return b ? b->functionKey : 0;
}

QAction *Ribbex::Boton(const QString &key) const {
  return actions_.value(key.toUpper());
}

bool Ribbex::Switch(int number) const {
  return number >= kFirstSwitch && number <= kLastSwitch && switches_[number - kFirstSwitch];
}

void Ribbex::SetSwitch(int number, bool on) {
  if (number < kFirstSwitch || number > kLastSwitch) return;
  switches_[number - kFirstSwitch] = on;
  applySwitches();
}

void Ribbex::applySwitches() {
  for (const Button &b : kButtons)
    actions_.value(QLatin1String(b.key))->setEnabled(b.switchNumber == 0 || Switch(b.switchNumber));
}

// With any modifier the key is left to the window. A disabled button's key also returns false, so
// the window may handle it itself.
bool Ribbex::KeyDown(int keyCode, int shift) {
  if (shift != 0) return false;
  for (const Button &b : kButtons) {
    if (b.functionKey != keyCode) continue;
    QAction *action = actions_.value(QLatin1String(b.key));
    if (!action->isEnabled()) return false;
    Q_EMIT Comando(QLatin1String(b.key));
    return true;
  }
  return false;
}

}  // namespace maker
