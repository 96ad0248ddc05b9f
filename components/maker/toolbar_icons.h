#pragma once
// The toolbar's pictures, drawn in code so the program carries no image files of anyone else.
#include <QIcon>
#include <QString>

namespace maker {

// The picture of a command key; a plain square for an unknown key.
QIcon ToolbarIcon(const QString &key);

}  // namespace maker
