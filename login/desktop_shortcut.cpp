/*
 * Builds and writes a desktop launcher for the running program. CrearAccesoDirecto finds the
 * desktop folder and composes the launcher text. In that text the program path is quoted for Exec,
 * and backslashes are escaped in Icon and Path. It writes the file whole and then adds execute
 * permission. Failures are reported through the optional error string and a false result.
 */
#include "desktop_shortcut.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "whole_file_write.h"

namespace login {

namespace {

const QString kNombre = QStringLiteral("Keltavo");

// A path as one argument of the launcher's Exec key: quoted, with the characters the launcher
// format reserves escaped, then the backslashes doubled for the key's own escaping.
QString execArgument(const QString &path) {
  QString quoted;
  for (const QChar c : path) {
    // Example: /opt/a$b becomes /opt/a\$b here. It becomes /opt/a\\$b after the backslashes are
    // doubled, and is then wrapped in quotes.
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1Char('\\');
    quoted += c;
  }
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  // A single % in Exec would be read by the launcher as a field code, so each one is doubled.
  quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// An icon beside the program with its name, else the desktop's icon for programs.
QString iconFor(const QFileInfo &program) {
  // Example: for /opt/k/keltavo the icon looked for is /opt/k/keltavo.png. completeBaseName keeps
  // everything before the last dot of the file name.
  const QString png = program.dir().filePath(program.completeBaseName() + QStringLiteral(".png"));
  return QFileInfo::exists(png) ? png : QStringLiteral("application-x-executable");
}

QString escapeValue(QString value) {
  return value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
}

}  // namespace

QString CarpetaEscritorio() {
  const QString xdg = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
  return xdg.isEmpty() ? QDir::home().filePath(QStringLiteral("Desktop")) : xdg;
}

bool CrearAccesoDirecto(QString *error) {
  const QString carpeta = CarpetaEscritorio();
  const QFileInfo program(QCoreApplication::applicationFilePath());
  const QString path = QDir(carpeta).filePath(kNombre + QStringLiteral(".desktop"));
  const auto fail = [&](const QString &reason) {
    // error may be null. In that case the reason is dropped and only the false result reports the
    // failure.
    if (error) *error = path + QStringLiteral(": ") + reason;
    return false;
  };
  if (!QDir().mkpath(carpeta)) return fail(QStringLiteral("no se puede crear la carpeta"));

  const QString text = QStringLiteral(
                           "[Desktop Entry]\n"
                           "Type=Application\n"
                           "Version=1.0\n"
                           "Name=") +
                       kNombre + QStringLiteral("\nExec=") + execArgument(program.absoluteFilePath()) +
                       QStringLiteral("\nIcon=") + escapeValue(iconFor(program)) + QStringLiteral("\nPath=") +
                       escapeValue(program.absolutePath()) + QStringLiteral("\nTerminal=false\n");
  // On a write failure, error gets WriteWholeFile's text alone, without the path prefix that fail
  // adds.
  if (const QString failed = runtime::WriteWholeFile(path, text.toUtf8()); !failed.isEmpty()) {
    if (error) *error = failed;
    return false;
  }
  QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
  return true;
}

}  // namespace login
