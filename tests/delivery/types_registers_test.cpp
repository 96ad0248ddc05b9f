// The document-type list and the register combo: what they offer, what they tick again, and the
// register filter working end to end for the demo's users.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "cash_registers.h"
#include "config_store.h"
#include "document_types.h"
#include "frm_cec_fixture.h"
#include "list_view.h"

namespace {

TEST(DocumentTypes, StoredSelectionTicksWholeCodesOnly) {
  const struct {
    const char *codigo, *stored;
    bool ticked;
  } cases[] = {
      {"FA", " ('FA','NC')", true}, {"NC", " ('FA','NC')", true},  {"nc", " ('FA','NC')", true},
      {"A", " ('FA','NC')", false}, {"FB", " ('FA','NC')", false}, {"FA", " ('FA,NC')", true},
      {"FA", " ", false},           {"", " ('FA')", false},        {" FA ", "('FA')", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(delivery::TypeWasStored(QLatin1String(c.codigo), QLatin1String(c.stored)), c.ticked)
        << c.codigo << " in " << c.stored;
  EXPECT_FALSE(delivery::ListsType(QStringLiteral("FP "), false));
  EXPECT_TRUE(delivery::ListsType(QStringLiteral("FP"), true));
  EXPECT_TRUE(delivery::ListsType(QStringLiteral("FA"), false));
}

TEST(DocumentTypes, SelectionTexts) {
  const QStringList entries = {QStringLiteral("Factura A /    FA"),
                               QStringLiteral("Nota de Crédito /    NC")};
  EXPECT_EQ(delivery::TypeSelectionText(entries, false), QStringLiteral(" ('FA','NC')"));
  EXPECT_EQ(delivery::TypeSelectionText(entries, true), QStringLiteral(" ('FA,NC')"));
  EXPECT_EQ(delivery::TypeSelectionText({}, false), QString());
  EXPECT_EQ(delivery::TypeSelectionText({QStringLiteral("Raro /    O'K")}, false),
            QStringLiteral(" ('O''K')"));
}

TEST(CashRegisters, ScopeEntriesAndDuplicates) {
  using delivery::RegisterScope;
  EXPECT_EQ(delivery::ScopeOfUser(QStringLiteral("SI"), QStringLiteral("NO")), RegisterScope::OwnRegister);
  EXPECT_EQ(delivery::ScopeOfUser(QStringLiteral("si"), QStringLiteral("Si")), RegisterScope::AllRegisters);
  EXPECT_EQ(delivery::ScopeOfUser(QStringLiteral(" "), QStringLiteral(" ")), RegisterScope::None);
  EXPECT_EQ(delivery::RegisterEntry(QStringLiteral("   2"), QStringLiteral(" MOSTRADOR ")),
            QStringLiteral("2   MOSTRADOR"));
  EXPECT_TRUE(delivery::HasRegister({QStringLiteral("2   MOSTRADOR")}, QStringLiteral("   2")));
  EXPECT_FALSE(delivery::HasRegister({QStringLiteral("12  OTRA")}, QStringLiteral("   2")));
}

class TypesRegistersTest : public FrmCecTest {
protected:
  FrmCEC &loadedAs(const QString &user) {
    form = std::make_unique<FrmCEC>();
    // The logged-in user is the connection's user.
    form->Parametros = QString(kDemoParams).replace(QStringLiteral("ADMIN"), user);
    form->Form_Load();
    return *form;
  }
  static QStringList Entries(const QComboBox *c) {
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
  }
  static QStringList Selected(const QListWidget *l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
      if (l->item(i)->isSelected()) out << l->item(i)->text();
    return out;
  }
};

TEST_F(TypesRegistersTest, TheTypeListOffersTheSalesTypesAndTheRememberedSelectionSurvivesAnUnchangedRun) {
  FrmCEC &f = loaded();
  shell::GrabaDfg(QStringLiteral("ZDLV_TC"), QStringLiteral(" ('FA','RM')"), QString(), false,
                  QStringLiteral("DATOS"), true);
  const QString stored = shell::Cfg(QStringLiteral("ZDLV_TC"));
  f.CargaCpte2();
  const QList<QStringList> ventas = Query(QStringLiteral(
      "SELECT DESCRIPCION || ' /    ' || CODIGO FROM TA_CPTE WHERE SISTEMA = 'VENTAS' ORDER BY CODIGO"));
  ASSERT_FALSE(ventas.isEmpty());
  QStringList expected;
  for (const QStringList &r : ventas)
    if (shell::CachedSettings().gUsaFacturaProforma || !r[0].endsWith(QLatin1String("FP"))) expected << r[0];
  QStringList listed;
  for (int i = 0; i < f.LstCpte->count(); ++i) listed << f.LstCpte->item(i)->text();
  EXPECT_EQ(listed, expected);
  EXPECT_EQ(Selected(f.LstCpte), (QStringList{"Factura A /    FA", "Remito /    RM"}));
  f.close();
  Reconnect();
  EXPECT_EQ(shell::Cfg(QStringLiteral("ZDLV_TC")).trimmed(), stored.trimmed());

  // Without pro-forma the "FP" type is not offered, even when it was stored.
  shell::CachedSettings().gUsaFacturaProforma = false;
  FrmCEC &g = loaded();
  shell::CachedSettings().gUsaFacturaProforma = false;
  g.CargaCpte2();
  for (int i = 0; i < g.LstCpte->count(); ++i)
    EXPECT_FALSE(g.LstCpte->item(i)->text().endsWith(QLatin1String("FP")));
}

TEST_F(TypesRegistersTest, TickAndUntickAllOnTheSettingsTabSelectEveryType) {
  FrmCEC &f = loaded();
  f.SSTab1->setCurrentIndex(FrmCEC::TabConfiguracion);
  f.CmdMarcar->click();
  EXPECT_EQ(Selected(f.LstCpte).size(), f.LstCpte->count());
  f.CmdDesmarcar->click();
  EXPECT_TRUE(Selected(f.LstCpte).isEmpty());
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Which registers each demo user sees, and the filter on the chosen one.
TEST_F(TypesRegistersTest, RegisterMatrixOfTheDemoUsers) {
  loaded();
  const QList<QStringList> cajas =
      Query(QStringLiteral("SELECT IDCAJAS, DESCRIPCION FROM TA_CAJAS ORDER BY IDCAJAS"));
  ASSERT_GE(cajas.size(), 4);
  QStringList todas;
  for (const QStringList &c : cajas) todas << delivery::RegisterEntry(c[0], c[1]);
  const QString propiaOperador =
      Query(QStringLiteral("SELECT IdCaja FROM TA_USUARIOS WHERE Nombre = 'OPERADOR'")).value(0).value(0);

  const struct {
    const char *user;
    const char *esMozo, *verTodas;  // nullptr: as the demo stores them
    QStringList expected;
    bool verTodasCajas;
  } cases[] = {
      {"ADMIN", nullptr, nullptr, todas, true},
      {"OPERADOR",
       nullptr,
       nullptr,
       {todas.filter(QRegularExpression("^" + propiaOperador.trimmed() + " "))},
       false},
      {"OPERADOR", "NO", "NO", {}, false},
      {"OPERADOR", "SI", "si", todas, true},  // both: every register wins
  };
  form->close();
  form.reset();
  db::ReleaseSharedConnection();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.user);
    FrmCEC &f = loadedAs(QLatin1String(c.user));
    if (c.esMozo || c.verTodas) {
      Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '%1' WHERE Clave = 'ESMOZO_%2'")
                  .arg(QLatin1String(c.esMozo), QLatin1String(c.user)));
      Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '%1' WHERE Clave = 'VERTODASCAJAS_%2'")
                  .arg(QLatin1String(c.verTodas), QLatin1String(c.user)));
      f.CargarUsuarios();
    }
    EXPECT_EQ(Entries(f.CmbUsuarios), c.expected);
    EXPECT_EQ(f.VerTodasCajas, c.verTodasCajas);
    EXPECT_EQ(f.CmbUsuarios->currentIndex(), c.expected.isEmpty() ? -1 : 0);
    f.close();
    form.reset();
    db::ReleaseSharedConnection();
  }
}

