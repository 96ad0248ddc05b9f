/*
 * Checks how the launcher's "@key=value;" text is parsed, how single keys are looked up, how
 * server names are normalized, how the workstation identity is built, and how a parameter text is
 * produced from the INI when no launcher text exists. ReadParameterString is the common end point.
 * The INI tests feed the output of ParametrosDesdeIni back through it, so they assert on what the
 * program finally receives rather than on raw text. IniBranch uses ShellTest, so each test gets a
 * fresh program directory and INI file.
 */
#include "parameter_string.h"

#include "shell_fixture.h"
#include "utility.h"

namespace {

using shell::ConnectionParameters;

struct ParamCase {
  const char *text;
  ConnectionParameters expected;
};

TEST(ParameterString, ReadsEveryKeyAsTheLaunchersWriteThem) {
  // Builds an expected struct. Menu and the additional value default to empty because most rows
  // leave those keys out.
  const auto params = [](QString server, QString db, QString user, QString pwd, QString logeado, QString caja,
                         QString menu = {}, QString adicional = {}) {
    ConnectionParameters p;
    p.server = server;
    p.dbName = db;
    p.usuario = user;
    p.password = pwd;
    p.usuarioLogeado = logeado;
    p.caja = caja;
    p.menu = menu;
    p.parametroAdicional = adicional;
    return p;
  };
  // The rows show several rules. Outer blanks are trimmed but inner ones stay ("cl ave"). Blanks
  // before "=" are allowed ("@UsuarioLogeado = ANA"). Stray text between keys is skipped. An empty
  // string still yields register "1".
  const ParamCase cases[] = {
      {"@server=SRV; @dbname= EMPRESA; @usuario= ANA; @Password= cl ave ; @UsuarioLogeado = ANA ;@Caja=3;",
       params("SRV", "EMPRESA", "ANA", "cl ave", "ANA", "3")},
      // Keys in any letter case; no "@Caja" gives register "1".
      {"@SERVER=SRV; @DBNAME=DB; @USUARIO=U;", params("SRV", "DB", "U", "", "", "1")},
      // A password with "=" loses them.
      {"@server=S; @Password= a=b==c ;", params("S", "", "", "abc", "", "1")},
      // A value that no ";" follows takes the rest of the string.
      {"@server=S; @dbname=DB; @Caja= 7 ", params("S", "DB", "", "", "", "7")},
      {"@server=S; @Menu=VTA050; orbi@ @ParametroAdicional=X Y; @Caja=2;",
       params("S", "", "", "", "", "2", "VTA050", "X Y")},
      {"", params("", "", "", "", "", "1")},
      // Trimming takes blanks only: a tab or a line break inside the value stays.
      {"@server= \tSRV\t ; @Password= a\nb ;", params("\tSRV\t", "", "", "a\nb", "", "1")},
      // The first occurrence wins: "@Usuario" also matches the start of "@UsuarioLogeado".
      {"@UsuarioLogeado=OP; @usuario= U; @Caja=2; @Caja=3;", params("", "", "LogeadoOP", "", "OP", "2")},
  };
  // Each field is compared separately, so a failure names the field that differs, and SCOPED_TRACE
  // names the input text.
  for (const ParamCase &c : cases) {
    SCOPED_TRACE(c.text);
    const ConnectionParameters p = shell::ReadParameterString(QString::fromUtf8(c.text));
    EXPECT_EQ(p.server, c.expected.server);
    EXPECT_EQ(p.dbName, c.expected.dbName);
    EXPECT_EQ(p.usuario, c.expected.usuario);
    EXPECT_EQ(p.password, c.expected.password);
    EXPECT_EQ(p.usuarioLogeado, c.expected.usuarioLogeado);
    EXPECT_EQ(p.caja, c.expected.caja);
    EXPECT_EQ(p.menu, c.expected.menu);
    EXPECT_EQ(p.parametroAdicional, c.expected.parametroAdicional);
  }
}

TEST(ParameterString, AbsentKeyHasNoValue) {
  // A missing key gives no value at all, while a key followed directly by ";" gives an empty
  // string. Callers can therefore tell the two cases apart.
  EXPECT_FALSE(shell::ParameterValue(QStringLiteral("@server=S;"), QStringLiteral("@Caja")).has_value());
  EXPECT_EQ(shell::ParameterValue(QStringLiteral("@Caja=;"), QStringLiteral("@Caja")), QString());
}

TEST(NormalizarServidor, KeepsTheHostName) {
  // Only a "tcp/" or "np/" prefix and a ":port" suffix are cut. An instance after a backslash and
  // a port after "," stay as written.
  const std::pair<const char *, const char *> cases[] = {
      {"tcp/SRV:1433", "SRV"}, {"SRV:1433", "SRV"},        {"HOST\\INST", "HOST\\INST"},
      {"np/HOST", "HOST"},     {"HOST,1433", "HOST,1433"}, {"", ""},
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(shell::NormalizarServidor(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
}

TEST(EquipoUsuario, UpperCasedAndCutToFifty) {
  EXPECT_EQ(shell::EquipoUsuario(QStringLiteral("pc07"), QStringLiteral("ana")), QStringLiteral("PC07|ANA"));
  const QString equipo(30, QLatin1Char('e'));
  const QString usuario(30, QLatin1Char('u'));
  // 30 + 1 + 30 = 61 characters, so the upper-cased text is cut to its first 50.
  EXPECT_EQ(shell::EquipoUsuario(equipo, usuario), (equipo + QLatin1Char('|') + usuario).toUpper().left(50));
}

class IniBranch : public ShellTest {};

TEST_F(IniBranch, DefaultsWhenTheIniHasNothing) {
  // The fresh directory has no INI, so the text carries the built-in login, an empty server and
  // register "1", plus a trailing token after the last key.
  const QString text = shell::ParametrosDesdeIni(QStringLiteral("pc07"), QStringLiteral("ana"));
  EXPECT_EQ(text, QStringLiteral("@server=; @dbname= ; @usuario= Quorvel; @Password= mirlosa; "
                                 "@ParametroAdicional=; @Caja=1;orbi@"));
  const ConnectionParameters p = shell::ReadParameterString(text);
  EXPECT_EQ(p.usuario, QStringLiteral("Quorvel"));
  EXPECT_EQ(p.password, QStringLiteral("mirlosa"));
  EXPECT_EQ(p.server, QString());
}

TEST_F(IniBranch, ReadsTheDatabaseSectionOfTheFullNames) {
  const QString equipo(30, QLatin1Char('e'));
  // The joined names exceed 50 characters. The section is still found, so it is built from the
  // full upper-cased names joined by "|" with "BaseDeDatos" appended, not from the 50-character
  // identity.
  const QString usuario = QStringLiteral("ana") + QString(27, QLatin1Char('u'));
  const QByteArray section = (equipo + QLatin1Char('|') + usuario).toUpper().toLatin1() + "BaseDeDatos";
  // Usuario and UserPassWord are stored through EncodeText, while Servidor and DbName are plain
  // text. The "|" in DbName and in the password is dropped on the way into the parameter text.
  WriteIni("[" + section + "]\r\nServidor=tcp/SRV:1433\r\nDbName=EMP|RESA\r\nUsuario=" +
           maker::EncodeText(QStringLiteral("operador")).toLatin1() +
           "\r\nUserPassWord=" + maker::EncodeText(QStringLiteral("s3|cr=et")).toLatin1() + "\r\n");
  const ConnectionParameters p = shell::ReadParameterString(shell::ParametrosDesdeIni(equipo, usuario));
  // The server arrives exactly as stored; the "tcp/" prefix and the port are not stripped here.
  EXPECT_EQ(p.server, QStringLiteral("tcp/SRV:1433"));
  EXPECT_EQ(p.dbName, QStringLiteral("EMPRESA"));
  EXPECT_EQ(p.usuario, QStringLiteral("operador"));
  EXPECT_EQ(p.password, QStringLiteral("s3cret"));  // without "|" and, once parsed, without "="
  EXPECT_EQ(p.caja, QStringLiteral("1"));
}

TEST_F(IniBranch, ConexionSectionReplacesTheBuiltInLogins) {
  // With no INI, the statistics login has built-in values.
  EXPECT_EQ(shell::ReadConexionSettings().usuarioEstadisticas, QStringLiteral("QV_ESTADISTICAS"));
  EXPECT_EQ(shell::ReadConexionSettings().claveEstadisticas, QStringLiteral("KT_PANELGENERAL"));
  WriteIni(
      "[Conexion]\nUsuarioPorDefecto=Invitado\nClavePorDefecto=abc\nUsuarioEstadisticas=EST\n"
      "ClaveEstadisticas=k2\n");
  const shell::ConexionSettings s = shell::ReadConexionSettings();
  EXPECT_EQ(s.usuarioEstadisticas, QStringLiteral("EST"));
  EXPECT_EQ(s.claveEstadisticas, QStringLiteral("k2"));
  // No database section exists for this identity, so the [Conexion] defaults replace the login
  // that ParametrosDesdeIni writes.
  const ConnectionParameters p =
      shell::ReadParameterString(shell::ParametrosDesdeIni(QStringLiteral("pc"), QStringLiteral("u")));
  EXPECT_EQ(p.usuario, QStringLiteral("Invitado"));
  EXPECT_EQ(p.password, QStringLiteral("abc"));
}

}  // namespace
