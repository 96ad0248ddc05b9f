#pragma once
// The program's files are written in varying letter case by the routines that use them
// ("CN000pr.INI", "cn000pr.ini"): look names up ignoring case, an exact match first.
#include <QString>

#include "program_dir.h"

namespace maker {

// The existing file or folder `name` under `directory`: each part of a relative name matched
// exactly when it exists, otherwise ignoring letter case. An absolute name is looked up in its own
// directory. Empty text when nothing matches.
QString FindFile(const QString &directory, const QString &name);

// The path to read or write `name` under `directory`: the existing file when there is one (ignoring
// letter case), otherwise the name with the caller's spelling, for creating it.
QString FileForWriting(const QString &directory, const QString &name);

// The files kept beside the program (runtime::ProgramFolders). To read: the existing file in the
// first folder that holds it, else the name beside the program. To write: FileForWriting in the
// folder that can be written; when that is the user's data folder and only the program's folder
// holds the file, it is copied first, so that what the program adds to a site-wide file keeps the
// rest of it. The folders of the path are made.
QString FileToRead(const runtime::ProgramFolders &folders, const QString &name);
QString FileToWrite(const runtime::ProgramFolders &folders, const QString &name);
// The same in the folders of this run.
QString ProgramFileToRead(const QString &name);
QString ProgramFileToWrite(const QString &name);

}  // namespace maker
