/*
 * Drives the picker form Lib_FrmCons3 directly on the demo database. It covers loading a statement
 * into columns, search boxes and rows, widths and captions, stock colours, ticks, keys, new
 * searches narrowed on the database, quantities, the shortage report and starting a maintenance
 * program. Load runs Form_Load without showing the form, so most tests read the list at once. Key
 * tests show and activate the window first, then hide it before the fixture checks for visible
 * windows.
 */
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include "consulta_sql.h"
#include "lookup_fixture.h"
#include "sql_literals.h"
#include "twips.h"
#include "vb_keys.h"

namespace {

// Each Load replaces the held picker, so a reference returned by an earlier Load stops being
// valid.
class PickerTest : public LookupTest {
protected:
  void SetUp() override {
    LookupTest::SetUp();
    Open();
  }
  void TearDown() override {
    // Destroys the picker before the base TearDown releases the connection and looks for visible
    // windows.
    picker.reset();
    LookupTest::TearDown();
  }

  lookup::Lib_FrmCons3 &Load(const QString &sql) {
    picker = std::make_unique<lookup::Lib_FrmCons3>();
    picker->SQL = sql;
    picker->Form_Load();
    return *picker;
  }

  // Gives the expected width for xs characters: the width of that many X's in the list font, in
  // twips at the form's DPI. This keeps the checks independent of font and screen.
  static int Twips(const lookup::Lib_FrmCons3 &d, int xs) {
    return ui::PixelsToTwips(
        QFontMetrics(d.ListView1->font()).horizontalAdvance(QString(xs, QLatin1Char('X'))), d.logicalDpiX());
  }

  // Key events reach only the active window, hence the wait for activation.
  static void ShowActive(QWidget &w) {
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  }

