/*
 * Tests for the dialog layer and for ending the program. MsgBox and InputBox go through the dialog
 * service installed at that moment, and calling them with none installed raises a runtime error.
 * ScriptedDialogs is a scoped service: it answers a queue of expectations in order, records each
 * dialog shown, and reports non-fatal gtest failures for dialogs that are unexpected, out of turn,
 * mismatched or never shown, then puts the previous service back. FailuresOf captures those
 * failures so a test can check their text. ScopedEndProgram makes EndProgram throw ProgramEnded,
 * and without it the process exits.
 */
#include "dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>

#include "qt_gtest.h"
#include "runtime_error.h"
#include "scoped_end_program.h"
#include "scripted_dialogs.h"
#include "step_runner.h"

using namespace ui;
using ui::testing::ProgramEnded;
using ui::testing::ScopedEndProgram;
using ui::testing::ScriptedDialogs;
using ui::testing::ShownDialog;

TEST(Dialogs, AskingWithNoServiceInstalledIsARuntimeError) {
  // InstallDialogs returns the service it replaces, so a null result proves that no earlier test
  // left one installed, and none is installed afterwards.
  ASSERT_EQ(InstallDialogs(nullptr), nullptr) << "a test left a dialog service installed";
  try {
    MsgBox("¿Desea continuar?", vbYesNo);
    FAIL() << "no error raised";
  } catch (const runtime::RuntimeError &e) {
    // With no service installed, the error raised is number 91.
    EXPECT_EQ(e.number, 91);
  }
  EXPECT_THROW(InputBox("Código"), runtime::RuntimeError);
}

TEST(Dialogs, AppTitleDefaultsToTheProgramNameUnlessSet) {
  EXPECT_EQ(AppTitle(), "ZDLVcpte");
  const QString previousName = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName("Otro");
  EXPECT_EQ(AppTitle(), "Otro");
  SetAppTitle("Control Entregas");
  EXPECT_EQ(AppTitle(), "Control Entregas");
  // Setting an empty title clears the override, so the title falls back to the application name
  // once that name is restored.
  SetAppTitle({});
  QCoreApplication::setApplicationName(previousName);
  EXPECT_EQ(AppTitle(), "ZDLVcpte");
}

TEST(ScriptedDialogs, AnswersInOrderAndRecordsWhatWasShown) {
  ScriptedDialogs dialogs;
  // expect matches by substring, so "grabar" matches the whole question; the chained title and
  // style add checks without changing the answer vbYes.
  dialogs.expect("grabar", vbYes).title("Confirmar").style(vbYesNo + vbQuestion);
  dialogs.expectExact("Proceso terminado");
  // The input text "  2" is returned with its leading spaces, and "Ingrese la caja" matches the
  // prompt with its colon.
  dialogs.expectInput("Ingrese la caja", "  2");
  dialogs.expectInputCancelled("Motivo");

  EXPECT_EQ(MsgBox("¿Desea grabar los cambios?", vbYesNo + vbQuestion, "Confirmar"), vbYes);
  EXPECT_EQ(MsgBox("Proceso terminado", vbInformation), vbOK);
  bool cancelled = true;
  EXPECT_EQ(InputBox("Ingrese la caja:", {}, "1", &cancelled), "  2");
  EXPECT_FALSE(cancelled);
  // A cancelled input returns an empty string and sets the flag, whatever the default text was.
  EXPECT_EQ(InputBox("Motivo", "Anular", "x", &cancelled), "");
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(dialogs.pending(), 0);

  const QList<ShownDialog> &shown = dialogs.shown();
  ASSERT_EQ(shown.size(), 4);
  EXPECT_EQ(shown[0].text, "¿Desea grabar los cambios?");
  EXPECT_EQ(shown[0].title, "Confirmar");
  // vbYesNo + vbQuestion is recorded as the style number 36.
  EXPECT_EQ(shown[0].style, 36);
  EXPECT_EQ(shown[1].title, "ZDLVcpte") << "no title shows the application's";
  EXPECT_EQ(shown[1].style, 64);
  EXPECT_EQ(shown[2].kind, ShownDialog::Input);
  EXPECT_EQ(shown[2].defaultText, "1");
  EXPECT_EQ(shown[3].title, "Anular");
}

namespace {
// The failures f() reports, kept from the running test.
std::vector<std::string> FailuresOf(const std::function<void()> &f) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    // While the reporter is in scope, failures raised on this thread are collected instead of
    // failing the test, including those reported when a ScriptedDialogs inside f is destroyed; the
    // scope closes before the results are read.
    f();
  }
  std::vector<std::string> messages;
  for (int i = 0; i < results.size(); ++i) {
    // Only non-fatal failures are expected; a fatal one fails the enclosing test here.
    EXPECT_TRUE(results.GetTestPartResult(i).nonfatally_failed());
    messages.push_back(results.GetTestPartResult(i).message());
  }
  return messages;
}

bool Contains(const std::string &text, const char *part) {
  return text.find(part) != std::string::npos;
}
}  // namespace

