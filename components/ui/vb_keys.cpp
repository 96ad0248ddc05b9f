/*
 * Maps Qt key values and modifiers to VB KeyCode and Shift values, by range arithmetic for digits,
 * letters and function keys and by switch tables for the rest, returning 0 for any key without a
 * code.
 */
#include "vb_keys.h"

namespace ui {

int VbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Qt's digit keys carry their ASCII codes, which equal vbKey0..vbKey9. With the keypad modifier
  // they move to the numpad codes, so keypad 7 gives 96 + 7 = 103.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return keypad ? vbKeyNumpad0 + (qtKey - Qt::Key_0) : qtKey;
  // Qt's letter keys are the uppercase ASCII codes 65 to 90, which are the same as vbKeyA..vbKeyZ.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // same codes
  // F1 to F16 are contiguous on both sides, so F5 gives 112 + 4 = 116.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16) return vbKeyF1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Backspace:
      return vbKeyBack;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and still reports Tab; Shift then shows only in VbShift.
    case Qt::Key_Backtab:
      return vbKeyTab;
    case Qt::Key_Clear:
      return vbKeyClear;
    case Qt::Key_Return:
    // Return and the keypad Enter both map to vbKeyReturn.
    case Qt::Key_Enter:
      return vbKeyReturn;
    case Qt::Key_Shift:
      return vbKeyShift;
    case Qt::Key_Control:
      return vbKeyControl;
    case Qt::Key_Alt:
      return vbKeyMenu;
    case Qt::Key_Pause:
      return vbKeyPause;
    case Qt::Key_CapsLock:
      return vbKeyCapital;
    case Qt::Key_Escape:
      return vbKeyEscape;
    case Qt::Key_Space:
      return vbKeySpace;
    case Qt::Key_PageUp:
      return vbKeyPageUp;
    case Qt::Key_PageDown:
      return vbKeyPageDown;
    case Qt::Key_End:
      return vbKeyEnd;
    case Qt::Key_Home:
      return vbKeyHome;
    case Qt::Key_Left:
      return vbKeyLeft;
    case Qt::Key_Up:
      return vbKeyUp;
    case Qt::Key_Right:
      return vbKeyRight;
    case Qt::Key_Down:
      return vbKeyDown;
    case Qt::Key_Print:
      return vbKeyPrint;
    case Qt::Key_Insert:
      return vbKeyInsert;
    case Qt::Key_Delete:
      return vbKeyDelete;
    case Qt::Key_Help:
      return vbKeyHelp;
    case Qt::Key_NumLock:
      return vbKeyNumlock;
    case Qt::Key_ScrollLock:
      return vbKeyScrollLock;
  }
  // Operator keys count as keypad keys only with the keypad modifier; the main-keyboard * + - . ,
  // / fall through to 0. Comma maps to vbKeyDecimal as well, as on keypads whose decimal key types
  // a comma.
  if (keypad) {
    switch (qtKey) {
      case Qt::Key_Asterisk:
        return vbKeyMultiply;
      case Qt::Key_Plus:
        return vbKeyAdd;
      case Qt::Key_Minus:
        return vbKeySubtract;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return vbKeyDecimal;
      case Qt::Key_Slash:
        return vbKeyDivide;
    }
  }
  return 0;
}

// ORs one bit per modifier, so Shift+Ctrl gives 1 | 2 = 3. The keypad and meta modifiers are
// ignored.
int VbShift(Qt::KeyboardModifiers modifiers) {
  int shift = 0;
  if (modifiers.testFlag(Qt::ShiftModifier)) shift |= vbShiftMask;
  if (modifiers.testFlag(Qt::ControlModifier)) shift |= vbCtrlMask;
  if (modifiers.testFlag(Qt::AltModifier)) shift |= vbAltMask;
  return shift;
}

}  // namespace ui