TEST_F(TypesRegistersTest, TheOperatorsRegisterFiltersTheListEndToEnd) {
  FrmCEC &f = loadedAs(QStringLiteral("OPERADOR"));
  ASSERT_EQ(f.CmbUsuarios->count(), 1);
  const QString caja = f.CmbUsuarios->itemText(0).left(4).trimmed();
  EXPECT_EQ(shell::G().gCaja.trimmed(), caja);
  f.chkcaja->click();
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("01/12/2025"));
  f.CmdGenerar->click();
  const QList<QStringList> expected =
      Query(QStringLiteral(
                "SELECT COUNT(*) FROM MV_CPTE c JOIN mv_asientos b ON b.tc = c.TC AND "
                "b.sucursal || b.numero || b.letra = c.IdComprobante WHERE b.idcajas = %1 AND c.Fecha >= "
                "'2025-12-01' AND c.FechaEntCpte IS NULL")
                .arg(caja));
  ASSERT_GT(expected.value(0).value(0).toInt(), 0);
  EXPECT_EQ(f.ListView1->Count(), expected.value(0).value(0).toInt());
}

TEST_F(TypesRegistersTest, ARegisterTheViewReturnsTwiceIsOfferedOnce) {
  FrmCEC &f = loaded();
  Execute(QStringLiteral("DROP VIEW V_TA_CAJAS"));
  Execute(
      QStringLiteral("CREATE VIEW V_TA_CAJAS AS SELECT IDCAJAS, DESCRIPCION FROM TA_CAJAS UNION ALL "
                     "SELECT IDCAJAS, DESCRIPCION FROM TA_CAJAS WHERE IDCAJAS = '   1'"));
  f.CargarUsuarios();
  const QStringList entries = Entries(f.CmbUsuarios);
  EXPECT_EQ(entries.filter(QRegularExpression("^1 ")).size(), 1);
  EXPECT_EQ(entries.size(), Query(QStringLiteral("SELECT COUNT(*) FROM TA_CAJAS")).value(0).value(0).toInt());
}

}  // namespace
