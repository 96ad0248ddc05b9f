#pragma once
// What a verb runs inside: a dialog service that nobody answers (each message goes to standard error
// as one line, every question is answered no / cancel / leave and told in the command line's own
// words) and the program's connection, opened from the parameter string or the login settings and
// closed at the end as the window closes it. Nothing here lets an exception out of a destructor.
#include <QString>
#include <cstdio>
#include <functional>

#include "dialogs.h"
#include "ports.h"

namespace cli {

// Raised by the end of the program while a verb runs (a lost connection nobody may retry, a start-up
// without a connection): the verb stops and ends with 2. Not a std::exception, so the step runner
// lets it through.
struct ProgramEnded {};

class UnattendedDialogs : public ui::Dialogs {
public:
  explicit UnattendedDialogs(std::FILE *err) : err_(err) {}
  int MsgBox(const QString &prompt, int style, const QString &title) override;
  QString InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                   bool *cancelled) override;
  int shown() const { return shown_; }

private:
  std::FILE *err_;
  int shown_ = 0;
};

// The text as one line: line breaks, a bare carriage return and every other control character
// become one blank each run.
QString OneLine(const QString &text);

// A key as read from a file, fit to be shown: control and unprintable characters escaped ("\x00").
QString Printable(const QString &text);

// One line on `err`, "ZDLVcpte: text", passwords masked, as one line.
void Say(std::FILE *err, const QString &text);

// What the window would ask, said by the command line: the message of a question dialog (or of an
// error dialog whose advice speaks to a person at the screen), without its question.
QString UnattendedText(const QString &prompt, int style, const QString &title);

// Runs `read`, the reading of the documents a verb works on; when it fails or raises, says so on
// `err` and gives false.
bool ReadDocumentsOrSay(std::FILE *err, const std::function<bool()> &read);

class Session {
public:
  explicit Session(std::FILE *err);
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  // Opens the program's connection (kept when it is open already): kDone, or, said on `err`,
  // kBadInput when no server and user are given nor saved (nothing was opened), kDatabaseError when
  // no connection results.
  int open(const QString &parametros);
  // Stamps the exit in the access log and releases the connections; false when the stamp could not
  // be written (said on `err`). Never raises; the destructor calls it when nobody did.
  bool close() noexcept;
  UnattendedDialogs &dialogs() { return dialogs_; }

private:
  std::FILE *err_;
  UnattendedDialogs dialogs_;
  ui::Dialogs *previous_ = nullptr;
  ui::EndProgramAction previousEnd_;
  bool opened_ = false;  // this session opened the connection: it closes it
  bool bloqueoDicho_ = false;
  db::ProgressRegistration bloqueo_;  // another workstation's lock, said once on `err`
};

}  // namespace cli