  std::unique_ptr<lookup::Lib_FrmCons3> picker;
};

const QString kClientes = QStringLiteral(
    "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
    "ORDER BY "
    "RAZON_SOCIAL");

// The row count must match a direct count of active customers. Each column gets a search box
// tagged with its name. Form_Load appends one blank to SQL, and SQLInicial keeps the loaded
// statement.
TEST_F(PickerTest, LoadBuildsColumnsBoxesAndRows) {
  lookup::Lib_FrmCons3 &d = Load(kClientes);
  const int esperadas = Query(QStringLiteral("SELECT count(*) FROM VT_CLIENTES WHERE Dada_De_Baja = 0"))
                            .value(0)
                            .value(0)
                            .toInt();
  EXPECT_EQ(d.ListView1->Count(), esperadas);
  EXPECT_EQ(d.CantFilas(), esperadas);
  EXPECT_EQ(d.ListView1->items()->columnText(0), QStringLiteral("RAZON_SOCIAL"));
  EXPECT_EQ(d.ListView1->items()->columnText(2), QStringLiteral("CONTACTO"));
  ASSERT_GE(d.CmbSearch.size(), 3);
  EXPECT_EQ(d.CmbSearch.at(1)->property("tag").toString(), QStringLiteral("CODIGO"));
  EXPECT_EQ(d.CmbSearch.at(0)->toolTip(), QStringLiteral("F5 realiza nueva busqueda"));
  EXPECT_EQ(d.TablaActual(), QStringLiteral("VT_CLIENTES"));
  EXPECT_EQ(d.SQL, kClientes + QLatin1Char(' '));
  EXPECT_EQ(d.SQLInicial(), d.SQL);
  EXPECT_TRUE(d.ListView1->font().bold());
  EXPECT_EQ(d.ListView1->font().pointSize(), 10);
  EXPECT_EQ(d.Valores, QVariantList());
  // Each reload appends one more blank; the first statement stays for "&Nueva Busqueda".
  d.CmdNueva->click();
  EXPECT_EQ(d.SQL, kClientes + QStringLiteral("  "));
  EXPECT_EQ(d.SQLInicial(), kClientes + QLatin1Char(' '));
}

// A width of 60 characters for varchar(60), 12 for money and 10 for varchar(10).
TEST_F(PickerTest, ColumnWidthsFollowTheFieldsSizeAndType) {
  // Razon_Social varchar(60), LimiteCredito money, Codigo varchar(10).
  lookup::Lib_FrmCons3 &d = Load(
      QStringLiteral("select Razon_Social, LimiteCredito, Codigo, Domicilio || Localidad || Provincia AS "
                     "Largo from MA_CLIENTES"));
  EXPECT_EQ(d.ListView1->ColumnWidth(0), Twips(d, 60));
  EXPECT_EQ(d.ListView1->ColumnWidth(1), Twips(d, 12));
  EXPECT_EQ(d.ListView1->ColumnWidth(2), Twips(d, 10));

  // With ValoresDefault "@10", Codigo is sized for 20 characters instead of its 10.
  picker = std::make_unique<lookup::Lib_FrmCons3>();
  picker->SQL = QStringLiteral("select Codigo from MA_CLIENTES");
  picker->ValoresDefault = QStringLiteral("@10");
  picker->Form_Load();
  EXPECT_EQ(picker->ListView1->ColumnWidth(0), Twips(*picker, 20));
}

// With NOM_PCLASE2 blank, the PRECIO2 header is empty. IndiceColumna searches captions, trimmed
// and without case, and returns a 1-based index with 0 for none. PRECIO2 is therefore not found by
// its own name.
TEST_F(PickerTest, ArticleStatementsCaptionPricesFromTheSettings) {
  Exec(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '' WHERE Clave = 'NOM_PCLASE2'"));
  lookup::Lib_FrmCons3 &d =
      Load(QStringLiteral("select DESCRIPCION, PRECIO1, PRECIO2 from V_MA_ARTICULOS where 1=0"));
  EXPECT_EQ(d.ListView1->items()->columnText(1), QStringLiteral("Mayorista"));
  EXPECT_EQ(d.ListView1->items()->columnText(2), QString());
  EXPECT_EQ(d.IndiceColumna(QStringLiteral("PRECIO2")), 0);
  EXPECT_EQ(d.IndiceColumna(QStringLiteral(" mayorista ")), 2);
}

// With no rows, accepting leaves ValorDevuelto invalid rather than empty text.
TEST_F(PickerTest, StatementWithoutRowsAcceptsWithoutAValue) {
  lookup::Lib_FrmCons3 &d = Load(QStringLiteral("select CODIGO, DESCRIPCION from TA_ZONAS where 1 = 0"));
  EXPECT_EQ(d.ListView1->ColumnHeaderCount(), 2);
  EXPECT_EQ(d.ListView1->Count(), 0);
  d.CampoDevuelto = QStringLiteral("CODIGO");
  d.CmdAceptar_Click();
  EXPECT_FALSE(d.ValorDevuelto.isValid());
}

// The failing statement is answered with Cancel, and the list is left with no headers and no rows.
TEST_F(PickerTest, RejectedStatementIsReportedOnceAndLeavesAnEmptyList) {
  dialogs.expect(QStringLiteral("NO_EXISTE"), ui::vbCancel);
  lookup::Lib_FrmCons3 &d = Load(QStringLiteral("select NO_EXISTE from TA_ZONAS"));
  EXPECT_EQ(d.ListView1->Count(), 0);
  EXPECT_EQ(d.ListView1->ColumnHeaderCount(), 0);
}

// The arguments are the reorder point, the stock and four level values. Reorder 10 gives 2 with
// stock 15, 3 with stock 5 and 4 with stock 10. Reorder 0 gives 1 with stock 3. Zero stock, or a
// negative reorder point or stock, gives 4.
TEST_F(PickerTest, StockColoursFollowReorderPointAndStock) {
  using runtime::Currency;
  const QVariant n1 = 1, n2 = 2, n3 = 3, n4 = 4;
  struct Case {
    double r, s;
    int nivel;
  };
  const Case cases[] = {{10, 15, 2}, {10, 5, 3}, {10, 10, 4}, {0, 3, 1}, {0, 0, 4}, {-1, 5, 4}, {0, -2, 4}};
  for (const Case &c : cases)
    EXPECT_EQ(
        lookup::ColorStock(Currency::fromDouble(c.r), Currency::fromDouble(c.s), n1, n2, n3, n4).toInt(),
        c.nivel)
        << c.r << " " << c.s;
  // Text that is not a number gives an invalid colour.
  EXPECT_EQ(lookup::ColorDesdeNumero(QStringLiteral("255")), QColor(255, 0, 0));
  EXPECT_EQ(lookup::ColorDesdeNumero(8388608), QColor(0, 0, 128));
  EXPECT_FALSE(lookup::ColorDesdeNumero(QStringLiteral("rojo")).isValid());
}

// Sets the first article to stock 5 under reorder point 10, the third level, whose colour is set
// to 255. With MuestraStock on, its description cell becomes red and bold.
TEST_F(PickerTest, ArticleRowsAreColouredWhenAsked) {
  Exec(
      QStringLiteral("UPDATE MA_ARTICULOS SET PUNTOPEDIDO = 10, Stock = 5 WHERE IDARTICULO = (SELECT "
                     "min(IDARTICULO) FROM MA_ARTICULOS)"));
  const QString id = Query(QStringLiteral("SELECT min(IDARTICULO) FROM MA_ARTICULOS")).value(0).value(0);
  picker = std::make_unique<lookup::Lib_FrmCons3>();
  picker->SQL = QStringLiteral("select IDARTICULO, DESCRIPCION, Stock, PUNTOPEDIDO from STK_MA_ARTICULOS");
  picker->MuestraStock = QStringLiteral("si");
  picker->StkNivel3 = QStringLiteral("255");
  picker->Form_Load();
  const int row = RowOf(*picker->ListView1, id.trimmed());
  ASSERT_GE(row, 0);
  EXPECT_EQ(picker->ListView1->items()->foreColor(row, 1), QColor(255, 0, 0));
  EXPECT_TRUE(picker->ListView1->items()->bold(row, 1));

  // Without the switch, no colour.
  picker = std::make_unique<lookup::Lib_FrmCons3>();
  // Without MuestraStock the same cell has no colour. row is reused from the first load.
  picker->SQL = QStringLiteral("select IDARTICULO, DESCRIPCION, Stock, PUNTOPEDIDO from STK_MA_ARTICULOS");
  picker->StkNivel3 = QStringLiteral("255");
  picker->Form_Load();
  EXPECT_FALSE(picker->ListView1->items()->foreColor(row, 1).isValid());
}

// With row 0 ticked, one press of CmdTodos ticks every other row, and a second press restores the
// single tick. A first click on a column sorts it descending, and the next click sorts it
// ascending.
TEST_F(PickerTest, MarcarInvertsTicksAndColumnClickSortsTheOtherWay) {
  lookup::Lib_FrmCons3 &d = Load(QStringLiteral("select CODIGO, DESCRIPCION from TA_ZONAS"));
  d.CheckBoxes = true;
  d.ListView1->SetCheckboxes(true);
  d.ListView1->SetChecked(0, true);
  d.CmdTodos->click();
  EXPECT_FALSE(d.ListView1->Checked(0));
  EXPECT_EQ(d.ListView1->items()->checkedCount(), d.ListView1->Count() - 1);
  d.CmdTodos->click();
  EXPECT_TRUE(d.ListView1->Checked(0));
  EXPECT_EQ(d.ListView1->items()->checkedCount(), 1);

  d.ListView1_ColumnClick(1);
  EXPECT_EQ(d.ListView1->SortKey(), 1);
  EXPECT_EQ(d.ListView1->SortOrder(), ui::lvwDescending);
  d.ListView1_ColumnClick(1);
  EXPECT_EQ(d.ListView1->SortOrder(), ui::lvwAscending);
}

// Cancelling in tick mode discards the ticks, so Valores has no list.
TEST_F(PickerTest, TickModeCancelGivesNoList) {
  lookup::Lib_FrmCons3 &d = Load(QStringLiteral("select CODIGO, DESCRIPCION from TA_ZONAS"));
  d.CheckBoxes = true;
  d.ListView1->SetChecked(0, true);
  d.CmdCancelar_Click();
  EXPECT_FALSE(d.Valores.has_value());
  EXPECT_EQ(d.ValorDevuelto, QVariant(QString()));
}

// The prefix is the last description's first two letters, and the expected row is the first that
// starts with it, ignoring case. Busqueda returns a 1-based row and ignores the leading blank.
// Text no row starts with keeps the selection, and an empty box goes back to row 0.
TEST_F(PickerTest, TypingFindsTheFirstRowThatStartsWithTheText) {
  lookup::Lib_FrmCons3 &d =
      Load(QStringLiteral("select CODIGO, DESCRIPCION from TA_ZONAS order by DESCRIPCION"));
  ShowActive(d);
  const ui::ListModel *m = d.ListView1->items();
  ASSERT_GE(m->count(), 2);
  const QString prefijo = m->text(m->count() - 1, 1).left(2);
  int esperada = 0;
  while (!m->text(esperada, 1).startsWith(prefijo, Qt::CaseInsensitive)) ++esperada;
  QComboBox *caja = d.CmbSearch.at(1);
  caja->setFocus();
  QTest::keyClicks(caja->lineEdit(), prefijo.toLower());
  EXPECT_EQ(d.ListView1->SelectedItem(), esperada);
  EXPECT_EQ(d.Busqueda(1, QLatin1Char(' ') + prefijo.toUpper()), esperada + 1);
  EXPECT_EQ(d.IndiceBusqueda(), 1);
  QTest::keyClicks(caja->lineEdit(), QStringLiteral("zzzz"));
  EXPECT_EQ(d.ListView1->SelectedItem(), esperada);  // no row starts so: the selection stays
  caja->setEditText(QString());
  EXPECT_EQ(d.ListView1->SelectedItem(), 0);
  d.hide();
}

// A letter typed on the list moves into the first box, which takes the focus, and Backspace
// removes it. Return accepts, hides the form and returns the CODIGO from column 1.
TEST_F(PickerTest, ListKeysAcceptAndPassTypingToTheActiveBox) {
  lookup::Lib_FrmCons3 &d =
      Load(QStringLiteral("select DESCRIPCION, CODIGO from TA_ZONAS order by DESCRIPCION"));
  d.CampoDevuelto = QStringLiteral("CODIGO");
  ShowActive(d);
  d.ListView1->setFocus();
  d.ListView1->SetSelectedItem(0);
  QTest::keyClick(d.ListView1, Qt::Key_A);
  EXPECT_EQ(d.CmbSearch.at(0)->currentText(), QStringLiteral("A"));
  EXPECT_TRUE(d.CmbSearch.at(0)->hasFocus());
  d.ListView1->setFocus();
  QTest::keyClick(d.ListView1, Qt::Key_Backspace);
  EXPECT_EQ(d.CmbSearch.at(0)->currentText(), QString());
  d.ListView1->setFocus();
  d.ListView1->SetSelectedItem(1);
  QTest::keyClick(d.ListView1, Qt::Key_Return);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.ValorDevuelto.toString(), d.ListView1->SubItems(1, 1));
}

// valor is the row whose CODIGO must come back. -1 expects empty text and no list, and -2 skips
// the value check for keys that only move the focus.
TEST_F(PickerTest, DoubleClickAcceptsEscCancelsAndArrowsInABoxGoToTheList) {
  const QString sql = QStringLiteral("select DESCRIPCION, CODIGO from TA_ZONAS order by DESCRIPCION");
  const struct {
    const char *name;
    std::function<void(lookup::Lib_FrmCons3 &)> act;
    bool visible;  // the window stays up
    int valor;     // the row whose CODIGO comes back; -1 empty text
  } cases[] = {
      {"double click",
       [](lookup::Lib_FrmCons3 &d) {
         // The view's own double click on the row (the first click of it selects the row).
         d.ListView1->SetSelectedItem(1);
         // Emits the view's own doubleClicked signal for row 1.
         Q_EMIT d.ListView1->doubleClicked(d.ListView1->items()->index(1, 0));
       },
       false, 1},
      {"Esc on the list",
       [](lookup::Lib_FrmCons3 &d) {
         d.ListView1->setFocus();
         d.ListView1->SetSelectedItem(1);
         QTest::keyClick(d.ListView1, Qt::Key_Escape);
       },
       false, -1},
      {"Esc in a box",
       [](lookup::Lib_FrmCons3 &d) {
         d.CmbSearch.at(0)->setFocus();
         QTest::keyClick(d.CmbSearch.at(0)->lineEdit(), Qt::Key_Escape);
       },
       false, -1},
      {"Down in a box",
       [](lookup::Lib_FrmCons3 &d) {
         d.CmbSearch.at(1)->setFocus();
         QTest::keyClick(d.CmbSearch.at(1)->lineEdit(), Qt::Key_Down);
         EXPECT_TRUE(d.ListView1->hasFocus());
       },
       true, -2},
      {"Page Up in a box",
       [](lookup::Lib_FrmCons3 &d) {
         d.CmbSearch.at(0)->setFocus();
         QTest::keyClick(d.CmbSearch.at(0)->lineEdit(), Qt::Key_PageUp);
         EXPECT_TRUE(d.ListView1->hasFocus());
       },
       true, -2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    lookup::Lib_FrmCons3 &d = Load(sql);
    ASSERT_GE(d.ListView1->Count(), 2);
    d.CampoDevuelto = QStringLiteral("CODIGO");
    ShowActive(d);
    c.act(d);
    EXPECT_EQ(d.isVisible(), c.visible);
    if (c.valor >= 0) {
      EXPECT_EQ(d.ValorDevuelto.toString(), d.ListView1->SubItems(c.valor, 1));
    }
    if (c.valor == -1) {
      EXPECT_EQ(d.ValorDevuelto, QVariant(QString()));
      EXPECT_FALSE(d.Valores.has_value());
    }
    d.hide();
  }
}

// The descending sort by code must survive a reload. The ASSERT_NE guarantees that the first and
// last codes differ, so a lost sort would show. ValoresDefault then ticks only the row whose
// trimmed code matches.
TEST_F(PickerTest, AReloadKeepsTheColumnClickSortAndTicksTheRightRows) {
  lookup::Lib_FrmCons3 &d =
      Load(QStringLiteral("select DESCRIPCION, CODIGO from TA_ZONAS order by DESCRIPCION"));
  ASSERT_GE(d.ListView1->Count(), 3);
  const QString codigo = d.ListView1->SubItems(0, 1).trimmed();
  d.ListView1_ColumnClick(1);  // by code, decreasing
  auto codigos = [&] {
    QStringList t;
    for (int i = 0; i < d.ListView1->Count(); ++i) t << d.ListView1->SubItems(i, 1);
    return t;
  };
  const QStringList ordenados = codigos();
  ASSERT_NE(ordenados.first(), codigos().last());
  // The new search button reloads, in tick mode with a default tick.
  d.CheckBoxes = true;
  d.CampoDevuelto = QStringLiteral("CODIGO");
  d.ValoresDefault = codigo;
  d.CmdNueva_Click();
  EXPECT_EQ(d.ListView1->SortKey(), 1);
  EXPECT_EQ(d.ListView1->SortOrder(), ui::lvwDescending);
  EXPECT_EQ(codigos(), ordenados);
  ASSERT_EQ(d.ListView1->items()->checkedCount(), 1);
  for (int i = 0; i < d.ListView1->Count(); ++i)
    EXPECT_EQ(d.ListView1->Checked(i), d.ListView1->SubItems(i, 1).trimmed() == codigo) << i;
}

// IndiceColumna gives 3, so the zero-based quantity column is 2. Shift+Insert prompts and stores
// "2.5" as "2.50", ticking the row, and plain Insert adds one to make "3.5". On a row at 0, Insert
// gives "1.0", and Delete resets it to "0.00" and unticks it.
TEST_F(PickerTest, QuantityKeysEditTheQuantityColumnAndTick) {
  lookup::Lib_FrmCons3 &d = Load(QStringLiteral(
      "select DESCRIPCION, IDARTICULO, 0 AS [**Cantidad**] from MA_ARTICULOS order by IDARTICULO"));
  d.UsaCantidades = true;
  d.CheckBoxes = true;
  d.ListView1->SetCheckboxes(true);
  d.ListView1->SetSelectedItem(0);
  const int c = d.IndiceColumna(QStringLiteral("**Cantidad**")) - 1;
  ASSERT_EQ(c, 2);
  dialogs.expectInput(QStringLiteral("Ingrese la Cantidad del Articulo..."), QStringLiteral("2.5"))
      .title(QStringLiteral("Carga de Datos"));
  d.ListView1_KeyDown(ui::vbKeyInsert, ui::vbShiftMask);
  EXPECT_EQ(d.ListView1->items()->text(0, c), QStringLiteral("2.50"));
  EXPECT_TRUE(d.ListView1->Checked(0));
  d.ListView1_KeyDown(ui::vbKeyInsert, 0);
  EXPECT_EQ(d.ListView1->items()->text(0, c), QStringLiteral("3.5"));

  // Zero, empty or cancel change nothing.
  dialogs.expectInput(QStringLiteral("Ingrese"), QStringLiteral("0"));
  dialogs.expectInputCancelled(QStringLiteral("Ingrese"));
  d.ListView1_KeyDown(ui::vbKeyInsert, ui::vbShiftMask);
  d.ListView1_KeyDown(ui::vbKeyInsert, ui::vbShiftMask);
  EXPECT_EQ(d.ListView1->items()->text(0, c), QStringLiteral("3.5"));

  d.ListView1->SetSelectedItem(1);
  d.ListView1_KeyDown(ui::vbKeyInsert, 0);
  EXPECT_EQ(d.ListView1->items()->text(1, c), QStringLiteral("1.0"));
  d.ListView1_KeyDown(ui::vbKeyDelete, 0);
  EXPECT_EQ(d.ListView1->items()->text(1, c), QStringLiteral("0.00"));
  EXPECT_FALSE(d.ListView1->Checked(1));
}

// With no quantity column, the key goes through the program's error dialog, answered Abort, and is
// logged with the routine name and the answer.
TEST_F(PickerTest, QuantityKeysWithoutAQuantityColumnReportTheError) {
  lookup::Lib_FrmCons3 &d = Load(QStringLiteral("select DESCRIPCION, CODIGO from TA_ZONAS"));
  d.UsaCantidades = true;
  d.ListView1->SetSelectedItem(0);
  dialogs.expect(QStringLiteral("Ha ocurrido el Siguiente Error ("), ui::vbAbort);
  d.ListView1_KeyDown(ui::vbKeyInsert, 0);
  // The application's dialog: the routine in its title, one line in the error log.
  ASSERT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(
      dialogs.shown()[0].title.endsWith(QStringLiteral(" - ListView1_KeyDown Aviso al operador!!! - 2 ")))
      << dialogs.shown()[0].title.toStdString();
  EXPECT_TRUE(dir.errorLog().contains(QStringLiteral(" Rutina: - ListView1_KeyDown Mensaje Ha ocurrido")));
  EXPECT_TRUE(dir.errorLog().endsWith(QStringLiteral(" Respondió : Abortar\r\n")));
}

// The two customers differ only at the underscore. "o'higgins_" must find just the one with a real
// underscore, so the apostrophe is doubled, the underscore is escaped and case is ignored. F5
// clears the box and keeps the ORDER BY tail.
TEST_F(PickerTest, NewSearchNarrowsOnTheDatabaseWhateverIsTyped) {
  Exec(QStringLiteral("INSERT INTO MA_CLIENTES (Codigo, Razon_Social, Dada_De_Baja) VALUES ('99001', ") +
       db::QuoteSql(QStringLiteral("O'HIGGINS_SA")) + QStringLiteral(", 0)"));
  Exec(
      QStringLiteral("INSERT INTO MA_CLIENTES (Codigo, Razon_Social, Dada_De_Baja) VALUES ('99002', "
                     "'O''HIGGINSXSA', 0)"));
  lookup::Lib_FrmCons3 &d = Load(kClientes);
  d.CmbSearch.at(0)->setEditText(QStringLiteral("o'higgins_"));
  d.CmbSearch_KeyDown(0, ui::vbKeyF5, 0);
  ASSERT_EQ(d.ListView1->Count(), 1);
  EXPECT_EQ(d.ListView1->Text(0), QStringLiteral("O'HIGGINS_SA"));
  EXPECT_TRUE(d.CmbSearch.at(0)->currentText().isEmpty());
  EXPECT_EQ(d.ColaSQL(), QStringLiteral("ORDER BY RAZON_SOCIAL "));

  // A "%" is a wildcard inside the literal, nothing more; "&Nueva Busqueda" goes back.
  d.CmdNueva_Click();
  // After CmdNueva_Click, a leading % matches anywhere, so both customers return.
  d.CmbSearch.at(0)->setEditText(QStringLiteral("%HIGGINS"));
  d.CmbSearch_KeyDown(0, ui::vbKeyF5, 0);
  EXPECT_EQ(d.ListView1->Count(), 2);

  // Contains matching, word by word.
  d.CmdNueva_Click();
  // Contains matching turns "HIGG XSA" into '%HIGG%XSA%'.
  d.CfgUsaConsultaLIKE = true;
  d.CmbSearch.at(0)->setEditText(QStringLiteral("HIGG XSA"));
  d.CmbSearch_KeyDown(0, ui::vbKeyF5, 0);
  ASSERT_EQ(d.ListView1->Count(), 1);
  EXPECT_EQ(d.ListView1->SubItems(0, 1), QStringLiteral("99002"));
}

// Answering No consumes F12, setting it to 0, and writes nothing. Answering Yes inserts one
// V_MV_FALTANTES row with the code, description and logged user. On a list that is not of
// articles, F12 is left unchanged.
TEST_F(PickerTest, F12ReportsAnArticleShortageAfterAsking) {
  Exec(
      QStringLiteral("UPDATE MA_ARTICULOS SET DESCRIPCION = 'LLAVE D''AGOSTINO' WHERE IDARTICULO = (SELECT "
                     "min(IDARTICULO) FROM MA_ARTICULOS)"));
  lookup::Lib_FrmCons3 &d = Load(QStringLiteral("select IDARTICULO, Descripcion from V_MA_ARTICULOS"));
  ASSERT_TRUE(d.EsArticulos());
  const int row = RowOf(*d.ListView1, QStringLiteral("LLAVE D'AGOSTINO"), 1);
  ASSERT_GE(row, 0);
  d.ListView1->SetSelectedItem(row);
  const QString id = d.ListView1->Text(row);

  dialogs
      .expectExact(QStringLiteral("Desea informar el articulo ") + id +
                       QStringLiteral(" LLAVE D'AGOSTINO\r\n") + QStringLiteral("como un faltante de stock?"),
                   ui::vbNo)
      .title(QStringLiteral("Atención!"))
      .style(ui::vbQuestion + ui::vbYesNo);
  const QString nuevas = QStringLiteral(
      "SELECT IdArticulo, Descripcion, Usuario FROM V_MV_FALTANTES WHERE "
      "Descripcion LIKE 'LLAVE%'");
  int key = ui::vbKeyF12;
  d.Form_KeyDown(key, 0);
  EXPECT_EQ(key, 0);
  EXPECT_TRUE(Query(nuevas).isEmpty());

  dialogs.expect(QStringLiteral("faltante"), ui::vbYes);
  key = ui::vbKeyF12;
  d.Form_KeyDown(key, 0);
  const QList<QStringList> filas = Query(nuevas);
  ASSERT_EQ(filas.size(), 1);
  EXPECT_EQ(filas[0][0].trimmed(), id);
  EXPECT_EQ(filas[0][1], QStringLiteral("LLAVE D'AGOSTINO"));
  EXPECT_EQ(filas[0][2], db::SharedConnection().gUsuario);

  // Not an article list: F12 is left alone.
  lookup::Lib_FrmCons3 &z = Load(QStringLiteral("select CODIGO, DESCRIPCION from TA_ZONAS"));
  z.ListView1->SetSelectedItem(0);
  key = ui::vbKeyF12;
  z.Form_KeyDown(key, 0);
  EXPECT_EQ(key, ui::vbKeyF12);
}

// CmdNuevo starts the program file V_MA_CLIENTES in the program directory for this VT_PROVEEDORES
// statement. The script writes its arguments to a temporary file and renames it, so the ten-second
// poll never reads a partly written file.
TEST_F(PickerTest, NuevoStartsTheTablesMaintenanceProgram) {
  const QString salida = dir.file(QStringLiteral("args.txt"));
  QFile f(dir.file(QStringLiteral("V_MA_CLIENTES")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(
      QStringLiteral("#!/bin/sh\nprintf '%s' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(salida).toUtf8());
  f.close();
  f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
  lookup::Lib_FrmCons3 &d =
      Load(QStringLiteral("SELECT RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES with(nolock)"));
  d.CmdNuevo->click();
  QElapsedTimer t;
  t.start();
  while (!QFileInfo::exists(salida) && t.elapsed() < 10000) QThread::msleep(20);
  QFile leido(salida);
  ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
  EXPECT_TRUE(leido.readAll().contains("@ParametroAdicional=0;"));
}

}  // namespace
