/*
 * Swaps in an end-program action that counts calls, keeps the exit code and throws ProgramEnded;
 * the destructor puts the previous action back.
 */
#include "scoped_end_program.h"

namespace ui::testing {

ScopedEndProgram::ScopedEndProgram() {
  previous_ = SetEndProgramAction([this](int exitCode) {
    ++times_;
    exitCode_ = exitCode;
    throw ProgramEnded{exitCode};
  });
}

ScopedEndProgram::~ScopedEndProgram() {
  SetEndProgramAction(std::move(previous_));
}

}  // namespace ui::testing
