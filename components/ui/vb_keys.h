#pragma once
// VB key codes (KeyDown/KeyUp's KeyCode) and shift masks, and their mapping from Qt's keys.
#include <Qt>

namespace ui {

// clang-format off
enum VbKey : int {
  vbKeyBack = 8, vbKeyTab = 9, vbKeyClear = 12, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
  vbKeyMenu = 18, vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32,
  vbKeyPageUp = 33, vbKeyPageDown = 34, vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38,
  vbKeyRight = 39, vbKeyDown = 40, vbKeyPrint = 42, vbKeyInsert = 45, vbKeyDelete = 46, vbKeyHelp = 47,
  vbKey0 = 48, vbKey1, vbKey2, vbKey3, vbKey4, vbKey5, vbKey6, vbKey7, vbKey8, vbKey9,
  vbKeyA = 65, vbKeyB, vbKeyC, vbKeyD, vbKeyE, vbKeyF, vbKeyG, vbKeyH, vbKeyI, vbKeyJ, vbKeyK, vbKeyL,
  vbKeyM, vbKeyN, vbKeyO, vbKeyP, vbKeyQ, vbKeyR, vbKeyS, vbKeyT, vbKeyU, vbKeyV, vbKeyW, vbKeyX, vbKeyY,
  vbKeyZ,
  vbKeyNumpad0 = 96, vbKeyNumpad1, vbKeyNumpad2, vbKeyNumpad3, vbKeyNumpad4, vbKeyNumpad5, vbKeyNumpad6,
  vbKeyNumpad7, vbKeyNumpad8, vbKeyNumpad9, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySeparator = 108,
  vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111,
  vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10,
  vbKeyF11, vbKeyF12, vbKeyF13, vbKeyF14, vbKeyF15, vbKeyF16,
  vbKeyNumlock = 144, vbKeyScrollLock = 145
};

// Shift argument of KeyDown/KeyUp and mouse events.
enum VbShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// clang-format on

// The VB key code of a Qt key (Qt::Key value); keys on the keypad map to the keypad codes.
// 0 for keys VB has no code for.
int VbKeyCode(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// vbShiftMask | vbCtrlMask | vbAltMask of Qt's modifiers.
int VbShift(Qt::KeyboardModifiers modifiers);

}  // namespace ui
