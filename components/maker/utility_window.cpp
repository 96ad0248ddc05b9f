/*
 * Keeps the pointer code in one static, so the hourglass is pushed onto Qt's override-cursor stack
 * at most once. WaitCursor restores the code it found, and PrepareForm centres a top-level window.
 */
#include "utility_window.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace maker {
namespace {
constexpr int kHourglass = 11;
int &currentPointer() {
  static int pointer = 0;
  return pointer;
}
}  // namespace

void SetMousePointer(int pointer) {
  const int wanted = pointer == kHourglass ? kHourglass : 0;
  // Repeating the current code does nothing, which keeps each push matched by one pop. Without a
  // QApplication, no cursor is touched.
  if (wanted == currentPointer() || !qobject_cast<QApplication *>(QCoreApplication::instance())) return;
  if (wanted == kHourglass)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
  currentPointer() = wanted;
}

int MousePointer() {
  return currentPointer();
}

WaitCursor::WaitCursor() : previous_(MousePointer()) {
  SetMousePointer(kHourglass);
}

WaitCursor::~WaitCursor() {
  SetMousePointer(previous_);
}

void PrepareForm(QWidget *window, int mode) {
  if (!window || mode != 0) return;
  window = window->window();
  const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  QRect frame = window->frameGeometry();
  frame.moveCenter(screen->availableGeometry().center());
  window->move(frame.topLeft());
}

}  // namespace maker
