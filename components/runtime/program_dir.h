#pragma once
#include <QString>
#include <QStringList>

namespace runtime {

// The program's directory: where the executable lives, unless a test points it elsewhere.
QString ProgramDir();
void SetProgramDir(const QString &dir);

// Installed for every user, the program's directory belongs to root. Then what the program keeps
// beside itself is written to the user's data folder instead, and what it reads there is looked
// for in that folder first, then beside the program (where an administrator may leave site-wide
// files). A directory that can be written is used alone, as always.
struct ProgramFolders {
  QString program;  // ProgramDir()
  QString data;     // the user's data folder (QStandardPaths::AppLocalDataLocation)
  bool programWritable = true;

  QString writable() const { return programWritable ? program : data; }
  // Where to look for a file, in order.
  QStringList readable() const { return programWritable ? QStringList{program} : QStringList{data, program}; }
};
ProgramFolders CurrentProgramFolders();

// `name` (relative, exact spelling) in the first readable folder that holds it, else beside the
// program.
QString FileToRead(const QString &name);
// The folder where files beside the program are written (created when it is the data folder).
QString WritableDir();

}  // namespace runtime
