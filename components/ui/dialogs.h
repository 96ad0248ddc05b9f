#pragma once
// Every message box and input box of the program goes through this service, with VB's codes,
// so that code without widgets (db/) can ask the operator and tests can script the answers.
#include <QString>
#include <functional>

namespace ui {

// clang-format off
// Buttons and icon, added together as in VB.
enum MsgBoxStyle : int {
  vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
  vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
  vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512
};

// Answers.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };
// clang-format on

class Dialogs {
public:
  virtual ~Dialogs() = default;
  // Returns the VB answer code. An empty title means the application's title.
  virtual int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {}) = 0;
  // Returns the typed text; cancel returns empty text and sets *cancelled when given.
  virtual QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                           bool *cancelled = nullptr) = 0;
};

// The process-wide service. Until one is installed, asking raises a run-time error rather than
// showing nothing and answering for the operator.
Dialogs &CurrentDialogs();
// Installs a service (not owned); nullptr uninstalls. Returns the previous one.
Dialogs *InstallDialogs(Dialogs *dialogs);

// Shortcuts to the current service.
inline int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {}) {
  return CurrentDialogs().MsgBox(prompt, style, title);
}
inline QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                        bool *cancelled = nullptr) {
  return CurrentDialogs().InputBox(prompt, title, defaultText, cancelled);
}

// The application's title, shown on message boxes that name no title: the one set here, else
// the application name when the program set one, else "ZDLVcpte".
QString AppTitle();
void SetAppTitle(const QString &title);  // empty text goes back to the default

// Ends the program at once. Tests replace the action to observe it (the replacement must not
// return to the caller's next statement silently: it normally throws).
[[noreturn]] void EndProgram(int exitCode = 0);
using EndProgramAction = std::function<void(int)>;
EndProgramAction SetEndProgramAction(EndProgramAction action);  // returns the previous one

}  // namespace ui
