/*
 * Every dialog the code under test shows goes through take(), which records it, compares it with
 * the front of the expectation queue by kind and by text (contained or exact), and pops the front
 * when it matches. MsgBox and InputBox then turn the match, or its absence, into the operator's
 * answer. Expectations still queued are reported when the object is destroyed, after the previous
 * service has been put back.
 */
#include "scripted_dialogs.h"

#include <gtest/gtest.h>

namespace ui::testing {

namespace {
// Builds the failure text, e.g. message box "Save?" (title "App", style 4); the style part appears
// only for message boxes.
std::string Describe(const ShownDialog &d) {
  const char *kind = d.kind == ShownDialog::Message ? "message box" : "input box";
  QString text = QStringLiteral("%1 \"%2\" (title \"%3\"").arg(QLatin1String(kind), d.text, d.title);
  if (d.kind == ShownDialog::Message) text += QStringLiteral(", style %1").arg(d.style);
  return (text + QLatin1Char(')')).toStdString();
}
}  // namespace

// The replaced service is kept so that the destructor can reinstall it.
ScriptedDialogs::ScriptedDialogs() : previous_(InstallDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs() {
  InstallDialogs(previous_);
  // Anything still queued was never shown, and each such entry fails the test separately.
  for (const Expectation &e : queue_)
    ADD_FAILURE() << "Expected dialog never shown: "
                  << (e.kind == ShownDialog::Message ? "message box" : "input box")
                  << (e.exact ? " with text \"" : " containing \"") << e.text.toStdString() << "\"";
}

// A deque's push_back keeps references to existing elements valid, so .title() and .style() can be
// chained on an earlier expectation until take() consumes it.
ScriptedDialogs::Expectation &ScriptedDialogs::push(Expectation e) {
  queue_.push_back(std::move(e));
  return queue_.back();
}

ScriptedDialogs::Expectation &ScriptedDialogs::expect(const QString &text, int answer) {
  Expectation e;
  e.text = text;
  e.answer = answer;
  return push(std::move(e));
}

// Reuses expect() and then marks the queued entry exact.
ScriptedDialogs::Expectation &ScriptedDialogs::expectExact(const QString &text, int answer) {
  Expectation &e = expect(text, answer);
  e.exact = true;
  return e;
}

ScriptedDialogs::Expectation &ScriptedDialogs::expectInput(const QString &text, const QString &answer) {
  Expectation e;
  e.kind = ShownDialog::Input;
  e.text = text;
  e.inputAnswer = answer;
  return push(std::move(e));
}

ScriptedDialogs::Expectation &ScriptedDialogs::expectInputCancelled(const QString &text) {
  Expectation &e = expectInput(text, QString());
  e.cancel = true;
  return e;
}

std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::take(const ShownDialog &dialog) {
  // Recorded before matching, so shown() also lists dialogs that failed.
  shown_.append(dialog);
  if (queue_.empty()) {
    ADD_FAILURE() << "Unexpected " << Describe(dialog) << ": no dialog was expected";
    return std::nullopt;
  }
  const Expectation &next = queue_.front();
  // Only the front is compared. A dialog out of order fails and leaves the queue untouched, so the
  // expected one can still arrive later.
  const bool matches =
      next.kind == dialog.kind && (next.exact ? dialog.text == next.text : dialog.text.contains(next.text));
  if (!matches) {
    ADD_FAILURE() << "Unexpected " << Describe(dialog) << ": the next expected dialog "
                  << (next.exact ? "is \"" : "contains \"") << next.text.toStdString() << "\"";
    return std::nullopt;
  }
  // Title and style are checked only after kind and text matched; a mismatch there is reported,
  // but the dialog still gets the expectation's answer.
  Expectation e = std::move(queue_.front());
  queue_.pop_front();
  if (e.title_ && *e.title_ != dialog.title)
    ADD_FAILURE() << Describe(dialog) << ": expected title \"" << e.title_->toStdString() << "\"";
  if (e.style_ && *e.style_ != dialog.style)
    ADD_FAILURE() << Describe(dialog) << ": expected style " << *e.style_;
  return e;
}

int ScriptedDialogs::MsgBox(const QString &prompt, int style, const QString &title) {
  ShownDialog d;
  d.kind = ShownDialog::Message;
  d.text = prompt;
  // Resolved the same way the real box does, so a title expectation is compared with AppTitle()
  // when the caller passed none.
  d.title = title.isEmpty() ? AppTitle() : title;
  d.style = style;
  const std::optional<Expectation> e = take(d);
  // An unexpected message box answers vbCancel.
  return e ? e->answer : vbCancel;
}

QString ScriptedDialogs::InputBox(const QString &prompt, const QString &title, const QString &defaultText,
                                  bool *cancelled) {
  ShownDialog d;
  d.kind = ShownDialog::Input;
  d.text = prompt;
  d.title = title.isEmpty() ? AppTitle() : title;
  d.defaultText = defaultText;
  const std::optional<Expectation> e = take(d);
  // An unexpected input box counts as cancelled and returns an empty string.
  const bool cancel = !e || e->cancel;
  if (cancelled) *cancelled = cancel;
  return cancel ? QString() : e->inputAnswer;
}

}  // namespace ui::testing
