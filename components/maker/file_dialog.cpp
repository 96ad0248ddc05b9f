/*
 * Keeps the title, filter and start folder set beforehand, shows a Qt open dialog built from them,
 * and then stores either the chosen file or the cancellation.
 */
#include "file_dialog.h"

#include <QApplication>
#include <QFileDialog>

#include "program_dir.h"

namespace maker {

QString FileDialog::PlatformFilter(const QString &filter) {
  const QStringList parts = filter.split(u'|');
  QStringList choices;
  // The parts alternate between description and patterns. A trailing description without patterns
  // is dropped, and so is a pair whose patterns are all blank. "Texto|*.txt" gives "Texto (*.txt
  // *.TXT)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString &p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      if (pattern.isEmpty()) continue;
      for (const QString &variant : {pattern, pattern.toUpper(), pattern.toLower()})
        if (!patterns.contains(variant)) patterns << variant;
    }
    if (patterns.isEmpty()) continue;
    choices << parts[i].trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
  }
  return choices.join(QStringLiteral(";;"));
}

void FileDialog::ShowOpenDialog(QWidget *parent) {
  // With no parent the active window is used, and with no start folder the program's folder.
  QFileDialog dialog(parent ? parent : QApplication::activeWindow(), title_,
                     directory_.isEmpty() ? runtime::ProgramDir() : directory_, PlatformFilter(filter_));
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // The same look on every platform, and a dialog that tests can drive.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An accepted dialog with no selection counts as a cancel. Each cancel clears the file name, so
  // an earlier choice does not linger.
  const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  cancelled_ = !accepted;
  fileName_ = accepted ? dialog.selectedFiles().constFirst() : QString();
}

}  // namespace maker
