#pragma once
// The pieces of the error dialogs and their log line, shared by the connection class's dialog
// and the application's.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {

// " - " + routine, or empty when no routine was passed (an Empty variant).
QString RoutinePart(const QVariant &routine);
// The word logged for a dialog answer; empty for answers outside the six known ones.
QString AnswerWord(int answer);
// One line of QVERR.LOG, CR LF included.
QString ErrorLogLine(const QDateTime &when, const QString &routinePart, const QString &message, int answer);
// The text with the value of every "Pwd=", "Password=" and "@Password=" item (up to the next ";"
// or the line's end) replaced by "****", and every occurrence of the given passwords as well.
QString MaskPasswords(const QString &text, const QStringList &passwords);
// Appends one line to a log file (UTF-8), creating it when missing; false when it cannot be written.
bool AppendLogLine(const QString &path, const QString &line);

}  // namespace db
