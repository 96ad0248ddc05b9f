#pragma once
// Test double of the dialog service: a test states which dialogs it expects, in order, and what
// the operator answers. Every dialog shown is recorded. A dialog nobody expected, a title or
// style that differs from the expected one, and an expected dialog that never came each fail
// the running test.
#include <QList>
#include <QString>
#include <deque>
#include <optional>

#include "dialogs.h"

namespace ui::testing {

struct ShownDialog {
  enum Kind { Message, Input };
  Kind kind = Message;
  QString text;
  QString title;        // as shown: an empty title shows as AppTitle()
  int style = 0;        // message boxes only
  QString defaultText;  // input boxes only
};

class ScriptedDialogs : public Dialogs {
public:
  class Expectation {
  public:
    Expectation &title(const QString &title) {
      title_ = title;
      return *this;
    }
    Expectation &style(int style) {
      style_ = style;
      return *this;
    }

  private:
    friend class ScriptedDialogs;
    ShownDialog::Kind kind = ShownDialog::Message;
    QString text;
    bool exact = false;
    std::optional<QString> title_;
    std::optional<int> style_;
    int answer = vbOK;
    QString inputAnswer;
    bool cancel = false;
  };

  // Installs itself as the current service; the previous one comes back at destruction.
  ScriptedDialogs();
  ~ScriptedDialogs() override;
  ScriptedDialogs(const ScriptedDialogs &) = delete;
  ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

  // A message box whose text contains `text` (or is exactly `text`), answered with `answer`.
  Expectation &expect(const QString &text, int answer = vbOK);
  Expectation &expectExact(const QString &text, int answer = vbOK);
  // An input box whose prompt contains `text`, answered by typing `answer` and accepting.
  Expectation &expectInput(const QString &text, const QString &answer);
  Expectation &expectInputCancelled(const QString &text);

  const QList<ShownDialog> &shown() const { return shown_; }
  int pending() const { return static_cast<int>(queue_.size()); }

  int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {}) override;
  QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                   bool *cancelled = nullptr) override;

private:
  Expectation &push(Expectation e);
  // The expectation the dialog answers, or nullptr (failure reported) when it was not expected.
  std::optional<Expectation> take(const ShownDialog &dialog);

  std::deque<Expectation> queue_;
  QList<ShownDialog> shown_;
  Dialogs *previous_ = nullptr;
};

}  // namespace ui::testing
