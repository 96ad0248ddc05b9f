#pragma once
// Helpers shared by the maker's tests: a pinned locale, modal dialogs driven from a timer, and the
// check that a test left no window open.
#include <QApplication>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "regional_settings.h"

// Pins the regional settings for the lifetime of the object.
class PinnedLocale {
public:
  explicit PinnedLocale(const QString &name) { maker::SetRegionalLocale(QLocale(name)); }
  ~PinnedLocale() { maker::UseSystemLocale(); }
  PinnedLocale(const PinnedLocale &) = delete;
  PinnedLocale &operator=(const PinnedLocale &) = delete;
};

// Runs `act` on the modal dialog of type T once it shows. When none shows within about two
// seconds, every modal widget is rejected so that a failing test ends instead of hanging; `found`
// then stays false.
template <typename T>
void WhenModal(std::function<void(T *)> act, bool *found, int triesLeft = 200) {
  QTimer::singleShot(10, [act, found, triesLeft] {
    if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
      *found = true;
      act(dialog);
      return;
    }
    if (triesLeft > 0) {
      WhenModal<T>(act, found, triesLeft - 1);
      return;
    }
    while (QWidget *w = QApplication::activeModalWidget()) w->close();
  });
}
