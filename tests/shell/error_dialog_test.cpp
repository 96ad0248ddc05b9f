/*
 * Tests the operator error dialog and its log. LineaLogError formats one line from a time, an
 * error, a routine and the answer. MostrarError shows the error, appends that line to QVERR.LOG in
 * the directory chosen by DirectorioLogErrores, and returns the answer. The base class points TEMP
 * into the test directory and restores TEMP and TMP afterwards, so LogText can read the log back.
 * dialogs.expect sets each dialog's answer in advance and records what was shown.
 */
#include "error_dialog.h"

#include <QRegularExpression>

#include "dialogs.h"
#include "error_log_fixture.h"
#include "utility.h"
#include "workstation_info.h"

namespace {

using runtime::RuntimeError;

class ErrorDialog : public ErrorLogTest {};

// The text ends in a space, which the log line trims. The source starts the dialog title.
const RuntimeError kTipos(13, QStringLiteral("No coinciden los tipos "), QStringLiteral("ZDLVcpte"));

TEST_F(ErrorDialog, LogLineHasTheFixedFormat) {
  const QDateTime when(QDate(2024, 8, 12), QTime(14, 3, 55));
  // The date is written month-day-year with a 24-hour time, the description is trimmed, and the
  // line ends in CRLF.
  EXPECT_EQ(shell::LineaLogError(when, kTipos, QStringLiteral("Cfg"), ui::vbIgnore),
            QStringLiteral("08-12-2024 14:03:55 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (13) No "
                           "coinciden los tipos Respondió : Ignorar\r\n"));
  // Without a routine the routine part is empty.
  EXPECT_EQ(
      shell::LineaLogError(QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5)),
                           RuntimeError(-2147217900, QStringLiteral("  Sintaxis  ")), QString(), ui::vbOK),
      QStringLiteral("01-02-2025 03:04:05 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-2147217900) "
                     "Sintaxis Respondió : \r\n"));
}

TEST_F(ErrorDialog, AnswerWordsOfTheLog) {
  const struct {
    int answer;
    const char *word;
  } cases[] = {{4, "Reintentar"}, {5, "Ignorar"}, {3, "Abortar"}, {2, "Cancelar"},
               {6, "Sí"},         {7, "No"},      {1, ""},        {0, ""}};
  const QDateTime when(QDate(2024, 8, 12), QTime(14, 3, 55));
  for (const auto &c : cases)
    EXPECT_TRUE(
        shell::LineaLogError(when, kTipos, QString(), c.answer)
            .endsWith(QStringLiteral(" Respondió : ") + QString::fromUtf8(c.word) + QStringLiteral("\r\n")))
        << c.answer;
}

TEST_F(ErrorDialog, ShowsTheErrorLogsTheAnswerAndReturnsIt) {
  dialogs
      .expectExact(QStringLiteral("Ha ocurrido el Siguiente Error (13) No coinciden los tipos"), ui::vbIgnore)
      .title(QStringLiteral("ZDLVcpte - Cfg Aviso al operador!!! - 2 "))
      .style(ui::vbAbortRetryIgnore + ui::vbCritical);
  // With nullopt for the buttons, the dialog uses abort, retry and ignore with the critical icon.
  // The title joins source, routine and the fixed warning text.
  EXPECT_EQ(shell::MostrarError(kTipos, std::nullopt, QStringLiteral("Cfg")), ui::vbIgnore);

  const QString log = LogText();
  // Only the time is matched loosely, because it is the current time.
  static const QRegularExpression line(QStringLiteral(
      R"(^\d\d-\d\d-\d{4} \d\d:\d\d:\d\d Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error \(13\) No coinciden los tipos Respondió : Ignorar\r\n$)"));
  EXPECT_TRUE(line.match(log).hasMatch()) << log.toStdString();

  // The next dialog appends, with its own buttons; an error without source carries the program's title.
  dialogs.expect(QStringLiteral("(91)"), ui::vbOK)
      .title(ui::AppTitle() + QStringLiteral(" Aviso al operador!!! - 2 "))
      .style(ui::vbOKOnly);
  // Buttons that are passed in replace the default set. With no source, the title starts with the
  // program's title.
  EXPECT_EQ(shell::MostrarError(RuntimeError(91, QStringLiteral("Sin objeto")), ui::vbOKOnly), ui::vbOK);
  // Two CRLF-ended lines show that the second call appended to the file rather than replacing it.
  EXPECT_EQ(LogText().count(QStringLiteral("\r\n")), 2);
  EXPECT_TRUE(
      LogText().endsWith(QStringLiteral("Rutina:  Mensaje Ha ocurrido el Siguiente Error (91) Sin objeto "
                                        "Respondió : \r\n")));
}

