/*
 * Builds the message text once, so what() can return a pointer into a buffer the error itself
 * owns.
 */
#include "runtime_error.h"

namespace runtime {

RuntimeError::RuntimeError(long num, QString desc, QString src)
    : number(num),
      description(std::move(desc)),
      source(std::move(src)),
      what_(QStringLiteral("%1: %2").arg(num).arg(description).toUtf8()) {}

const char *RuntimeError::what() const noexcept {
  return what_.constData();
}

}  // namespace runtime
