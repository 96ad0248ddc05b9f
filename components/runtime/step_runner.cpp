/*
 * Runs a routine's steps with VB-style error handling. Each failure becomes a RuntimeError, is
 * recorded as the last error and goes to the handler, whose answer retries the step, skips it or
 * stops the run.
 */
#include "step_runner.h"

namespace runtime {

StepsOutcome RunSteps(const std::vector<Step> &steps, const Handler &handler) {
  StepsOutcome outcome;
  for (std::size_t i = 0; i < steps.size();) {
    RuntimeError error;
    try {
      steps[i]();
      ++i;
      continue;
    } catch (const ExitRoutine &) {
      outcome.exited = true;
      break;
    } catch (const RuntimeError &e) {
      error = e;
    } catch (const std::exception &e) {
      error = RuntimeError(err::InvalidProcedureCall, QString::fromLocal8Bit(e.what()));
    }
    outcome.lastError = error;
    // With no handler the answer is 0, so the first error stops the run.
    const int answer = handler ? handler(error) : 0;
    if (answer == AnswerRetry) continue;
    if (answer == AnswerNext) {
      ++i;
      continue;
    }
    outcome.left = true;
    break;
  }
  return outcome;
}

int SkipSilently(const RuntimeError &) {
  return AnswerNext;
}

}  // namespace runtime
