/*
 * Helpers for forms whose controls carry VB-style dynamic properties: finding a control in a list
 * by its data field, moving the focus on Enter and the arrow keys, and dropping characters that a
 * date box does not take.
 */
#include "form_services.h"

#include <QApplication>

#include "vb_keys.h"

namespace maker {

int ControlIndexByFieldName(const QString &name, const QList<QObject *> &controls) {
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const QObject *control = controls[i];
    if (!control) continue;
    if (control->property("dataField").toString().compare(name, Qt::CaseInsensitive) != 0) continue;
    bool ok = false;
    const int index = control->property("index").toInt(&ok);
    // The first match wins. A control without a numeric "index" property answers with its position
    // in the list.
    return ok ? index : int(i);
  }
  return -1;
}

bool IsFieldAdvanceKey(int keyCode) {
  return keyCode == ui::vbKeyReturn || keyCode == ui::vbKeyDown || keyCode == ui::vbKeyUp;
}

void AdvanceFocus(int keyCode, QWidget *from) {
  if (!IsFieldAdvanceKey(keyCode)) return;
  if (!from) from = QApplication::focusWidget();
  if (!from) return;
  const bool forward = keyCode != ui::vbKeyUp;
  QWidget *window = from->window();
  for (QWidget *w = from;;) {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
    // The walk goes round the focus chain. Reaching `from` again, or a null end, means no other
    // control qualifies, and the focus stays where it is.
    if (!w || w == from) return;
    if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
        w->isVisibleTo(window) && !w->focusProxy()) {
      w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

void FilterKeyPress(const QObject *textBox, int &keyAscii) {
  if (!textBox || textBox->property("tag").toString().trimmed().compare(u"fecha", Qt::CaseInsensitive) != 0)
    return;
  // Control characters below 32 pass so that editing keys keep working. The Tag is trimmed first,
  // so " Fecha " also filters.
  const bool allowed =
      (keyAscii >= 0 && keyAscii < 32) || (keyAscii >= '0' && keyAscii <= '9') || keyAscii == '/';
  if (!allowed) keyAscii = 0;
}

}  // namespace maker
