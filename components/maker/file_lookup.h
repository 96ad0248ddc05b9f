#pragma once
// The program's files are written in varying letter case by the routines that use them
// ("CN000pr.INI", "cn000pr.ini"): look names up ignoring case, an exact match first.
#include <QString>

namespace maker {

// The existing file or folder `name` under `directory`: each part of a relative name matched
// exactly when it exists, otherwise ignoring letter case. An absolute name is looked up in its own
// directory. Empty text when nothing matches.
QString FindFile(const QString &directory, const QString &name);

// The path to read or write `name` under `directory`: the existing file when there is one (ignoring
// letter case), otherwise the name with the caller's spelling, for creating it.
QString FileForWriting(const QString &directory, const QString &name);

// FileForWriting in the program's directory.
QString ProgramFile(const QString &name);

}  // namespace maker
