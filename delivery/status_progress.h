#pragma once
// The status bar as the progress port of db/ports.h: while a long load or save runs, the window's
// status bar says how far it got and the window keeps painting. Registered while the object lives.
#include <QElapsedTimer>
#include <QPointer>

#include "ports.h"

class QStatusBar;

namespace delivery {

class StatusBarProgress {
public:
  explicit StatusBarProgress(QStatusBar *bar);
  ~StatusBarProgress();
  StatusBarProgress(const StatusBarProgress &) = delete;
  StatusBarProgress &operator=(const StatusBarProgress &) = delete;

  // The text shown for a step: "Cargando comprobantes... 1200 de 66000" ("... 1200" without total).
  static QString Text(long done, long total, const QString &text);
  // Never asks to cancel: the status bar has no button for it.
  bool report(long done, long total, const QString &text);

private:
  QPointer<QStatusBar> bar_;
  QElapsedTimer sinceShown_;
  db::ProgressRegistration registration_;
};

}  // namespace delivery
