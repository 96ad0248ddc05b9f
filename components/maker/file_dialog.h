#pragma once
// The file dialog: title and filter set beforehand, an open dialog, then the chosen file or the
// cancellation.
#include <QString>

class QWidget;

namespace maker {

class FileDialog {
public:
  void SetDialogTitle(const QString &title) { title_ = title; }
  // The filter in the "description|*.ext[;*.ext2]|description|..." form; several pairs become
  // several choices.
  void SetFileFilter(const QString &filter) { filter_ = filter; }
  void SetInitialDirectory(const QString &directory) { directory_ = directory; }
  // Shows the open dialog for an existing file. Accepting stores the chosen file; cancelling leaves
  // no file chosen.
  void ShowOpenDialog(QWidget *parent = nullptr);
  QString ChosenFileName() const { return fileName_; }
  bool WasCancelled() const { return cancelled_; }

  // The filter in the form of the platform's dialog ("description (*.ext)", choices joined by ";;").
  // Patterns are offered in upper and lower case, since file names differ in case here.
  static QString PlatformFilter(const QString &filter);

private:
  QString title_;
  QString filter_;
  QString directory_;
  QString fileName_;
  bool cancelled_ = false;
};

}  // namespace maker
