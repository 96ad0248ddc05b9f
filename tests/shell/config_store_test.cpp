/*
 * Tests the configuration store against a demo database that SetUp opens. Cfg and CfgQV read a
 * key's Valor, and optionally its ValorAux, from the main and the statistics databases. GrabaDfg
 * and GrabaCfgQV write those values, and CargarConfiguracion turns rows into the cached Settings
 * and Globals. Put rewrites a key's row directly with SQL so each case starts from a known row,
 * and Row reads back the columns that the readers do not return. The rule table pins an English
 * locale and resets the cache before every load, so each case is judged alone.
 */
#include "config_store.h"

#include <functional>
#include <optional>

#include "recordset.h"
#include "regional_settings.h"
#include "shell_fixture.h"
#include "sql_literals.h"
#include "variant_util.h"

namespace {

class ConfigStore : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    MakeDemo();
    Start();
    // Every test queries the demo database, so none may start on a closed connection.
    ASSERT_TRUE(db::SharedConnection().gOpenFlag);
  }

  // The key's row with exactly this value, or no row.
  static void Put(const QString &key, const std::optional<QString> &value) {
    // Deleting first means the insert never collides, and std::nullopt leaves the key absent.
    Exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = ") + db::QuoteSql(key));
    // Rows are written with Grupo DATOS, PoliticaNegocio 0 and the key upper-cased.
    if (value)
      Exec(QStringLiteral(
               "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio) VALUES ('DATOS', ") +
           db::QuoteSql(key.toUpper()) + QStringLiteral(", ") + db::QuoteSql(*value) +
           QStringLiteral(", 0)"));
  }

  // Clave, Grupo, PoliticaNegocio and ValorAux of the stored row, as text.
  static QStringList Row(const QString &key) {
    QString sql = QStringLiteral(
                      "SELECT Clave, Grupo, PoliticaNegocio, ValorAux FROM TA_CONFIGURACION WHERE Clave = ") +
                  db::QuoteSql(key);
    db::RecordsetPtr rs;
    db::SharedConnection().AbrirRecordset(sql, rs);
    QStringList row;
    // A missing key gives an empty list rather than four empty strings.
    if (!rs->Eof())
      for (int i = 0; i < 4; ++i) row << runtime::TextOf((*rs)(i).Value());
    db::SharedConnection().CierraRecordset(rs);
    return row;
  }
};

