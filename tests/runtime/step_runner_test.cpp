/*
 * Checks RunSteps, which runs a list of steps in order and hands each RuntimeError to a callback.
 * The callback's answer decides whether to repeat the failing step, skip it, or stop. The outcome
 * reports whether the run left early, ended through ExitRoutine, and the last error seen.
 */
#include "step_runner.h"

#include <gtest/gtest.h>

#include "qt_gtest.h"

using namespace runtime;

namespace {
// Three steps; the second fails the first `failures` times it runs.
struct Script {
  // The count of failures still to come. Step b throws while it is above zero, and the
  // post-decrement means a value of 1 fails exactly once.
  int failures = 1;
  QStringList trace;
  std::vector<Step> steps() {
    return {[this] { trace << "a"; },
            [this] {
              trace << "b";
              if (failures-- > 0) throw RuntimeError(13, "Type mismatch");
            },
            [this] { trace << "c"; }};
  }
};
}  // namespace

TEST(StepRunner, AnswersDecideRetryNextOrLeave) {
  struct Case {
    int answer;
    QStringList trace;
    bool left;
  };
  // Any answer other than retry or next, such as 3 or 0, leaves the run after b fails, so c never
  // runs.
  const Case cases[] = {
      {AnswerRetry, {"a", "b", "b", "c"}, false},
      {AnswerNext, {"a", "b", "c"}, false},
      {3, {"a", "b"}, true},
      {0, {"a", "b"}, true},
  };
  for (const Case &c : cases) {
    Script s;
    int handled = 0;
    const StepsOutcome out = RunSteps(s.steps(), [&](const RuntimeError &e) {
      ++handled;
      EXPECT_EQ(e.number, 13);
      EXPECT_EQ(e.description, "Type mismatch");
      return c.answer;
    });
    EXPECT_EQ(s.trace, c.trace) << "answer " << c.answer;
    EXPECT_EQ(out.left, c.left);
    // Retry succeeds on the second try, so the handler is called only once in every case.
    EXPECT_EQ(handled, 1);
    // The error is kept in the outcome even when a retry later succeeded.
    ASSERT_TRUE(out.lastError.has_value());
  }
}

TEST(StepRunner, RetryRunsTheSameStepUntilItSucceeds) {
  Script s;
  s.failures = 3;
  int handled = 0;
  const StepsOutcome out = RunSteps(s.steps(), [&](const RuntimeError &) {
    ++handled;
    return AnswerRetry;
  });
  // Three failures mean three calls to the handler, and b runs four times before c.
  EXPECT_EQ(handled, 3);
  EXPECT_EQ(s.trace, (QStringList{"a", "b", "b", "b", "b", "c"}));
  EXPECT_FALSE(out.left);
}

TEST(StepRunner, CleanRunReportsNoErrorAndForeignExceptionsBecomeError5) {
  Script s;
  s.failures = 0;
  EXPECT_FALSE(RunSteps(s.steps(), SkipSilently).failed());

  long seen = 0;
  // An exception that is not a RuntimeError reaches the handler as number 5, carrying its what()
  // text as the description.
  const StepsOutcome out = RunSteps({[] { throw std::runtime_error("boom"); }}, [&](const RuntimeError &e) {
    seen = e.number;
    return AnswerNext;
  });
  EXPECT_EQ(seen, 5);
  EXPECT_EQ(out.lastError->description, "boom");
}

TEST(StepRunner, ExitRoutineEndsTheRunWithoutAnError) {
  QStringList trace;
  int handled = 0;
  // ExitRoutine stops the run at once without calling the handler. It sets exited while failed()
  // stays false.
  const StepsOutcome out =
      RunSteps({[&] { trace << "a"; }, [&] { throw ExitRoutine{}; }, [&] { trace << "c"; }},
               [&](const RuntimeError &) { return ++handled, AnswerNext; });
  EXPECT_EQ(trace, QStringList{"a"});
  EXPECT_TRUE(out.exited);
  EXPECT_FALSE(out.failed());
  EXPECT_EQ(handled, 0);
}
