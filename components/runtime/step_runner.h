#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "runtime_error.h"

namespace runtime {

// Answers of an error handler: retry the failing step, go on with the next one, anything else leaves.
inline constexpr int AnswerRetry = 4;
inline constexpr int AnswerNext = 5;
// Any other answer leaves; handlers that decide to leave without asking return this.
inline constexpr int AnswerLeave = 0;

using Step = std::function<void()>;
using Handler = std::function<int(const RuntimeError &)>;

// Thrown by a step to end the routine at once, without an error (VB's Exit Sub).
struct ExitRoutine {};

struct StepsOutcome {
  bool left = false;                      // the handler answered "leave"
  bool exited = false;                    // a step ended the routine with ExitRoutine
  std::optional<RuntimeError> lastError;  // the last error raised by any step
  bool failed() const { return lastError.has_value(); }
};

// Runs the steps in order. A step that throws goes to the handler: 4 runs the same step
// again, 5 goes on with the next step, any other answer stops the run.
// Other C++ exceptions are reported to the handler as run-time error 5; ExitRoutine ends the run.
StepsOutcome RunSteps(const std::vector<Step> &steps, const Handler &handler);

// The handler of set-up and tear-down routines: every failing step is skipped.
int SkipSilently(const RuntimeError &);

}  // namespace runtime
