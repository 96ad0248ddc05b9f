/*
 * Answers who and where the program runs, each with a non-empty fallback: the trimmed host name or
 * "localhost"; the effective user's account name, then the first non-empty of USER, LOGNAME and
 * USERNAME, then the numeric uid on Unix; and Qt's temp directory.
 */
#include "workstation_info.h"

#include <QDir>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace maker {

QString ComputerName() {
  const QString name = QSysInfo::machineHostName().trimmed();
  return name.isEmpty() ? QStringLiteral("localhost") : name;
}

QString UserName() {
#ifdef Q_OS_UNIX
  // The account of the process, which a changed environment cannot hide.
  if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
    return QString::fromLocal8Bit(pw->pw_name);
#endif
  for (const char *var : {"USER", "LOGNAME", "USERNAME"}) {
    const QString value = qEnvironmentVariable(var).trimmed();
    if (!value.isEmpty()) return value;
  }
#ifdef Q_OS_UNIX
  return QString::number(geteuid());
#else
  return QStringLiteral("usuario");
#endif
}

QString FallbackDirectory() {
  return QDir::tempPath();
}

}  // namespace maker
