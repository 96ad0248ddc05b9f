#pragma once
// What a verb runs inside: a dialog service that nobody answers (each message goes to standard error,
// every question is answered no / cancel / leave) and the program's connection, opened from the
// parameter string or the login settings and closed at the end as the window closes it.
#include <QString>
#include <cstdio>
#include <functional>

#include "dialogs.h"
#include "ports.h"

namespace cli {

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

// One line on `err`, "ZDLVcpte: text", passwords masked and line breaks joined.
void Say(std::FILE *err, const QString &text);

// Runs `read`, the reading of the documents a verb works on; when it fails or raises, says so on
// `err` and gives false.
bool ReadDocumentsOrSay(std::FILE *err, const std::function<bool()> &read);

class Session {
public:
  explicit Session(std::FILE *err);
  ~Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;

  // Opens the program's connection (kept when it is open already); false, said on `err`, when none
  // results.
  bool open(const QString &parametros);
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
