/*
 * Builds the pieces of an error dialog's log line and writes it out: RoutinePart and AnswerWord
 * feed ErrorLogLine, MaskPasswords hides credentials in a text before it is shown or logged, and
 * AppendLogLine adds one finished line to the log file.
 */
#include "error_text.h"

#include <QFile>
#include <QRegularExpression>

#include "script_pieces.h"
#include "variant_util.h"

namespace db {

QString RoutinePart(const QVariant &routine) {
  return routine.isValid() ? QStringLiteral(" - ") + runtime::TextOf(routine) : QString();
}

// The cases are the message-box answer codes (2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No);
// any other code, 1 included, logs an empty word.
QString AnswerWord(int answer) {
  switch (answer) {
    case 4:
      return QStringLiteral("Reintentar");
    case 5:
      return QStringLiteral("Ignorar");
    case 3:
      return QStringLiteral("Abortar");
    case 2:
      return QStringLiteral("Cancelar");
    case 6:
      return QStringLiteral("Sí");
    case 7:
      return QStringLiteral("No");
    default:
      return {};
  }
}

QString ErrorLogLine(const QDateTime &when, const QString &routinePart, const QString &message, int answer) {
  return when.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
         when.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") + TrimBlanks(routinePart) +
         QStringLiteral(" Mensaje ") + TrimBlanks(message) + QStringLiteral(" Respondió : ") +
         AnswerWord(answer) + QStringLiteral("\r\n");
}

QString MaskPasswords(const QString &text, const QStringList &passwords) {
  // Group 1 keeps the key and its "=" so that only the value is masked, and "@Password=" matches
  // as well because "@" is not a word character: "pwd = x;y" becomes "pwd =****;y".
  static const QRegularExpression items(QStringLiteral(R"((\b(?:pwd|password)\s*=)[^;\r\n]*)"),
                                        QRegularExpression::CaseInsensitiveOption);
  const QString mask = QStringLiteral("****");
  QString result = text;
  result.replace(items, QStringLiteral("\\1") + mask);
  // Empty passwords are skipped, because an empty pattern would match at every position of the
  // text.
  for (const QString &password : passwords)
    if (!password.isEmpty()) result.replace(password, mask);
  return result;
}

bool AppendLogLine(const QString &path, const QString &line) {
  QFile file(path);
  if (!file.open(QIODevice::Append | QIODevice::WriteOnly)) return false;
  const QByteArray bytes = line.toUtf8();
  // A short write counts as a failure, just as a failed open does.
  const bool ok = file.write(bytes) == bytes.size();
  file.close();
  return ok;
}

}  // namespace db
