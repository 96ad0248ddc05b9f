#include "status_progress.h"

#include <QCoreApplication>
#include <QStatusBar>

namespace delivery {
namespace {
// Often enough to look alive, seldom enough that 66,000 rows do not pay for painting.
constexpr qint64 kRepaintMs = 100;
}  // namespace

StatusBarProgress::StatusBarProgress(QStatusBar *bar)
    : bar_(bar), registration_([this](long done, long total, const QString &text) {
        return report(done, total, text);
      }) {}

StatusBarProgress::~StatusBarProgress() = default;

QString StatusBarProgress::Text(long done, long total, const QString &text) {
  QString shown = text + QStringLiteral("... ") + QString::number(done);
  if (total >= 0) shown += QStringLiteral(" de ") + QString::number(total);
  return shown;
}

bool StatusBarProgress::report(long done, long total, const QString &text) {
  if (!bar_) return true;
  const bool finished = total >= 0 && done >= total;
  if (finished) {
    bar_->clearMessage();
    sinceShown_.invalidate();
    return true;
  }
  if (sinceShown_.isValid() && sinceShown_.elapsed() < kRepaintMs) return true;
  sinceShown_.start();
  bar_->showMessage(Text(done, total, text));
  // Paint, but take no clicks or keys: the operation is still running.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return true;
}

}  // namespace delivery
