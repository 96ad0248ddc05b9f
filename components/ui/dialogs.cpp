#include "dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "runtime_error.h"

namespace ui {

namespace {
Dialogs *g_dialogs = nullptr;
QString g_appTitle;
}  // namespace

Dialogs &CurrentDialogs() {
  if (!g_dialogs)
    throw runtime::RuntimeError(91, QStringLiteral("No dialog service is installed"), QStringLiteral("ui"));
  return *g_dialogs;
}

Dialogs *InstallDialogs(Dialogs *dialogs) {
  Dialogs *previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

QString AppTitle() {
  if (!g_appTitle.isEmpty()) return g_appTitle;
  // Qt defaults the application name to the executable's name; only a name the program set counts.
  if (QCoreApplication::instance()) {
    const QString name = QCoreApplication::applicationName();
    if (!name.isEmpty() && name != QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName())
      return name;
  }
  return QStringLiteral("ZDLVcpte");
}

void SetAppTitle(const QString &title) {
  g_appTitle = title;
}

}  // namespace ui
