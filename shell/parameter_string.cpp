/*
 * Reads the launcher's connection parameter string and the CN000pr.INI file that can replace it.
 * ParameterValue extracts one key's value. ReadParameterString fills ConnectionParameters key by
 * key, keeping a field's default when its key is absent. ParametrosDesdeIni builds a string in the
 * same form from the per-workstation INI section, with ReadConexionSettings supplying the default
 * user and password.
 */
#include "parameter_string.h"

#include "ini_reader.h"
#include "script_pieces.h"
#include "utility.h"

namespace shell {

namespace {
const QString kIni = QStringLiteral("CN000pr.INI");
}

std::optional<QString> ParameterValue(const QString &parametros, const QString &clave) {
  const qsizetype at = parametros.indexOf(clave, 0, Qt::CaseInsensitive);
  // An empty key would match at position 0, hence the extra test.
  if (at < 0 || clave.isEmpty()) return std::nullopt;
  const qsizetype start = at + clave.size();
  // A value that no ";" follows takes the rest of the string.
  const qsizetype end = parametros.indexOf(QLatin1Char(';'), start);
  const QString value = end < 0 ? parametros.mid(start) : parametros.mid(start, end - start);
  // Traced: in "@server=SRV; @dbname= DB" the key "@dbname" leaves "= DB", which loses its "=" and
  // trims to "DB".
  return db::TrimBlanks(maker::RemoveCharacters(value, QStringLiteral("=")));
}

ConnectionParameters ReadParameterString(const QString &parametros) {
  ConnectionParameters p;
  const auto read = [&](const char *key, QString &into) {
    // An absent key leaves the field untouched, so caja stays "1" unless "@Caja" occurs.
    if (auto value = ParameterValue(parametros, QString::fromLatin1(key))) into = *value;
  };
  // The launchers write "@usuario" before "@UsuarioLogeado", so the first match of "@Usuario"
  // is the right one.
  read("@ParametroAdicional", p.parametroAdicional);
  read("@Menu", p.menu);
  read("@Server", p.server);
  read("@DbName", p.dbName);
  read("@Usuario", p.usuario);
  read("@Password", p.password);
  read("@UsuarioLogeado", p.usuarioLogeado);
  read("@Caja", p.caja);
  return p;
}

ConexionSettings ReadConexionSettings() {
  ConexionSettings s;
  const QString section = QStringLiteral("Conexion");
  const auto read = [&](const char *key, QString &value) {
    value = maker::ReadIniKey(kIni, section, QString::fromLatin1(key), value);
  };
  read("UsuarioEstadisticas", s.usuarioEstadisticas);
  read("ClaveEstadisticas", s.claveEstadisticas);
  read("UsuarioPorDefecto", s.usuarioPorDefecto);
  read("ClavePorDefecto", s.clavePorDefecto);
  return s;
}

QString EquipoUsuario(const QString &equipo, const QString &usuario) {
  const QString text = equipo.toUpper() + QLatin1Char('|') + usuario.toUpper();
  // The cut is judged on the trimmed length but applied to the untrimmed text.
  return text.trimmed().size() > 50 ? text.left(50) : text;
}

QString ParametrosDesdeIni(const QString &equipo, const QString &usuario) {
  // Built from the full names: this section name is never cut to 50 characters.
  const QString section =
      equipo.toUpper() + QLatin1Char('|') + usuario.toUpper() + QStringLiteral("BaseDeDatos");
  const ConexionSettings defaults = ReadConexionSettings();
  // User and password are stored encoded; every value loses its "|" characters.
  const auto read = [&](const char *key, bool encoded, const QString &defaultValue = {}) {
    QString value = maker::ReadIniKey(kIni, section, QString::fromLatin1(key),
                                      encoded ? maker::EncodeText(defaultValue) : defaultValue);
    if (encoded) value = maker::DecodeText(value);
    return maker::RemoveCharacters(value, QStringLiteral("|"));
  };
  const QString server = read("Servidor", false);
  const QString database = read("DbName", false);
  const QString user = read("Usuario", true, defaults.usuarioPorDefecto);
  const QString password = read("UserPassWord", true, defaults.clavePorDefecto);
  return QStringLiteral("@server=") + server + QStringLiteral("; @dbname= ") + database +
         QStringLiteral("; @usuario= ") + user + QStringLiteral("; @Password= ") + password +
         QStringLiteral("; @ParametroAdicional=; @Caja=1;orbi@");
}

}  // namespace shell
