/*
 * Drives the tree picker through a fixture that creates its own code tables or family views, loads
 * the picker with a statement and flags, and checks the node shape, search selection, F5
 * narrowing, tick spreading and the values handed back. Load must come after the tables exist,
 * because Form_Load reads the statement at once. Each Load replaces the previous picker, and
 * TearDown destroys the picker before the base fixture's own teardown. Error boxes are scripted
 * through the fixture's dialogs object with expect(), and tests check shown() and pending() to see
 * which boxes appeared and that each scripted answer was used.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

#include "lib_frm_cons3_tree.h"
#include "lookup_fixture.h"
#include "sql_literals.h"
#include "vb_keys.h"

namespace {

using lookup::Lib_FrmCons3Tree;

// Small code tables of their own, so that each test shows exactly the nesting it checks.
class TreePickerTest : public LookupTest {
protected:
  void SetUp() override {
    LookupTest::SetUp();
    Open();
  }
  void TearDown() override {
    // The picker goes first, so it is gone before the base fixture undoes what its SetUp prepared.
    picker.reset();
    LookupTest::TearDown();
  }

  // Runs one statement on the shared connection. The table and view builders below use it.
  static void Raw(const QString &sql) { db::SharedConnection().gCnn()->Execute(sql); }

  // A code table T_CODIGOS(CODIGO, DESCRIPCION) holding `filas` ("code|description"), no key.
  static void Codigos(const QStringList &filas) {
    // The table has no key, so the repeated-code tests can insert the same code twice.
    Raw(QStringLiteral(
        "CREATE TABLE T_CODIGOS (CODIGO varchar(20) COLLATE NOCASE, DESCRIPCION varchar(60))"));
    for (const QString &f : filas) {
      const QStringList p = f.split(QLatin1Char('|'));
      // Values go through db::QuoteSql because descriptions such as "Banco d'Ambrosio" carry an
      // apostrophe.
      Raw(QStringLiteral("INSERT INTO T_CODIGOS (CODIGO, DESCRIPCION) VALUES (%1, %2)")
              .arg(db::QuoteSql(p[0]), db::QuoteSql(p[1])));
    }
  }

  // The family view over a table of its own holding `filas`, so that the view can repeat codes.
  static void Familias(const QStringList &filas) {
    Raw(QStringLiteral("CREATE TABLE FAM_PRUEBA (IdFamilia varchar(10), Descripcion varchar(60))"));
    for (const QString &f : filas) {
      const QStringList p = f.split(QLatin1Char('|'));
      // Values are pasted between quotes as they are, so family rows given here must not contain
      // an apostrophe.
      Raw(QStringLiteral("INSERT INTO FAM_PRUEBA VALUES ('%1', '%2')").arg(p[0], p[1]));
    }
    // Both view names are redefined over FAM_PRUEBA, so the family build sees the test's rows
    // whichever of the two it reads.
    for (const char *vista : {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"}) {
      // The demo database already has these views, since DemoFamiliesMakeANestedTree reads one
      // without creating it. Each view is dropped before it is recreated.
      Raw(QStringLiteral("DROP VIEW ") + QLatin1String(vista));
      Raw(QStringLiteral("CREATE VIEW ") + QLatin1String(vista) +
          QStringLiteral(" AS SELECT IdFamilia, Descripcion FROM FAM_PRUEBA"));
    }
  }

  // The fields must be set before Form_Load, which builds the tree from SQL. Each call destroys
  // the previous picker, so a reference returned by an earlier Load must not be used after the
  // next one.
  Lib_FrmCons3Tree &Load(const QString &sql, bool checkBoxes = false, const QString &campo = {}) {
    picker = std::make_unique<Lib_FrmCons3Tree>();
    picker->SQL = sql;
    picker->CheckBoxes = checkBoxes;
    picker->CampoDevuelto = campo;
    picker->Form_Load();
    return *picker;
  }

  // Every node as "key>parent key" in the order added; the root as "A>".
  static QStringList Forma(const Lib_FrmCons3Tree &d) {
    QStringList r;
    for (const QTreeWidgetItem *n : d.Nodos())
      r << Lib_FrmCons3Tree::Key(n) + QLatin1Char('>') + Lib_FrmCons3Tree::Key(n->parent());
    return r;
  }

  static QString Seleccionado(const Lib_FrmCons3Tree &d) {
    return d.TreeV->currentItem() ? Lib_FrmCons3Tree::Key(d.TreeV->currentItem()) : QString();
  }

  static void Tildar(Lib_FrmCons3Tree &d, const QString &key, bool tilde = true) {
    // A failed ASSERT here only leaves Tildar. The calling test carries on.
    ASSERT_NE(d.Nodo(key), nullptr) << key.toStdString();
    // Setting the state is enough to make the picker spread the tick to the node's descendants, as
    // ATickPassesSixLevelsDown shows.
    d.Nodo(key)->setCheckState(0, tilde ? Qt::Checked : Qt::Unchecked);
  }

  std::unique_ptr<Lib_FrmCons3Tree> picker;
};

// Ordered by code, so a prefix such as 1 arrives before 11 and 111 in the order Forma reports.
const QString kCodigos = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ORDER BY CODIGO");
const QStringList kFamilias = {"01|ALMACEN", "0101|Aceites", "0102|Harinas", "02|BEBIDAS", "0201|Gaseosas"};

TEST_F(TreePickerTest, FamilyBuildHangsEachFamilyUnderItsRelative) {
  Familias(kFamilias);
  // The caller's statement only chooses the family build; the fixed statement replaces it.
  Lib_FrmCons3Tree &d = Load(QStringLiteral("SELECT IdFamilia, Descripcion FROM v_ta_familias"));
  // Any statement that names the family view is swapped for SentenciaFamilias. Its length is
  // pinned at 314 characters, so any change to the fixed text fails here.
  EXPECT_EQ(d.SQL, lookup::SentenciaFamilias());
  EXPECT_EQ(lookup::SentenciaFamilias().size(), 314);
  // Each key is "A" followed by the code, and the root's key is "A" alone.
  EXPECT_EQ(Forma(d), QStringList({"A>", "A01>A", "A0101>A01", "A0102>A01", "A02>A", "A0201>A02"}));
  // The root reads "Consulta..." and starts expanded. Other nodes read "code - description".
  EXPECT_EQ(d.Nodo("A")->text(0), QStringLiteral("Consulta..."));
  EXPECT_TRUE(d.Nodo("A")->isExpanded());
  EXPECT_EQ(d.Nodo("A0101")->text(0), QStringLiteral("0101 - Aceites"));
  // After a plain load, Valores holds an empty list rather than being absent.
  EXPECT_EQ(d.Valores, QVariantList());
  EXPECT_EQ(dialogs.shown().size(), 0);
}

TEST_F(TreePickerTest, FamilyWithoutItsPrefixHangsUnderTheNearestShorterCodeBefore) {
  // 0301 has no 03: the family build puts it under 02, the general build under the root.
  Familias(kFamilias + QStringList{"0301|Lacteos"});
  // A bare view name also selects the family build. Trace: no 03 exists, so 0301 takes the nearest
  // shorter code added before it, which is 02, because 0201 has the same length as 0301.
  Lib_FrmCons3Tree &d = Load(QStringLiteral("V_TA_FAMILIAS"));
  EXPECT_EQ(Lib_FrmCons3Tree::Key(d.Nodo("A0301")->parent()), QStringLiteral("A02"));
}

TEST_F(TreePickerTest, DemoFamiliesMakeANestedTree) {
  // This test reads the demo database's own family view, so it depends on the demo data holding
  // 0105 and 010501.
  Lib_FrmCons3Tree &d = Load(QStringLiteral("SELECT * FROM V_TA_FAMILIAS"));
  ASSERT_NE(d.Nodo("A010501"), nullptr);
  EXPECT_EQ(Lib_FrmCons3Tree::Key(d.Nodo("A010501")->parent()), QStringLiteral("A0105"));
  EXPECT_EQ(Lib_FrmCons3Tree::Key(d.Nodo("A0201")->parent()), QStringLiteral("A02"));
  EXPECT_EQ(Lib_FrmCons3Tree::Key(d.Nodo("A01")->parent()), QStringLiteral("A"));
}

TEST_F(TreePickerTest, GeneralBuildNestsByLongestKeyPrefix) {
  // Trace: 111 hangs under 11, the longest key that prefixes it, not under 1. 12 hangs under 1.
  // 2A1 finds 2a although the letter case differs.
  Codigos({"1|Uno", "11|Once", "111|Ciento once", "12|Doce", "2|Dos", "2a|Dos a", "2A1|Dos a uno"});
  Lib_FrmCons3Tree &d = Load(kCodigos);
  EXPECT_EQ(d.SQL, kCodigos);
  // Letter case is ignored when looking for the parent.
  EXPECT_EQ(Forma(d),
            QStringList({"A>", "A1>A", "A11>A1", "A111>A11", "A12>A1", "A2>A", "A2a>A2", "A2A1>A2a"}));
}

TEST_F(TreePickerTest, NoRowsLeavesOnlyTheRoot) {
  // An empty result still gives the root.
  Codigos({});
  Lib_FrmCons3Tree &d = Load(kCodigos);
  EXPECT_EQ(Forma(d), QStringList({"A>"}));
}

TEST_F(TreePickerTest, RepeatedCodeIsSkippedOrStopsTheBuildAsTheOperatorAnswers) {
  struct Caso {
    int respuesta;
    QStringList forma;
  };
  // Ignore skips the second "1" row and goes on. Abort stops the build, so only the rows before
  // the repeat remain.
  const Caso casos[] = {
      {ui::vbIgnore, {"A>", "A1>A", "A2>A", "A21>A2"}},
      {ui::vbAbort, {"A>", "A1>A"}},
  };
  Codigos({"1|Uno", "1|Uno otra vez", "2|Dos", "21|Veintiuno"});
  // Each round scripts one answer and then loads again. pending() back at 0 shows the box was
  // raised and answered.
  for (const Caso &c : casos) {
    dialogs.expect(QStringLiteral("Key is not unique in collection"), c.respuesta);
    Lib_FrmCons3Tree &d = Load(kCodigos);
    EXPECT_EQ(Forma(d), c.forma) << c.respuesta;
    EXPECT_EQ(dialogs.pending(), 0);
    EXPECT_TRUE(dialogs.shown().last().title.contains(QStringLiteral("ArmarTreeVAutomatico")));
  }
}

TEST_F(TreePickerTest, RepeatedFamilyIsSkipped) {
  Familias({"01|ALMACEN", "01|ALMACEN otra vez", "0101|Aceites"});
  dialogs.expect(QStringLiteral("Key is not unique in collection"), ui::vbIgnore);
  Lib_FrmCons3Tree &d = Load(QStringLiteral("V_TA_FAMILIAS"));
  EXPECT_EQ(Forma(d), QStringList({"A>", "A01>A", "A0101>A01"}));
  // The first row of a repeated family wins, so the node keeps the first description.
  EXPECT_EQ(d.Nodo("A01")->text(0), QStringLiteral("01 - ALMACEN"));
}

TEST_F(TreePickerTest, SearchSelectsTheFirstNodeWhoseCodeOrDescriptionBegins) {
  Codigos({"1|Uno", "11|Personal", "12|perfumeria", "2|Dos", "21|Uno mas veinte"});
  Lib_FrmCons3Tree &d = Load(kCodigos);
  struct Caso {
    const char *texto;
    const char *clave;
  } const casos[] = {
      {"PER", "A11"},                 // description, any letter case
      {"12", "A12"},                  // code
      {"uno", "A1"},                  // the first in the order added
      {"", "A"},                      // empty text: the root
      {"cons", "A"},                  // the root is compared on its whole text
      {"2", "A2"},    {"zzz", "A2"},  // nothing begins so: the selection stays
  };
  for (const Caso &c : casos) {
    d.CmbSearch->setEditText(QString::fromLatin1(c.texto));
    EXPECT_EQ(Seleccionado(d), QString::fromLatin1(c.clave)) << c.texto;
  }
}

TEST_F(TreePickerTest, F5StatementNarrowsByDescription) {
  struct Caso {
    const char *sql;
    const char *texto;
    const char *esperada;
  } const casos[] = {
      {"SELECT CODIGO, DESCRIPCION FROM T ORDER BY CODIGO", "caja",
       "SELECT CODIGO, DESCRIPCION FROM T  where Descripcion like '%caja%' ORDER BY CODIGO"},
      {"SELECT CODIGO, DESCRIPCION FROM T  where Descripcion like '%caja%' ORDER BY CODIGO", "norte",
       "SELECT CODIGO, DESCRIPCION FROM T  where Descripcion like '%caja%'  and Descripcion like '%norte%' "
       "ORDER BY CODIGO"},
      {"SELECT CODIGO, DESCRIPCION FROM T", "caja",
       "SELECT CODIGO, DESCRIPCION FROM T where Descripcion like '%caja%' "},
      {"SELECT CODIGO, DESCRIPCION FROM T WHERE X = 1 order by 1", "d'Ar",
       "SELECT CODIGO, DESCRIPCION FROM T WHERE X = 1  and Descripcion like '%d''Ar%' order by 1"},
  };
  for (const Caso &c : casos) {
    const lookup::NuevaSentencia n = lookup::SentenciaF5(
        QString::fromLatin1(c.sql), QStringLiteral("Descripcion"), QString::fromLatin1(c.texto));
    EXPECT_EQ(n.sql, QString::fromLatin1(c.esperada)) << c.sql;
  }
}

TEST_F(TreePickerTest, F5InTheSearchBoxRebuildsTheNarrowedTreeAndNuevaBusquedaGoesBack) {
  Codigos({"1|Caja norte", "11|Caja sur", "12|Caja norte chica", "2|Banco d'Ambrosio", "21|Banco norte"});
  Lib_FrmCons3Tree &d = Load(kCodigos);
  d.CmbSearch->setEditText(QStringLiteral("caja"));
  // F5 rebuilds from the narrowed statement. SQLBase follows it, ColaSQL keeps the ORDER BY tail,
  // the search text is cleared, and the combo's "tag" property records the field that was
  // searched.
  QTest::keyClick(d.CmbSearch->lineEdit(), Qt::Key_F5);
  EXPECT_EQ(
      d.SQL,
      QStringLiteral(
          "SELECT CODIGO, DESCRIPCION FROM T_CODIGOS  where Descripcion like '%caja%' ORDER BY CODIGO"));
  EXPECT_EQ(d.SQLBase(), d.SQL);
  EXPECT_EQ(d.ColaSQL(), QStringLiteral("ORDER BY CODIGO"));
  EXPECT_EQ(d.CmbSearch->currentText(), QString());
  EXPECT_EQ(d.CmbSearch->property("tag").toString(), QStringLiteral("Descripcion"));
  // Rows 2 and 21 do not contain "caja", so only the 1 branch remains.
  EXPECT_EQ(Forma(d), QStringList({"A>", "A1>A", "A11>A1", "A12>A1"}));

  d.CmbSearch->setEditText(QStringLiteral("norte"));
  QTest::keyClick(d.CmbSearch->lineEdit(), Qt::Key_F5);
  // The second F5 narrows the narrowed statement again, and "Caja sur" (11) drops out.
  EXPECT_EQ(Forma(d), QStringList({"A>", "A1>A", "A12>A1"}));

  // An apostrophe in the text reaches the server doubled, not as a broken statement.
  d.CmbSearch->setEditText(QStringLiteral("d'Am"));
  // Nueva goes back to the original statement but leaves the typed text, so the F5 that follows
  // narrows the full table by "d'Am".
  d.CmdNueva->click();
  QTest::keyClick(d.CmbSearch->lineEdit(), Qt::Key_F5);
  EXPECT_EQ(Forma(d), QStringList({"A>", "A2>A"}));

  d.CmdNueva->click();
  EXPECT_EQ(d.SQL, kCodigos);
  // Six nodes: the root plus the five rows.
  EXPECT_EQ(d.Nodos().size(), 6);
  EXPECT_EQ(dialogs.shown().size(), 0);
}

TEST_F(TreePickerTest, NuevaBusquedaKeepsAFamilyTreeAFamilyTree) {
  Familias(kFamilias + QStringList{"0301|Lacteos"});
  // Six families plus the root make the seven nodes checked below. After Nueva, 0301 still hangs
  // under 02 as the family build places it.
  Lib_FrmCons3Tree &d = Load(QStringLiteral("V_TA_FAMILIAS"));
  d.CmbSearch->setEditText(QStringLiteral("Aceites"));
  QTest::keyClick(d.CmbSearch->lineEdit(), Qt::Key_F5);
  d.CmdNueva->click();
  EXPECT_EQ(d.SQL, lookup::SentenciaFamilias());
  EXPECT_EQ(Lib_FrmCons3Tree::Key(d.Nodo("A0301")->parent()), QStringLiteral("A02"));
  EXPECT_EQ(d.Nodos().size(), 7);
}

TEST_F(TreePickerTest, ArrowKeysInTheSearchBoxMoveTheFocusToTheTree) {
  Codigos({"1|Uno"});
  Lib_FrmCons3Tree &d = Load(kCodigos);
  // The window must be active before the focus can be checked.
  d.show();
  d.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
  d.CmbSearch->setFocus();
  QTest::keyClick(d.CmbSearch->lineEdit(), Qt::Key_Down);
  EXPECT_TRUE(d.TreeV->hasFocus());
  // Cancel closes the dialog so that no window is left shown.
  d.CmdCancelar->click();
}

TEST_F(TreePickerTest, ATickPassesSixLevelsDown) {
  Codigos(
      {"1|n1", "12|n2", "123|n3", "1234|n4", "12345|n5", "123456|n6", "1234567|n7", "12345678|n8", "2|otro"});
  Lib_FrmCons3Tree &d = Load(kCodigos, true);
  // Ticking A12 reaches A12345678, which is six levels down.
  Tildar(d, "A12");
  for (const char *k : {"A12", "A123", "A1234", "A12345", "A123456", "A1234567", "A12345678"})
    EXPECT_EQ(d.Nodo(k)->checkState(0), Qt::Checked) << k;
  Tildar(d, "A1");
  EXPECT_EQ(d.Nodo("A1234567")->checkState(0), Qt::Checked);
  // Seven levels below the node ticked off: the leaf keeps its tick.
  Tildar(d, "A1", false);
  EXPECT_EQ(d.Nodo("A1234567")->checkState(0), Qt::Unchecked);
  EXPECT_EQ(d.Nodo("A12345678")->checkState(0), Qt::Checked);
  EXPECT_EQ(d.Nodo("A2")->checkState(0), Qt::Unchecked);
}

TEST_F(TreePickerTest, AcceptReturnsTheCheckedCodeByCampoDevuelto) {
  struct Caso {
    const char *sql;
    const char *campo;
    bool tildes;
    QStringList nodos;  // the node selected, or the nodes ticked
    QVariant valor;
    std::optional<QVariantList> valores;
  };
  const QString familias = QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS");
  const QString posiciones =
      QStringLiteral("SELECT IDPOSICION, DESCRIPCION FROM MA_POSICIONES ORDER BY IDPOSICION");
  const QString costos = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM TA_CCOSTO ORDER BY CODIGO");
  const QString cuentas = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM MA_CUENTAS ORDER BY CODIGO");
  // The first letter picks the statement: f families, p positions, m accounts, and anything else
  // cost centres. Keys are "A" plus the code, so position A01 is "AA01". "OTRO" names no column,
  // so the value stays unset and the list stays empty.
  const Caso casos[] = {
      {"f", "IDFAMILIA", false, {"A0101"}, QStringLiteral("0101"), QVariantList()},
      {"f", "idfamilia", false, {"A"}, QString(), QVariantList()},  // the root: empty text
      {"p", "IDPOSICION", false, {"AA01"}, QStringLiteral("A01"), QVariantList()},
      {"c", "CODIGO", false, {"A101"}, QStringLiteral("101"), QVariantList()},    // a cost centre
      {"m", "CODIGO", false, {"A4101"}, QStringLiteral("4101"), QVariantList()},  // an account
      {"c", "OTRO", false, {"A101"}, QVariant(), QVariantList()},                 // left as it was
      {"f", "IDFAMILIA", true, {"A0105", "A02"}, QVariant(), QVariantList{"0105", "010501", "010502"}},
      {"m", "CODIGO", true, {"A"}, QVariant(), std::nullopt},  // checked below
      {"p", "IDPOSICION", true, {"AA0101", "AB"}, QVariant(), QVariantList{"A0101", "B"}},
      {"c", "OTRO", true, {"A1"}, QVariant(), QVariantList()},
  };
  for (const Caso &c : casos) {
    const QString sql = c.sql[0] == 'f'   ? familias
                        : c.sql[0] == 'p' ? posiciones
                        : c.sql[0] == 'm' ? cuentas
                                          : costos;
    Lib_FrmCons3Tree &d = Load(sql, c.tildes, QString::fromLatin1(c.campo));
    // Labels each failure with its field and nodes, because one test runs all the cases.
    const QString etiqueta = QString::fromLatin1(c.campo) + QLatin1Char(' ') + c.nodos.join(QLatin1Char(','));
    if (c.tildes) {
      for (const QString &k : c.nodos) Tildar(d, k);
    } else {
      ASSERT_NE(d.Nodo(c.nodos.first()), nullptr) << etiqueta.toStdString();
      // Without checkboxes the current item is what Accept returns.
      d.TreeV->setCurrentItem(d.Nodo(c.nodos.first()));
    }
    d.CmdAceptar->click();
    EXPECT_EQ(d.result(), QDialog::Accepted) << etiqueta.toStdString();
    EXPECT_EQ(d.ValorDevuelto, c.valor) << etiqueta.toStdString();
    // Ticking the root ticks every node, so the list is as long as the tree and starts with the
    // root's empty code.
    if (c.tildes && c.sql[0] == 'm') {
      // Every node under the root is ticked with it; the root itself gives an empty code.
      ASSERT_TRUE(d.Valores.has_value());
      EXPECT_EQ(d.Valores->value(0), QVariant(QString()));
      EXPECT_EQ(d.Valores->size(), d.Nodos().size());
      EXPECT_TRUE(d.Valores->contains(QStringLiteral("4101")));
    } else if (c.tildes && QLatin1String(c.campo) == QLatin1String("IDFAMILIA")) {
      // 0105 brings its two children, 02 all of its branch.
      ASSERT_TRUE(d.Valores.has_value());
      // The first three entries are 0105 and its two children. The 02 branch follows, and the
      // sibling 0104 stays out.
      EXPECT_EQ(d.Valores->mid(0, 3), *c.valores);
      EXPECT_TRUE(d.Valores->contains(QStringLiteral("020301")));
      EXPECT_FALSE(d.Valores->contains(QStringLiteral("0104")));
    } else if (c.tildes && QLatin1String(c.campo) == QLatin1String("IDPOSICION")) {
      ASSERT_TRUE(d.Valores.has_value());
      EXPECT_TRUE(d.Valores->contains(QStringLiteral("A0101")));
      EXPECT_TRUE(d.Valores->contains(QStringLiteral("B")));
      // Ticking B also brings in its descendants, such as B0304.
      EXPECT_TRUE(d.Valores->contains(QStringLiteral("B0304")));
      EXPECT_FALSE(d.Valores->contains(QStringLiteral("A0102")));
    } else {
      EXPECT_EQ(d.Valores, c.valores) << etiqueta.toStdString();
    }
  }
  // No error box appeared in any of the cases.
  EXPECT_EQ(dialogs.shown().size(), 0);
}

TEST_F(TreePickerTest, AcceptWithNothingSelectedShowsTheErrorAndStaysOpenWhenLeft) {
  Codigos({"1|Uno"});
  Lib_FrmCons3Tree &d = Load(kCodigos, false, QStringLiteral("CODIGO"));
  QSignalSpy cerrado(&d, &QDialog::finished);
  // Accept with no current item raises a box whose title names HScroll1_Change. Answering Abort
  // keeps the dialog open, and finished is not emitted.
  dialogs.expect(QStringLiteral("Object variable"), ui::vbAbort);
  d.CmdAceptar->click();
  EXPECT_EQ(cerrado.count(), 0);
  EXPECT_TRUE(dialogs.shown().last().title.contains(QStringLiteral("HScroll1_Change")));
  // Ignore goes on and closes.
  dialogs.expect(QStringLiteral("Object variable"), ui::vbIgnore);
  d.CmdAceptar->click();
  EXPECT_EQ(cerrado.count(), 1);
}

TEST_F(TreePickerTest, CancelReturnsEmptyTextAndNoListWhateverWasTicked) {
  Codigos({"1|Uno", "11|Once"});
  Lib_FrmCons3Tree &d = Load(kCodigos, true, QStringLiteral("CODIGO"));
  d.CmpsDevueltos = QStringList{"CODIGO"};
  // Cancel overwrites this earlier value with empty text, and it makes both lists absent.
  d.ValorDevuelto = QStringLiteral("previo");
  Tildar(d, "A1");
  d.show();
  QTest::keyClick(&d, Qt::Key_Escape);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(d.ValorDevuelto, QVariant(QString()));
  EXPECT_FALSE(d.Valores.has_value());
  EXPECT_FALSE(d.CmpsDevueltos.has_value());
}

TEST_F(TreePickerTest, RejectedStatementLeavesTheRootOnly) {
  // A missing table raises two boxes, the first naming the table and the second containing 3704.
  // Both are aborted, and the tree keeps only its root.
  dialogs.expect(QStringLiteral("NO_EXISTE"), ui::vbAbort);
  dialogs.expect(QStringLiteral("3704"), ui::vbAbort);
  Lib_FrmCons3Tree &d = Load(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM NO_EXISTE"));
  EXPECT_EQ(Forma(d), QStringList({"A>"}));
}

TEST_F(TreePickerTest, ConsultaSearchWithTreeViewShowsTheTreeAndReturnsThePick) {
  lookup::Lib_ClsCons3 &c = lookup::Consultas();
  c.CampoDevuelto = QStringLiteral("IDFAMILIA");
  // The zero-delay timer fires once ConsultaSearch's modal picker is running, so the active modal
  // widget is the picker.
  QTimer::singleShot(0, [] {
    auto *d = qobject_cast<Lib_FrmCons3Tree *>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no tree picker shown";
      return;
    }
    // Typing selects the node; Enter accepts it.
    d->CmbSearch->setEditText(QStringLiteral("Gaseosas"));
    QTest::keyClick(d->CmbSearch->lineEdit(), Qt::Key_Return);
    // Rejecting a picker that is still open lets ConsultaSearch return instead of blocking the
    // test.
    if (d->isVisible()) {
      ADD_FAILURE() << "the tree picker was left open";
      d->reject();
    }
  });
  lookup::ArgumentosConsulta args;
  args.TreeView = true;
  c.ConsultaSearch(QStringLiteral("SELECT IdFamilia, Descripcion FROM V_TA_FAMILIAS"), args);
  EXPECT_EQ(c.ValorDevuelto, QVariant(QStringLiteral("0201")));
  // After the search, ConsultaSearch leaves the code in ValorDevuelto and CampoDevuelto cleared.
  EXPECT_EQ(c.CampoDevuelto, QString());
}

}  // namespace
