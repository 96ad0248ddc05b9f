#include <cstdio>
#include <cstdlib>

#include "dialogs.h"

namespace ui {

namespace {
// Like VB's End: no window is asked, no event runs. Files the program writes are closed by the
// routine that wrote them; quick_exit lets a subsystem register a last flush with at_quick_exit.
[[noreturn]] void EndAtOnce(int exitCode) {
  std::fflush(nullptr);
  std::quick_exit(exitCode);
}

EndProgramAction &Action() {
  static EndProgramAction action = EndAtOnce;
  return action;
}
}  // namespace

void EndProgram(int exitCode) {
  if (EndProgramAction action = Action()) action(exitCode);
  // A replacement that returned must not let the caller go on as if nothing happened.
  EndAtOnce(exitCode);
}

EndProgramAction SetEndProgramAction(EndProgramAction action) {
  EndProgramAction previous = std::move(Action());
  Action() = action ? std::move(action) : EndProgramAction(EndAtOnce);
  return previous;
}

}  // namespace ui