TEST(ScriptedDialogs, AnUnexpectedDialogFailsTheTestAndIsCancelled) {
  int answer = 0;
  // No expectation at all: the failure names the text, the fallback title and style 18, and the
  // dialog is answered with vbCancel.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        answer = MsgBox("Error inesperado", vbAbortRetryIgnore + vbCritical);
      },
      "Unexpected message box \"Error inesperado\" (title \"ZDLVcpte\", style 18)");
  EXPECT_EQ(answer, vbCancel);

  QString typed = "x";
  bool cancelled = false;
  const std::vector<std::string> failures = FailuresOf([&] {
    ScriptedDialogs dialogs;
    // A message-box expectation does not match an input box, so the input box fails as unexpected
    // and is cancelled, and the unmet expectation fails when dialogs is destroyed: two failures,
    // in that order.
    dialogs.expect("Ingrese");  // a message box, not an input box
    typed = InputBox("Ingrese la caja", {}, "1", &cancelled);
    // The unexpected input box is still recorded in shown().
    EXPECT_EQ(dialogs.shown().size(), 1);
  });
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_TRUE(Contains(failures[0], "Unexpected input box \"Ingrese la caja\"")) << failures[0];
  EXPECT_TRUE(Contains(failures[1], "Expected dialog never shown: message box containing \"Ingrese\""))
      << failures[1];
  EXPECT_EQ(typed, "");
  EXPECT_TRUE(cancelled);
}

TEST(ScriptedDialogs, DialogsInAnotherOrderThanExpectedFail) {
  const std::vector<std::string> failures = FailuresOf([] {
    ScriptedDialogs dialogs;
    dialogs.expect("primero", vbOK);
    dialogs.expect("segundo", vbNo);
    // The dialog out of turn gets vbCancel and does not use up its expectation, so the two later
    // calls still match in order; only one failure results.
    EXPECT_EQ(MsgBox("segundo", vbYesNo), vbCancel);  // not answered: it was not its turn
    EXPECT_EQ(MsgBox("primero"), vbOK);
    EXPECT_EQ(MsgBox("segundo", vbYesNo), vbNo);
  });
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_TRUE(Contains(failures[0], "the next expected dialog contains \"primero\"")) << failures[0];
}

TEST(ScriptedDialogs, ExpectedDialogsThatNeverCameFailAtTheEnd) {
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        dialogs.expect("¿Desea salir?", vbNo);
      },
      "Expected dialog never shown: message box containing \"¿Desea salir?\"");
}

TEST(ScriptedDialogs, WrongTitleOrStyleFailsButTheAnswerStillComes) {
  int answer = 0;
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        dialogs.expect("Borrar", vbYes).title("Atención");
        answer = MsgBox("¿Borrar el registro?", vbYesNo, "Aviso");
      },
      "expected title \"Atención\"");
  // A title mismatch is reported, but the scripted vbYes is still returned.
  EXPECT_EQ(answer, vbYes);
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedDialogs dialogs;
        dialogs.expect("Borrar", vbYes).style(vbYesNo + vbQuestion);
        MsgBox("¿Borrar el registro?", vbYesNo + vbExclamation);
      },
      "expected style 36");
}

TEST(ScriptedDialogs, ExactTextMustMatchWholly) {
  const std::vector<std::string> failures = FailuresOf([] {
    ScriptedDialogs dialogs;
    dialogs.expectExact("Grabado");
    // expectExact needs the whole text, so a longer text is unexpected and the exact expectation
    // is left unmet, giving two failures.
    MsgBox("Grabado correctamente");
  });
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_TRUE(Contains(failures[0], "Unexpected message box \"Grabado correctamente\"")) << failures[0];
  EXPECT_TRUE(Contains(failures[1], "message box with text \"Grabado\"")) << failures[1];
}

TEST(ScriptedDialogs, TheServiceBeforeComesBackWhenItEnds) {
  ScriptedDialogs outer;
  {
    ScriptedDialogs inner;
    // Services nest: CurrentDialogs returns the innermost one, and its destructor brings back the
    // outer one, whose record holds only its own dialog.
    EXPECT_EQ(&CurrentDialogs(), &inner);
    inner.expect("adentro");
    MsgBox("adentro");
  }
  EXPECT_EQ(&CurrentDialogs(), &outer);
  outer.expect("afuera");
  MsgBox("afuera");
  EXPECT_EQ(outer.shown().size(), 1);
}

TEST(EndProgram, ObservedAndTheCallerDoesNotGoOn) {
  ScopedEndProgram ending;
  bool wentOn = false;
  try {
    // Under ScopedEndProgram, EndProgram throws ProgramEnded with the exit code, so the line after
    // it never runs, and the call is counted.
    EndProgram(3);
    wentOn = true;
  } catch (const ProgramEnded &e) {
    EXPECT_EQ(e.exitCode, 3);
  }
  EXPECT_FALSE(wentOn);
  EXPECT_TRUE(ending.ended());
  EXPECT_EQ(ending.exitCode(), 3);
  EXPECT_EQ(ending.times(), 1);
}

TEST(EndProgram, PassesThroughTheStepRunner) {
  ScopedEndProgram ending;
  QStringList trace;
  int handled = 0;
  // The step runner's handler gets only RuntimeError, so ProgramEnded passes through it: step "c"
  // never runs and the handler is never called.
  EXPECT_THROW(
      runtime::RunSteps({[&] { trace << "a"; }, [&] { EndProgram(); }, [&] { trace << "c"; }},
                        [&](const runtime::RuntimeError &) { return ++handled, runtime::AnswerNext; }),
      ProgramEnded);
  EXPECT_EQ(trace, QStringList{"a"});
  EXPECT_EQ(handled, 0);
  EXPECT_TRUE(ending.ended());
}

TEST(EndProgramDeathTest, EndsTheProcessWithTheExitCode) {
  // The threadsafe style runs the death test in a fresh process; with no ScopedEndProgram there,
  // EndProgram ends that process with the given code.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(EndProgram(7), ::testing::ExitedWithCode(7), "");
  // A replacement that returns does not let the caller continue.
  EXPECT_EXIT(
      {
        SetEndProgramAction([](int) {});
        EndProgram(4);
      },
      ::testing::ExitedWithCode(4), "");
}
