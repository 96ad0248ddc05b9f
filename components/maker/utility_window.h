#pragma once
// The utility component's operations on windows and the mouse pointer.
class QWidget;

namespace maker {

// VB mouse pointer codes: 0 normal, 11 hourglass; other codes show the normal pointer.
void SetMousePointer(int pointer);
// The pointer set by SetMousePointer (0 when normal).
int MousePointer();

// The hourglass while the scope lives; the pointer it found comes back on every way out (a handler's
// "leave", an exception, an early return).
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;

private:
  int previous_;
};

// Once while a window loads, with mode 0: centres the window on the screen it will show on (a saved
// window state restored afterwards moves it back). Other modes change nothing.
void PrepareForm(QWidget *window, int mode = 0);

}  // namespace maker
