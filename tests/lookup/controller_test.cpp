/*
 * Exercises the lookup controller Lib_ClsCons3 against the demo database. It checks what a new
 * instance reads from configuration, how ArmarSentencia chooses between the catalogue, the table's
 * columns and a complete statement, and what ConsultaSearch and the option pickers return. The
 * call that opens a picker blocks until the picker closes, so each pick is queued with OnPicker
 * before that call. Expected messages are queued on the scripted dialogs. Several tests use the
 * shared instance from Consultas(), which the fixture releases between tests.
 */
#include <QFile>

#include "config_store.h"
#include "lookup_catalogue.h"
#include "lookup_fixture.h"
#include "sql_literals.h"

namespace {

// Opens the demo database before every test, because the controller reads TA_CONFIGURACION.
class ControllerTest : public LookupTest {
protected:
  void SetUp() override {
    LookupTest::SetUp();
    Open();
  }
  // Overwrites one configuration value, quoting both the key and the value as SQL literals.
  static void SetKey(const QString &clave, const QString &valor) {
    Exec(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = ") + db::QuoteSql(valor) +
         QStringLiteral(" WHERE Clave = ") + db::QuoteSql(clave));
  }
};

// The settings are changed before the controller is created because it reads them at creation. A
// blank Stk_Nivel4 yields 0, and "si" turns on contains matching.
TEST_F(ControllerTest, CreationReadsTheColoursAndSwitchesAndStartsEmpty) {
  SetKey(QStringLiteral("Stk_Nivel4"), QString());
  SetKey(QStringLiteral("UsaConsultaLike"), QStringLiteral("si"));
  lookup::Lib_ClsCons3 c;
  EXPECT_EQ(c.StkNivel1.toString(), QStringLiteral("32768"));
  EXPECT_EQ(c.StkNivel3.toString(), QStringLiteral("255"));
  EXPECT_EQ(c.StkNivel4, QVariant(0));
  EXPECT_EQ(c.MuestraStock, shell::Cfg(QStringLiteral("MostrarStockenConsultas")));
  EXPECT_TRUE(c.usaConsultaLike());
  EXPECT_EQ(c.CmpsDevueltos, QStringList());
  EXPECT_EQ(c.Valores, QVariantList());
  EXPECT_FALSE(c.Cantidades.has_value());
  EXPECT_FALSE(c.Checks);
  EXPECT_FALSE(c.gUsarMascarasConsultas);
  EXPECT_TRUE(c.gRutaMascaraConsultas.isEmpty());

  // The program's instance carries the start-up configuration.
  lookup::Lib_ClsCons3 &shared = lookup::Consultas();
  // Unlike a bare instance, the shared one starts with the catalogue on, the program's catalogue
  // path and the shared connection string.
  EXPECT_TRUE(shared.gUsarMascarasConsultas);
  EXPECT_EQ(shared.gRutaMascaraConsultas, shell::RutaCatalogoConsultas());
  EXPECT_EQ(shared.gConnString, db::SharedConnection().gConnString);
}

// The catalogue path is given in quotes. One instance serves every case and TopConsArt changes
// before each, so the limit is read on every ArmarSentencia call: "250" gives TOP 250, while "x"
// and " " give 1000.
TEST_F(ControllerTest, StatementsFromTheCatalogueTheColumnsOrTheCaller) {
  lookup::Lib_ClsCons3 c;
  c.gUsarMascarasConsultas = true;
  c.gRutaMascaraConsultas = QLatin1Char('"') + shell::RutaCatalogoConsultas() + QLatin1Char('"');
  struct Case {
    const char *name;
    bool catalogo;
    QString topConsArt;
    QString sql;
    QString where;
    QString esperado;
    QString campo;
  };
  // A lowercase table still finds the VT_CLIENTES entry, and the caller's condition is bracketed
  // and replaces the entry's default. A complete select takes the condition after " WHERE " and
  // leaves the search column empty.
  const Case cases[] = {
      {"catalogue entry",
       true,
       "1000",
       "VT_CLIENTES",
       {},
       "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
       "ORDER BY RAZON_SOCIAL",
       "RAZON_SOCIAL"},
      {"row limit setting", true, "250", "vt_clientes", "Zona = 'N'",
       "SELECT TOP 250 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE  (Zona = 'N')  "
       "ORDER "
       "BY RAZON_SOCIAL",
       "RAZON_SOCIAL"},
      {"no entry: the table's columns",
       true,
       "x",
       "TA_ZONAS",
       {},
       "SELECT TOP 1000 CODIGO,DESCRIPCION FROM TA_ZONAS  ORDER BY DESCRIPCION",
       "DESCRIPCION"},
      {"catalogue off: the table's columns",
       false,
       " ",
       "V_TA_VENDEDORES",
       {},
       "SELECT TOP 1000 IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES  ORDER BY NOMBRE",
       "NOMBRE"},
      {"a complete statement", true, "1000", "select DESCRIPCION from V_MA_ARTICULOS", "x",
       "select DESCRIPCION from VT_MA_ARTICULOS WHERE x", ""},
  };
  for (const Case &k : cases) {
    SetKey(QStringLiteral("TopConsArt"), k.topConsArt);
    c.gUsarMascarasConsultas = k.catalogo;
    lookup::ArgumentosConsulta args;
    args.Where = k.where;
    EXPECT_EQ(c.ArmarSentencia(k.sql, args).value_or(QStringLiteral("(none)")), k.esperado) << k.name;
    EXPECT_EQ(args.CampoBusqueda, k.campo) << k.name;
  }
}

// When an entry has one column and no search column, only the message is shown. CampoDevuelto,
// Checks and CmpsDevueltos keep their values, whereas a finished search clears them.
TEST_F(ControllerTest, EntryWithOneColumnAsksForConfigurationAndShowsNoPicker) {
  QFile f(dir.file(QStringLiteral("mio.qvl")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(shell::CodificarMascara({"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|", ""}));
  f.close();
  lookup::Lib_ClsCons3 c;
  c.gUsarMascarasConsultas = true;
  c.gRutaMascaraConsultas = f.fileName();
  c.CampoDevuelto = QStringLiteral("CODIGO");
  c.Checks = true;
  dialogs.expectExact(QStringLiteral("Debe configurar la consulta para esta tabla"))
      .title(QStringLiteral("Aviso al operador"))
      .style(ui::vbInformation);
  lookup::ArgumentosConsulta args;
  args.CmpsDevueltos = QStringList{QStringLiteral("DESCRIPCION")};
  c.ConsultaSearch(QStringLiteral("MA_CUENTAS"), args);
  EXPECT_EQ(c.CampoDevuelto, QStringLiteral("CODIGO"));
  EXPECT_TRUE(c.Checks);
  EXPECT_TRUE(args.CmpsDevueltos.has_value());
}

// The row is picked by its CODIGO in column 1. Valores follows the order of CmpsDevueltos, matched
// without case: CONTACTO first, then RAZON_SOCIAL. Afterwards CampoDevuelto is cleared,
// CmpsDevueltos has no list and Cantidades is an empty list.
TEST_F(ControllerTest, PickedRowGivesItsCodeAndTheAskedColumns) {
  const QList<QStringList> cliente =
      Query(QStringLiteral("SELECT CODIGO, RAZON_SOCIAL, CONTACTO FROM VT_CLIENTES WHERE Dada_De_Baja = 0 "
                           "ORDER BY CODIGO LIMIT 1"));
  ASSERT_EQ(cliente.size(), 1);
  lookup::Lib_ClsCons3 &c = lookup::Consultas();
  c.CampoDevuelto = QStringLiteral("CODIGO");
  lookup::ArgumentosConsulta args;
  args.CmpsDevueltos = QStringList{QStringLiteral("CONTACTO"), QStringLiteral("razon_social")};
  OnPicker([&](lookup::Lib_FrmCons3 &d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Consulta..."));
    EXPECT_EQ(d.ListView1->ColumnHeaderCount(), 3);
    d.ListView1->SetSelectedItem(RowOf(*d.ListView1, cliente[0][0], 1));
    d.CmdAceptar->click();
  });
  c.ConsultaSearch(QStringLiteral("VT_CLIENTES"), args);
  EXPECT_EQ(c.ValorDevuelto.toString(), cliente[0][0]);
  EXPECT_EQ(c.Valores, (QVariantList{cliente[0][2], cliente[0][1]}));
  EXPECT_TRUE(c.CampoDevuelto.isEmpty());
  EXPECT_FALSE(args.CmpsDevueltos.has_value());
  EXPECT_EQ(c.Cantidades, QVariantList());
}

// Cancelling replaces the old ValorDevuelto with empty text and leaves Valores without a list.
TEST_F(ControllerTest, CancelGivesEmptyTextAndNoList) {
  lookup::Lib_ClsCons3 &c = lookup::Consultas();
  c.CampoDevuelto = QStringLiteral("CODIGO");
  c.ValorDevuelto = QStringLiteral("viejo");
  OnPicker([](lookup::Lib_FrmCons3 &d) {
    d.ListView1->SetSelectedItem(0);
    d.CmdCancelar->click();
  });
  c.ConsultaSearch(QStringLiteral("VT_CLIENTES"));
  EXPECT_EQ(c.ValorDevuelto, QVariant(QString()));
  EXPECT_FALSE(c.Valores.has_value());
}

// The picker opens with nothing ticked even though ValoresDefault names the first code. Both
// ticked codes come back in list order, and Checks is switched off afterwards.
TEST_F(ControllerTest, TickModeReturnsEveryTickedCodeAndStartsUnticked) {
  const QList<QStringList> codigos =
      Query(QStringLiteral("SELECT IDVENDEDOR FROM V_TA_VENDEDORES ORDER BY NOMBRE LIMIT 2"));
  ASSERT_EQ(codigos.size(), 2);
  lookup::Lib_ClsCons3 &c = lookup::Consultas();
  c.CampoDevuelto = QStringLiteral("IDVENDEDOR");
  c.Checks = true;
  lookup::ArgumentosConsulta args;
  args.ValoresDefault = codigos[0][0].trimmed();
  OnPicker([&](lookup::Lib_FrmCons3 &d) {
    EXPECT_TRUE(d.ListView1->Checkboxes());
    EXPECT_EQ(d.ListView1->items()->checkedCount(), 0);
    d.ListView1->SetChecked(0, true);
    d.ListView1->SetChecked(1, true);
    d.CmdAceptar->click();
  });
  c.ConsultaSearch(QStringLiteral("V_TA_VENDEDORES"), args);
  ASSERT_TRUE(c.Valores.has_value());
  EXPECT_EQ(c.Valores->size(), 2);
  EXPECT_EQ(c.Valores->at(0).toString().trimmed(), codigos[0][0].trimmed());
  EXPECT_EQ(c.Valores->at(1).toString().trimmed(), codigos[1][0].trimmed());
  EXPECT_FALSE(c.Checks);
}

// MenuOpciones hides the new-search button and returns the picked text. A single option leaves the
// list empty, and a cancel gives empty text.
TEST_F(ControllerTest, OptionListsPickTickAndReadFiles) {
  lookup::Lib_ClsCons3 c;
  OnPicker([](lookup::Lib_FrmCons3 &d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Elegir"));
    EXPECT_TRUE(d.CmdNueva->isHidden());
    d.ListView1->SetSelectedItem(1);
    d.CmdAceptar->click();
  });
  EXPECT_EQ(c.MenuOpciones(QStringLiteral("Elegir"), {QStringLiteral("Uno"), QStringLiteral("Dos")}),
            QStringLiteral("Dos"));

  OnPicker([](lookup::Lib_FrmCons3 &d) {
    EXPECT_EQ(d.ListView1->Count(), 0);  // the suite shows no single option
    d.CmdCancelar->click();
  });
  EXPECT_EQ(c.MenuOpciones(QStringLiteral("Elegir"), {QStringLiteral("Uno")}), QString());

  // A leading 1 or 0 sets each option's starting tick and is stripped. CmdTodos inverts the ticks,
  // so only Azul ends up in Valores, and the return value is empty.
  OnPicker([](lookup::Lib_FrmCons3 &d) {
    EXPECT_TRUE(d.ListView1->Checked(0));
    EXPECT_FALSE(d.ListView1->Checked(1));
    d.CmdTodos->click();
    d.CmdAceptar->click();
  });
  EXPECT_EQ(c.CheckOpciones(QStringLiteral("Marcas"), {QStringLiteral("1Rojo"), QStringLiteral("0Azul")}),
            QString());
  EXPECT_EQ(c.Valores, QVariantList{QStringLiteral("Azul")});

  // The file's CRLF-separated lines become the options. A missing file shows the message and
  // returns empty text without a picker.
  QFile f(dir.file(QStringLiteral("lineas.txt")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("primera\r\nsegunda\r\n");
  f.close();
  OnPicker([](lookup::Lib_FrmCons3 &d) {
    EXPECT_EQ(d.ListView1->Count(), 2);
    d.ListView1->SetSelectedItem(1);
    d.CmdAceptar->click();
  });
  EXPECT_EQ(c.ConsultaDesdeArchivo(QStringLiteral("Archivo"), f.fileName()), QStringLiteral("segunda"));

  dialogs.expectExact(QStringLiteral("No existe el archivo nada.txt que desea consultar consulta "));
  EXPECT_EQ(c.ConsultaDesdeArchivo(QStringLiteral("Archivo"), QStringLiteral("nada.txt")), QString());
}

}  // namespace
