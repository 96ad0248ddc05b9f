#pragma once
// The parameter string with which the suite's launchers pass the connection
// ("@server=SRV; @dbname= DB; @usuario= USR; ...") and the INI file that can stand in for it.
#include <QString>
#include <optional>

namespace shell {

// The value of one key: the text after the first occurrence of the key (letter case ignored) up to
// the next ";" (or the end of the string when no ";" follows), without any "=" and trimmed.
// nullopt when the key does not occur.
std::optional<QString> ParameterValue(const QString &parametros, const QString &clave);

// The keys of the parameter string, each with its value when absent.
struct ConnectionParameters {
  QString parametroAdicional;          // "@ParametroAdicional"
  QString menu;                        // "@Menu"
  QString server;                      // "@Server", as written (not normalised)
  QString dbName;                      // "@DbName"
  QString usuario;                     // "@Usuario"
  QString password;                    // "@Password"
  QString usuarioLogeado;              // "@UsuarioLogeado"
  QString caja = QStringLiteral("1");  // "@Caja"
};
ConnectionParameters ReadParameterString(const QString &parametros);

// Our own start-up settings: CN000pr.INI, section [Conexion], with the built-in values as defaults.
struct ConexionSettings {
  QString usuarioEstadisticas = QStringLiteral("QV_ESTADISTICAS");  // key UsuarioEstadisticas
  QString claveEstadisticas = QStringLiteral("KT_PANELGENERAL");    // key ClaveEstadisticas
  QString usuarioPorDefecto = QStringLiteral("Quorvel");            // key UsuarioPorDefecto
  QString clavePorDefecto = QStringLiteral("mirlosa");              // key ClavePorDefecto
};
ConexionSettings ReadConexionSettings();

// "PC07|ANA" from the computer and logon user names, upper-cased, cut to 50 characters.
QString EquipoUsuario(const QString &equipo, const QString &usuario);

// The parameter string built from the database section "EQUIPO|USUARIOBaseDeDatos" of CN000pr.INI
// (user and password stored encoded; the [Conexion] defaults when absent).
QString ParametrosDesdeIni(const QString &equipo, const QString &usuario);

}  // namespace shell
