#pragma once
// The standard status bar of the suite's windows: message, server, user, database, cash register,
// version and date panels, addressed by key (the panel's object name).
#include <QString>

class QLabel;
class QStatusBar;

namespace shell {

// Adds the panels "MENSAJE", "SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION" and "FECHA"
// (today's date, kept current) to a bar that has none.
void CrearPanelesBarraEstado(QStatusBar *barra);

// The panel with that key; nullptr when the bar has none.
QLabel *PanelBarraEstado(const QStatusBar *barra, const QString &key);

// Shows `mensaje`; the first call (server panel still empty) also fills server, user, database,
// register and version, creating the run's register in @Admin_V_TA_Cajas when it is missing.
void ArmarBarraEstado(QStatusBar *barra, const QString &mensaje);

// "V.<major>.<minor>.<revision>" of the program: the application's version when set, else the
// build's.
QString VersionPrograma();

}  // namespace shell
