#pragma once
// The form services component: field arrays looked up by data field, and the keys of the filter
// fields. Controls carry their data field, Tag and control-array index as the dynamic properties
// "dataField", "tag" and "index".
#include <QList>
#include <QObject>
#include <QString>
#include <QWidget>

namespace maker {

// The index of the member of `controls` whose data field is `name`, letter case ignored: its
// control-array index when it has one, else its position in the list. -1 when none matches.
int ControlIndexByFieldName(const QString &name, const QList<QObject *> &controls);
template <typename T>
int ControlIndexByFieldName(const QString &name, const QList<T *> &controls) {
  return ControlIndexByFieldName(name, QList<QObject *>(controls.cbegin(), controls.cend()));
}

// Enter and Down move to the next field, Up to the previous one (VB key codes).
bool IsFieldAdvanceKey(int keyCode);
// Moves the focus from `from` (the focused widget when null) to the next or previous control of its
// window that takes the focus with Tab, as the key asks. Other keys do nothing.
void AdvanceFocus(int keyCode, QWidget *from = nullptr);

// In a text box whose Tag is "fecha" only digits, "/" and control characters (backspace, clipboard
// keys) get through; any other character becomes 0. Every other box passes every character.
void FilterKeyPress(const QObject *textBox, int &keyAscii);

}  // namespace maker
