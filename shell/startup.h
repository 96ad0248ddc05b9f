#pragma once
// Start-up of the program: works out the connection parameters (parameter string, command line or
// CN000pr.INI), opens the shared connection object, opens the statistics connection for the command
// time-out and prepares the process-wide values the rest of the program reads.
#include <QString>
#include <QtGlobal>

namespace db {
class DB_Dll;
}

namespace shell {

// Process-wide values set at start-up and read anywhere afterwards.
struct Globals {
  QString gUsuarioLogeado;  // after the connection opens: the shared connection's user
  QString gCaja = QStringLiteral("1");
  QString gMenu;
  QString gParametroAdicional;
  QString gEquipoUsuario;  // "COMPUTER|USER", at most 50 characters
  double gFlatToolbars = 0;
  qint16 gTimeOut = 90;  // command time-out in seconds
  QString gCadenaODBC;
  qint32 gColorFondo = 0xFFFFFF;
  qint32 gColorLetra = 0;
  QString gDirectorioAplicacion;  // the program's directory, ending in a separator
  QString gArchivoAyuda;
};

Globals &G();
// Back to the start values (tests).
void ResetGlobals();

// IniciarAplicacion(false, "", cadena, 3) is the main window's call: no INI, the process command
// line, no prepared connection string, client-side cursors. Ends the program (ui::EndProgram)
// when no connection results.
void IniciarAplicacion(bool usarIni, const QString &parametros, QString &cadenaConexion,
                       long ubicacionCursor);

// "tcp/HOST:1433" -> "HOST"; "HOST:1433" -> "HOST"; "HOST\INST" unchanged.
QString NormalizarServidor(const QString &servidor);

// Opens the statistics connection on QV_ESTADISTICAS and sets gTimeOut from its "TimeOut" key
// (90 when the database cannot be opened or the key gives 0).
void ConectarEstadisticas();

// The statistics connection object: a second DB_Dll, made on first use, used only for the
// time-out key. Released at the program's end; the next use makes a new one.
db::DB_Dll &EstadisticasConnection();
void ReleaseEstadisticasConnection();

}  // namespace shell
