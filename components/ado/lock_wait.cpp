#include "lock_wait.h"

#include <utility>

namespace ado {
namespace {
LockWaitListener &listener() {
  static LockWaitListener registered;
  return registered;
}
}  // namespace

LockWaitListener SetLockWaitListener(LockWaitListener next) {
  return std::exchange(listener(), std::move(next));
}

bool ReportLockWait(const LockWait &wait) {
  // A copy: the listener may paint, and painting may replace it.
  const LockWaitListener told = listener();
  return !told || told(wait);
}

}  // namespace ado
