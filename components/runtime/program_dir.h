#pragma once
#include <QString>

namespace runtime {

// The program's directory: where the executable lives, unless a test points it elsewhere.
QString ProgramDir();
void SetProgramDir(const QString &dir);

}  // namespace runtime
