#pragma once
// The maker's toolbar control (Ribbex): one button per command key, each with its own picture and a
// Spanish tooltip that names its function key. A pressed button or its function key raises Comando
// with the key text. Switches 10 to 17 enable buttons: 10 NUEVO, 11 GRABAR, 12 BORRAR, 14
// CONSULTAR, 15 REPORTE; 13, 16 and 17 are kept but drive no button. PLANILLA, HOJA (the delivery
// sheet), CANCELAR and CERRAR are always enabled. The function keys are not shortcuts of their own: the window hands every key
// to KeyDown, so a key is never acted on twice.
#include <QHash>
#include <QString>
#include <QToolBar>

class QAction;

namespace maker {

class Ribbex : public QToolBar {
  Q_OBJECT
public:
  explicit Ribbex(QWidget *parent = nullptr);

  // The keys of the buttons, in the order they are shown.
  static const QStringList &Keys();
  // The function key of a command (a VB key code), 0 for an unknown key.
  static int FunctionKey(const QString &key);

  QAction *Boton(const QString &key) const;  // nullptr for an unknown key

  bool Switch(int number) const;  // false outside 10..17
  void SetSwitch(int number, bool on);

  // The window's key-down: a function key of an enabled button raises its command. True when used.
  bool KeyDown(int keyCode, int shift);

Q_SIGNALS:
  void Comando(const QString &key);

private:
  void applySwitches();

  QHash<QString, QAction *> actions_;
  bool switches_[8] = {};
};

}  // namespace maker
