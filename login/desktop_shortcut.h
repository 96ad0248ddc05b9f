#pragma once
// The desktop shortcut of "Crear Acceso Directo": on Linux a launcher file "Keltavo.desktop" in
// the user's desktop folder, pointing at the running program.
#include <QString>

namespace login {

// The user's desktop folder: the XDG desktop directory, else "Desktop" in the home folder.
QString CarpetaEscritorio();

// Writes the launcher "Keltavo" for the running program into the desktop folder (made when
// missing), executable, replacing one of that name. False with the reason in `error` when the
// folder cannot be written.
bool CrearAccesoDirecto(QString *error);

}  // namespace login