TEST_F(ErrorDialog, ErrorNumberZeroShowsAndWritesNothing) {
  // Error number 0 shows nothing, creates no log file and returns 0.
  EXPECT_EQ(shell::MostrarError(RuntimeError(0, QStringLiteral("nada")), std::nullopt, QStringLiteral("Cfg")),
            0);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_FALSE(QFile::exists(temp + QStringLiteral("/QVERR.LOG")));
}

TEST_F(ErrorDialog, LogDirectoryIsTempThenTmpThenTheFallback) {
  const QString other = dir.file(QStringLiteral("otro"));
  // TEMP wins when it is set and not blank. If it is blank or unset, TMP is used, and if both are,
  // the fallback directory is used.
  const struct {
    const char *temp;
    const char *tmp;
    QString expected;
  } cases[] = {
      {"T", "M", temp},
      {"  ", "M", other},
      {nullptr, "M", other},
      {nullptr, " ", maker::FallbackDirectory()},
      {nullptr, nullptr, maker::FallbackDirectory()},
  };
  for (const auto &c : cases) {
    // A blank value is set exactly as given. "T" maps to the test's temp directory and any other
    // text to the other directory.
    const auto set = [&](const char *name, const char *which) {
      if (!which)
        qunsetenv(name);
      else if (QByteArray(which).trimmed().isEmpty())
        qputenv(name, which);
      else
        qputenv(name, (QByteArray(which) == "T" ? temp : other).toUtf8());
    };
    set("TEMP", c.temp);
    set("TMP", c.tmp);
    // The result always ends with a path separator.
    EXPECT_EQ(shell::DirectorioLogErrores(), maker::PathWithSeparator(c.expected))
        << (c.temp ? c.temp : "-") << "/" << (c.tmp ? c.tmp : "-");
  }
}

TEST_F(ErrorDialog, AnUnwritableLogLosesTheLineButNotTheDialog) {
  // A directory under a plain file cannot be made, whoever runs the test.
  QFile plain(dir.file(QStringLiteral("archivo")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  // TEMP names a path under a regular file, so the log directory can never be created.
  qputenv("TEMP", dir.file(QStringLiteral("archivo/sub")).toUtf8());
  dialogs.expect(QStringLiteral("(13)"), ui::vbRetry);
  // The answer still comes back even though no line is written.
  EXPECT_EQ(shell::MostrarError(kTipos), ui::vbRetry);

  // A log name taken by something that cannot be opened for writing (a folder).
  qputenv("TEMP", temp.toUtf8());
  ASSERT_TRUE(QDir(temp).mkdir(QStringLiteral("QVERR.LOG")));
  dialogs.expect(QStringLiteral("(13)"), ui::vbAbort);
  EXPECT_EQ(shell::MostrarError(kTipos, std::nullopt, QStringLiteral("Cfg")), ui::vbAbort);
  // Both scheduled dialogs were shown.
  EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(ErrorDialog, NoPasswordReachesTheDialogOrTheLog) {
  // The connection password must be masked wherever it appears, not only after Pwd=.
  db::SharedConnection().gUserPassWord = QStringLiteral("Sec-9x");
  const RuntimeError conexion(
      -2147467259,
      QStringLiteral(
          "Login failed: PROVIDER=SQLOLEDB;Server=srv;Database =demo;Uid=sa;Pwd=Sec-9x; clave Sec-9x"),
      QStringLiteral("Microsoft OLE DB Provider for SQL Server"));
  dialogs.expect(QStringLiteral("Login failed"), ui::vbCancel);
  shell::MostrarError(conexion, std::nullopt, QStringLiteral("OpenServerADODB"));
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_FALSE(dialogs.shown().first().text.contains(QStringLiteral("Sec-9x")));
  // The Pwd= value becomes four asterisks and keeps its semicolon.
  EXPECT_TRUE(dialogs.shown().first().text.contains(QStringLiteral("Pwd=****;")));
  const QString log = LogText();
  EXPECT_TRUE(log.contains(QStringLiteral("Login failed"))) << log.toStdString();
  EXPECT_FALSE(log.contains(QStringLiteral("Sec-9x"))) << log.toStdString();
}

}  // namespace
