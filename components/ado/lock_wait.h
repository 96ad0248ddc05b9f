#pragma once
// A statement that waits for a lock another connection holds (another workstation saving) says so
// while it waits, so the windows above can show it: the provider tells the process-wide listener
// once a second, and once more when the wait ends, whatever its outcome. Set by db/, which has
// the banner and the progress port.
#include <functional>

namespace ado {

struct LockWait {
  int waitedSeconds = 0;  // whole seconds waited so far
  int limitSeconds = 0;   // the most the statement waits (its command time-out); 0: no limit
  bool ended = false;     // the wait is over (lock taken, time-out or given up)
};

// Answers false to stop waiting at once: the statement then fails as at its time-out.
using LockWaitListener = std::function<bool(const LockWait &)>;

// Replaces the listener (an empty one for none) and gives back the one before.
LockWaitListener SetLockWaitListener(LockWaitListener listener);

// Tells the listener; true (go on waiting) without one.
bool ReportLockWait(const LockWait &wait);

}  // namespace ado
