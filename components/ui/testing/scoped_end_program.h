#pragma once
// Replaces the end of the program while it lives: ending records the exit code and throws
// ProgramEnded, so the test sees the program end and the caller's next statement never runs.
#include "dialogs.h"

namespace ui::testing {

// Deliberately not a std::exception: the step runner turns those into run-time errors and
// would go on with the next step.
struct ProgramEnded {
  int exitCode = 0;
};

class ScopedEndProgram {
public:
  ScopedEndProgram();
  ~ScopedEndProgram();
  ScopedEndProgram(const ScopedEndProgram &) = delete;
  ScopedEndProgram &operator=(const ScopedEndProgram &) = delete;

  bool ended() const { return times_ > 0; }
  int times() const { return times_; }
  int exitCode() const { return exitCode_; }

private:
  EndProgramAction previous_;
  int times_ = 0;
  int exitCode_ = 0;
};

}  // namespace ui::testing
