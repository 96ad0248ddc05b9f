#pragma once
// The access log: every run leaves a row in Control_Acceso (computer, user, program, menu task,
// start) at the end of start-up, and stamps its exit time on that same row when the main window
// closes.
#include <QString>
#include <QtGlobal>

namespace shell {

// The Id of the row this run inserted; 0 until one is known.
qint32 &gIdAcceso();

// The key a program is logged under: the executable names of variants map to their main
// program's; any other name is its own key (letter case ignored).
QString ClavePrograma(const QString &nombre);
// The task logged when the user has no menu entry for the program: "Menu Principal" for the menu
// program CN000PR; the executable name for the user named like the database or the suite's
// supervisor; otherwise empty.
QString TareaSinMenu(const QString &ejecutable, const QString &usuario, const QString &baseDeDatos);

// Writes this run's row (formulario empty: the executable name) and keeps its Id. Every failing
// step is skipped; a failed INSERT is shown and recorded by the script runner.
void RegistrarAcceso(const QString &formulario = {});
// Stamps EGRESO on this run's row; an error shows its description.
void RegistrarSalida();
// The exit stamp, then the process-wide objects are released. The main window's unload calls it last.
void FinalizarAplicacion();

}  // namespace shell