TEST_F(ConfigStore, CfgReadsValueAndValorAux) {
  Exec(QStringLiteral("UPDATE TA_CONFIGURACION SET ValorAux = 'segundo' WHERE Clave = 'PERIODO'"));
  QString aux = QStringLiteral("previo");
  // The key is trimmed and matched regardless of case, so " periodo " finds PERIODO, whose demo
  // value is 2024. The out-parameter is overwritten with ValorAux.
  EXPECT_EQ(shell::Cfg(QStringLiteral(" periodo "), &aux), QStringLiteral("2024"));
  EXPECT_EQ(aux, QStringLiteral("segundo"));
  // No row: one blank and no ValorAux; a key with an apostrophe is no broken statement.
  EXPECT_EQ(shell::Cfg(QStringLiteral("NO_EXISTE"), &aux), QStringLiteral(" "));
  // With no row, ValorAux is reset to empty rather than left at "previo".
  EXPECT_EQ(aux, QString());
  EXPECT_EQ(shell::Cfg(QStringLiteral("D'ARTAGNAN")), QStringLiteral(" "));
  // A Null value reads as empty text.
  Exec(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = NULL WHERE Clave = 'NOMBRE'"));
  EXPECT_EQ(shell::Cfg(QStringLiteral("NOMBRE")), QString());
}

TEST_F(ConfigStore, ThemeReadsOneWhenMissingOrEmpty) {
  Put(QStringLiteral("THEME"), QStringLiteral("3"));
  EXPECT_EQ(shell::Cfg(QStringLiteral("THEME")), QStringLiteral("3"));
  Put(QStringLiteral("THEME"), QStringLiteral(""));
  // For THEME an empty or missing value reads as "1", whereas a missing plain key reads as one
  // blank.
  EXPECT_EQ(shell::Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
  Put(QStringLiteral("THEME"), std::nullopt);
  EXPECT_EQ(shell::Cfg(QStringLiteral("theme")), QStringLiteral("1"));
}

TEST_F(ConfigStore, CfgOnAClosedConnectionIsEmptyWithoutAQuery) {
  // Cfg must now return empty without querying.
  db::ReleaseSharedConnection();
  QString aux = QStringLiteral("previo");
  // A query on the closed connection would raise an error dialog, which the test does not expect.
  EXPECT_EQ(shell::Cfg(QStringLiteral("THEME"), &aux), QString());
  // ValorAux is cleared on this path as well.
  EXPECT_EQ(aux, QString());
}

TEST_F(ConfigStore, CfgErrorShowsTheDialogAndGivesEmptyText) {
  // The connection object reports the failed statement; reading the closed recordset is then
  // this routine's error.
  shell::CachedSettings().gTablaConfiguracion = QStringLiteral("TABLA_INEXISTENTE");
  // Then the application's error dialog, titled with the routine, which logs the answer.
  for (const char *rutina : {"Cfg", "CfgQV"}) {
    // Two dialogs come per call, in this order: the connection's report naming the table, then the
    // routine's own error dialog. Both are answered Abort.
    dialogs.expect(QStringLiteral("TABLA_INEXISTENTE"), ui::vbAbort);
    dialogs.expect(QStringLiteral("Ha ocurrido el Siguiente Error ("), ui::vbAbort);
    const QString valor = QLatin1String(rutina) == QLatin1String("Cfg")
                              ? shell::Cfg(QStringLiteral("THEME"))
                              : shell::CfgQV(QStringLiteral("TimeOut"));
    // Whatever the answer, the routine gives empty text.
    EXPECT_EQ(valor, QString()) << rutina;
    ASSERT_FALSE(dialogs.shown().isEmpty());
    // The title ends with the routine's own name, so Cfg and CfgQV report under different titles.
    EXPECT_TRUE(dialogs.shown().last().title.endsWith(QStringLiteral(" - ") + QLatin1String(rutina) +
                                                      QStringLiteral(" Aviso al operador!!! - 2 ")))
        << dialogs.shown().last().title.toStdString();
    EXPECT_TRUE(dir.errorLog().contains(QStringLiteral(" Rutina: - ") + QLatin1String(rutina) +
                                        QStringLiteral(" Mensaje Ha ocurrido el Siguiente Error (")))
        << rutina;
  }
  // Each routine logs one Abort line, two in all, each ending in CRLF.
  EXPECT_EQ(dir.errorLog().count(QStringLiteral(" Respondió : Abortar\r\n")), 2);
}

TEST_F(ConfigStore, GrabaDfgInsertsAndUpdatesKeepingValorAux) {
  // Key and value are trimmed and the key upper-cased. After this call PoliticaNegocio reads as
  // nonzero, while Put always writes 0.
  shell::GrabaDfg(QStringLiteral(" nueva_clave "), QStringLiteral("  valor  "), QStringLiteral(" aux "), true,
                  QStringLiteral("DATOS"));
  QString aux;
  EXPECT_EQ(shell::Cfg(QStringLiteral("NUEVA_CLAVE"), &aux), QStringLiteral("valor"));
  EXPECT_EQ(aux, QStringLiteral("aux"));
  EXPECT_EQ(Row(QStringLiteral("NUEVA_CLAVE")).mid(0, 2), (QStringList{"NUEVA_CLAVE", "DATOS"}));
  EXPECT_NE(Row(QStringLiteral("NUEVA_CLAVE")).at(2), QStringLiteral("0"));

  // Update: an empty ValorAux keeps the stored one; untrimmed when asked.
  shell::GrabaDfg(QStringLiteral("nueva_clave"), QStringLiteral(" otro "), QString(), false,
                  QStringLiteral("VENTAS"), false);
  // The final false keeps the value's spaces, so " otro " is stored unchanged.
  EXPECT_EQ(shell::Cfg(QStringLiteral("NUEVA_CLAVE"), &aux), QStringLiteral(" otro "));
  // An empty ValorAux argument leaves the stored "aux" in place.
  EXPECT_EQ(aux, QStringLiteral("aux"));
  // The update rewrites Grupo to VENTAS.
  EXPECT_EQ(Row(QStringLiteral("NUEVA_CLAVE")).at(1), QStringLiteral("VENTAS"));

  // Numbers are written as their text.
  shell::GrabaDfg(QStringLiteral("RegistroCajaEntregaCptes"), 3, QString(), false, QStringLiteral("DATOS"));
  // Trimmed so that only the digits are compared.
  EXPECT_EQ(shell::Cfg(QStringLiteral("REGISTROCAJAENTREGACPTES")).trimmed(), QStringLiteral("3"));
}

TEST_F(ConfigStore, StatisticsKeysLiveInTheStatisticsDatabase) {
  // The statistics database's demo TimeOut is 120.
  EXPECT_EQ(shell::CfgQV(QStringLiteral("TimeOut")), QStringLiteral("120"));
  shell::GrabaCfgQV(QStringLiteral("TimeOut"), 45, QString(), false, QStringLiteral("BaseDeDatos"));
  EXPECT_EQ(shell::CfgQV(QStringLiteral("TimeOut")), QStringLiteral("45"));
  // The main database has no TimeOut row, so Cfg gives its one-blank default. This shows the two
  // stores are separate.
  EXPECT_EQ(shell::Cfg(QStringLiteral("TimeOut")), QStringLiteral(" "));
}

// One row of the rule table: a key, its stored value (nullopt for no row), a reader of the cached
// setting it feeds, and the value expected after loading.
struct RuleCase {
  const char *key;
  std::optional<QString> value;
  std::function<QVariant()> read;
  QVariant expected;
};

TEST_F(ConfigStore, CargarConfiguracionAppliesEachRule) {
  maker::SetRegionalLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  const shell::Settings &s = shell::CachedSettings();
  const shell::Globals &g = shell::G();
  // Wraps a reader of any type so every case compares QVariants. The readers capture s and g by
  // reference, so each one sees the values reloaded in its own iteration.
  const auto setting = [](auto member) { return [member] { return QVariant::fromValue(member()); }; };
  const RuleCase cases[] = {
      // SI: exactly "SI", any letter case.
      {"MostrarStockenConsultas", "SI", setting([&] { return s.gMostrarStock; }), true},
      {"MostrarStockenConsultas", "si", setting([&] { return s.gMostrarStock; }), true},
      {"MostrarStockenConsultas", " SI", setting([&] { return s.gMostrarStock; }), false},
      {"MostrarStockenConsultas", std::nullopt, setting([&] { return s.gMostrarStock; }), false},
      {"SS_CONFIDENCIALIDAD", "SI", setting([] { return db::Confidencialidad(); }), true},
      // not NO: true unless "NO".
      {"ModuloOrdenDeTrabajo", std::nullopt, setting([&] { return s.gModuloOrdenDeTrabajo; }), true},
      {"ModuloOrdenDeTrabajo", "", setting([&] { return s.gModuloOrdenDeTrabajo; }), true},
      {"ModuloOrdenDeTrabajo", " no ", setting([&] { return s.gModuloOrdenDeTrabajo; }), false},
      // set: false when empty or "NO".
      {"V_ModificaCPrecio", std::nullopt, setting([&] { return s.gVModificaCPrecio; }), false},
      {"V_ModificaCPrecio", "NO", setting([&] { return s.gVModificaCPrecio; }), false},
      {"V_ModificaCPrecio", "X", setting([&] { return s.gVModificaCPrecio; }), true},
      // text and raw.
      {"TituloClientes", " Clientes ", setting([&] { return s.gTituloClientes; }), "Clientes"},
      {"CantidadDecimales", std::nullopt, setting([&] { return s.gCantidadDecimales; }), " "},
      {"CantidadDecimales", " 3 ", setting([&] { return s.gCantidadDecimales; }), " 3 "},
      {"Top_Default", std::nullopt, setting([&] { return s.gTopDefault; }), "1000"},
      {"Top_Default", " 50 ", setting([&] { return s.gTopDefault; }), " 50 "},
      // number: the leading number; an overflow keeps the previous value (7, set below).
      {"PERIODO", "2024abc", setting([&] { return int(s.gPeriodo); }), 2024},
      {"PERIODO", "abc", setting([&] { return int(s.gPeriodo); }), 0},
      {"PERIODO", "99999", setting([&] { return int(s.gPeriodo); }), 7},
      {"CONDIVAEMPRESA", "4", setting([&] { return int(s.gCondIva); }), 4},
      // amount and colour.
      {"MaxDto", " 12.5 ", setting([&] { return s.gMaxDto.toDouble(); }), 12.5},
      {"CFondo", std::nullopt, setting([&] { return g.gColorFondo; }), 0xFFFF00},
      {"CFondo", "0", setting([&] { return g.gColorFondo; }), 0xFFFF00},
      {"CFondo", "255", setting([&] { return g.gColorFondo; }), 255},
      {"CLetra", "65280", setting([&] { return g.gColorLetra; }), 65280},
  };
  for (const RuleCase &c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + (c.value ? c.value->toStdString() : "(no row)"));
    Put(QString::fromLatin1(c.key), c.value);
    // Reset on each iteration so nothing loaded by the previous case leaks into this one.
    shell::ResetSettings();
    // Set after the reset and before loading, so an overflowing PERIODO shows the previous value 7
    // rather than the reset default.
    shell::CachedSettings().gPeriodo = 7;
    shell::CargarConfiguracion(QString());
    EXPECT_EQ(c.read(), c.expected);
  }
  // Restores the machine's locale for the tests that follow.
  maker::UseSystemLocale();
}

TEST_F(ConfigStore, CondIvaFallsBackToCondIvaThenOne) {
  Put(QStringLiteral("CONDIVAEMPRESA"), std::nullopt);
  // With CONDIVAEMPRESA gone, CONDIVA supplies 3. With both gone the result is 1.
  Put(QStringLiteral("CONDIVA"), QStringLiteral("3"));
  shell::CargarConfiguracion(QString());
  EXPECT_EQ(shell::CachedSettings().gCondIva, 3);
  Put(QStringLiteral("CONDIVA"), std::nullopt);
  shell::CargarConfiguracion(QString());
  EXPECT_EQ(shell::CachedSettings().gCondIva, 1);
}

TEST_F(ConfigStore, UserRowGivesBusinessUnitAndProformaPermission) {
  // The demo: proforma on, ADMIN may see it.
  EXPECT_TRUE(shell::CachedSettings().gUsaFacturaProforma);
  // UNegocio is kept exactly as stored, leading spaces included.
  EXPECT_EQ(shell::CachedSettings().gUNegocio, QStringLiteral("   1"));
  Exec(QStringLiteral("UPDATE TA_USUARIOS SET verproforma = 0, UNegocio = '   2' WHERE Nombre = 'ADMIN'"));
  // The user's row is read again on each load, so both changes take effect.
  shell::CargarConfiguracion(QString());
  EXPECT_FALSE(shell::CachedSettings().gUsaFacturaProforma);
  EXPECT_EQ(shell::CachedSettings().gUNegocio, QStringLiteral("   2"));
  // The user's permission only narrows the setting: without "UsaFacturaProforma" it stays off.
  Exec(QStringLiteral("UPDATE TA_USUARIOS SET verproforma = 1 WHERE Nombre = 'ADMIN'"));
  // Proforma needs both the user's verproforma and a UsaFacturaProforma of SI.
  Put(QStringLiteral("UsaFacturaProforma"), QStringLiteral("NO"));
  shell::CargarConfiguracion(QString());
  EXPECT_FALSE(shell::CachedSettings().gUsaFacturaProforma);
  Put(QStringLiteral("UsaFacturaProforma"), QStringLiteral("SI"));
  shell::CargarConfiguracion(QString());
  EXPECT_TRUE(shell::CachedSettings().gUsaFacturaProforma);
  Exec(QStringLiteral("UPDATE TA_USUARIOS SET UNegocio = NULL WHERE Nombre = 'ADMIN'"));
  // Reset first, so the check proves that a Null UNegocio yields "   1" rather than leaving the "
  // 2" loaded before.
  shell::ResetSettings();
  shell::CargarConfiguracion(QString());
  EXPECT_EQ(shell::CachedSettings().gUNegocio, QStringLiteral("   1"));
}

}  // namespace
