// FrmCEC: its design, load and unload on the demo database, the document lists and totals, the keys
// and the filter fields' events.
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>

#include "access_log.h"
#include "banner_port.h"
#include "config_store.h"
#include "control_kinds.h"
#include "document_columns.h"
#include "frm_cec_fixture.h"
#include "list_view.h"
#include "ports.h"
#include "status_progress.h"
#include "utility_window.h"

namespace {

using delivery::Col;
using delivery::DocumentColumn;
using Pair = QPair<QString, QString>;

// Keys each row by (TC, IdComprobante) in a set, so comparisons ignore row order.
QSet<Pair> ListedDocuments(const ui::ListView *lv) {
  QSet<Pair> docs;
  for (int i = 0; i < lv->Count(); ++i)
    docs.insert(
        {lv->SubItems(i, Col(DocumentColumn::TC)), lv->SubItems(i, Col(DocumentColumn::IdComprobante))});
  return docs;
}

// Builds the same pairs from the first two columns of query rows. value() gives an empty text for
// a short row.
QSet<Pair> Documents(const QList<QStringList> &rows) {
  QSet<Pair> docs;
  for (const QStringList &r : rows) docs.insert({r.value(0), r.value(1)});
  return docs;
}

// An ASSERT failure here only returns from this helper; the calling test carries on.
void ShowActive(FrmCEC &f) {
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
}

// ---- Design.

TEST(FrmCecDesign, FieldsCarryIndexDataFieldTagAndMaxLength) {
  // Builds the form without Form_Load or any database, so these tests check only the design.
  FrmCEC f;
  struct Expected {
    int index;
    const char *dataField;
    const char *tag;
    int maxLength;
  };
  // 32767 is QLineEdit's default maxLength, so fields 4 and 5 carry no limit of their own.
  const Expected table[] = {
      {0, "Fecha_desde", "fecha", 10},
      {1, "Fecha_Hasta", "fecha", 10},
      {2, "VENDEDOR_DESDE", "v_ta_vendedores", 6},
      {3, "VENDEDOR_Hasta", "v_ta_vendedores", 6},
      {4, "Cliente_DESDE", "VT_CLIENTES", 32767},
      {5, "Cliente_Hasta", "VT_CLIENTES", 32767},
      {6, "ZONA_DESDE", "", 7},
      {7, "ZONA_Hasta", "", 7},
      {8, "Encabezado", "", 100},
      {9, "PiePagina", "", 100},
      {10, "FHOPERATIVA", "fecha", 10},
  };
  ASSERT_EQ(f.txtFields.size(), 11);
  for (const Expected &e : table) {
    SCOPED_TRACE(e.index);
    const QLineEdit *box = f.txtFields[e.index];
    EXPECT_EQ(box->objectName(), QStringLiteral("txtFields_%1").arg(e.index));
    EXPECT_EQ(ui::Index(box), e.index);
    EXPECT_EQ(ui::DataField(box), QLatin1String(e.dataField));
    EXPECT_EQ(ui::Tag(box), QLatin1String(e.tag));
    EXPECT_EQ(box->maxLength(), e.maxLength);
    EXPECT_EQ(ui::ControlKind(box), QStringLiteral("TextBox"));
  }
  // The query finds its members by data field, whatever the letter case.
  EXPECT_EQ(f.Campo(QStringLiteral("CLIENTE_HASTA")), f.txtFields[5]);
  EXPECT_EQ(f.Campo(QStringLiteral("fecha_desde")), f.txtFields[0]);
}

TEST(FrmCecDesign, CaptionsAndNames) {
  FrmCEC f;
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Control Entregas de Comprobantes"));
  EXPECT_EQ(f.CmdGenerar->text(), QStringLiteral("&Cargar Comprobantes"));
  EXPECT_EQ(f.CmdMarcar->text(), QStringLiteral("&Marcar Todo"));
  EXPECT_EQ(f.CmdDesmarcar->text(), QStringLiteral("&Desmarcar Todo"));
  ASSERT_EQ(f.SSTab1->count(), 3);
  EXPECT_EQ(f.SSTab1->tabText(0), QStringLiteral("Comprobantes Pendientes"));
  EXPECT_EQ(f.SSTab1->tabText(1), QStringLiteral("Comprobantes Entregados"));
  EXPECT_EQ(f.SSTab1->tabText(2), QStringLiteral("Configuración"));
  EXPECT_EQ(f.TxtTitulo->text(), QStringLiteral("Control de Comprobantes Entregados"));
  EXPECT_TRUE(f.TxtTitulo->font().bold());
  EXPECT_EQ(f.chkcaja->text(), QStringLiteral("Obligatorio registrar la caja"));
  EXPECT_EQ(f.LstCpte->selectionMode(), QAbstractItemView::MultiSelection);
  const QStringList options = {QStringLiteral("Fecha + Comprobante"), QStringLiteral("Comprobante + Fecha"),
                               QStringLiteral("Nombre de Cliente"), QStringLiteral("Localidad")};
  ASSERT_EQ(f.OptOrden.size(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(f.OptOrden[i]->text(), options[i]);
    EXPECT_EQ(ui::Index(f.OptOrden[i]), i);
  }
  const char *names[] = {"Frame1",    "CmbUsuarios", "CmdGenerar", "SSTab1",     "ListView1",
                         "ListView2", "TxtTitulo",   "LstCpte",    "chkcaja",    "LblCpte",
                         "LblBultos", "LblKilos",    "LblM3",      "LblImporte", "sbStatusBar"};
  for (const char *name : names) EXPECT_NE(f.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
  for (const char *caption : {"Totales :", "Comprobantes", "Bultos:", "Kilos", "Mts. Cubicos", "Importe",
                              "  FECHA RENDICION:", "  CAJA", "Comprobantes Incluidos"}) {
    bool found = false;
    for (const QLabel *l : f.findChildren<QLabel *>())
      found = found || l->text() == QString::fromUtf8(caption);
    EXPECT_TRUE(found) << caption;
  }
}

// Follows the focus chain from field 0 and records each field index the first time it is seen,
// stopping at nine. The 200-step guard ends a chain that loops without reaching nine fields.
// Fields 8 and 9 fall outside the first nine found.
TEST(FrmCecDesign, TabOrderOfTheFilterFields) {
  FrmCEC f;
  QList<int> order;
  QWidget *w = f.txtFields[0];
  for (int guard = 0; guard < 200 && order.size() < 9; ++guard, w = w->nextInFocusChain()) {
    const int i = f.txtFields.indexOf(qobject_cast<QLineEdit *>(w));
    if (i >= 0 && !order.contains(i)) order << i;
  }
  EXPECT_EQ(order, (QList<int>{0, 1, 4, 5, 2, 3, 6, 7, 10}));
}

// ---- Load and unload.

TEST_F(FrmCecTest, LoadPreparesTheScreen) {
  FrmCEC &f = loaded();
  EXPECT_TRUE(dialogs.shown().isEmpty());
  // Load shows no dialog, opens the document view as the active recordset, and starts on the
  // pending tab.
  EXPECT_EQ(f.VistaActiva, QStringLiteral("V_MV_CPTE"));
  ASSERT_TRUE(f.RegistroActivo);
  EXPECT_EQ(f.RegistroActivo->State(), 1);
  EXPECT_EQ(f.SSTab1->currentIndex(), 0);
  // Inicializa enabled every field; the operational date then came and was locked.
  QLineEdit *fecha = f.Campo(QStringLiteral("FHOPERATIVA"));
  EXPECT_FALSE(fecha->isEnabled());
  EXPECT_TRUE(QDate::fromString(fecha->text(), QStringLiteral("dd/MM/yyyy")).isValid())
      << fecha->text().toStdString();
  // Field 10 is left out because it is the locked operational date.
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(f.txtFields[i]->isEnabled()) << i;
  for (ui::ListView *lv : {f.ListView1, f.ListView2}) {
    ASSERT_EQ(lv->ColumnHeaderCount(), delivery::kDocumentColumnCount);
    EXPECT_EQ(lv->items()->columnText(Col(DocumentColumn::TC)), QStringLiteral("TC  "));
    EXPECT_EQ(lv->items()->columnText(Col(DocumentColumn::IdComprobante)), QStringLiteral("Nº Comprobante"));
    EXPECT_EQ(lv->items()->columnText(Col(DocumentColumn::FechaEntrega)), QStringLiteral("Fecha Entrega"));
    EXPECT_EQ(lv->Count(), 0);
  }
  // Widths follow the window's font: "Razon Social" is 18 letters X wide, "TC  " 8.
  EXPECT_NEAR(double(f.ListView1->header()->sectionSize(5)) / f.ListView1->header()->sectionSize(1), 18.0 / 8,
              0.05);
  for (QLabel *l : {f.LblCpte, f.LblBultos, f.LblKilos, f.LblM3, f.LblImporte})
    EXPECT_TRUE(l->text().isEmpty());
  // The demo stores "NO": the register box is clear and the combo hidden.
  EXPECT_FALSE(f.chkcaja->isChecked());
  EXPECT_TRUE(f.CmbUsuarios->isHidden());
}

TEST_F(FrmCecTest, UnloadStoresTheRegisterBoxAndTheTypeSelection) {
  FrmCEC &f = loaded();
  // Items imitate the "name /    code" form, and only the code after the slash is stored.
  f.LstCpte->clear();
  f.LstCpte->addItems({QStringLiteral("Factura A /    FA"), QStringLiteral("Nota de Crédito A /    NC"),
                       QStringLiteral("Recibo /    RC")});
  f.LstCpte->item(0)->setSelected(true);
  f.LstCpte->item(2)->setSelected(true);
  f.chkcaja->click();
  EXPECT_FALSE(f.CmbUsuarios->isHidden());
  // Closing runs the unload, which writes the settings and releases the connection, so Reconnect
  // must run before Cfg can read them.
  f.close();
  EXPECT_FALSE(f.RegistroActivo);
  Reconnect();
  EXPECT_EQ(shell::Cfg(QStringLiteral("RegistroCajaEntregaCptes")), QStringLiteral("SI"));
  // Stored trimmed.
  EXPECT_EQ(shell::Cfg(QStringLiteral("ZDLV_TC")), QStringLiteral("('FA','RC')"));

  // Nothing selected and the box clear: "NO" and empty text.
  FrmCEC &again = loaded();
  EXPECT_TRUE(again.chkcaja->isChecked());
  again.chkcaja->click();
  again.LstCpte->clearSelection();
  again.close();
  Reconnect();
  EXPECT_EQ(shell::Cfg(QStringLiteral("RegistroCajaEntregaCptes")), QStringLiteral("NO"));
  EXPECT_EQ(shell::Cfg(QStringLiteral("ZDLV_TC")), QString());
}

// Another workstation holds the write lock: the close still ends within seconds, leaves the
// stored settings as they were, asks nothing and logs the writes it could not do.
TEST_F(FrmCecTest, CloseUnderAnotherWorkstationsWriteLockEndsSoonAndLogs) {
  FrmCEC &f = loaded();
  // A wait as long as this 120-second timeout would break the 30-second bound checked below.
  db::SharedConnection().gCnn()->SetCommandTimeout(120);
  f.chkcaja->click();
  ado::Connection other;
  other.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;"));
  // The open transaction on the other connection holds the write lock while the form closes.
  other.BeginTrans();
  QElapsedTimer elapsed;
  elapsed.start();
  f.close();
  EXPECT_LT(elapsed.elapsed(), 30000);
  other.RollbackTrans();
  other.Close();
  Reconnect();
  // The click checked the box, but the write could not be done, so the demo's "NO" stays.
  EXPECT_EQ(shell::Cfg(QStringLiteral("RegistroCajaEntregaCptes")), QStringLiteral("NO"));
  QFile log(dir.file(QStringLiteral("QVERR.LOG")));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  const QString logged = QString::fromUtf8(log.readAll());
  EXPECT_TRUE(logged.contains(QStringLiteral("Form_Unload"))) << logged.toStdString();
  EXPECT_TRUE(logged.contains(QStringLiteral("RegistroCajaEntregaCptes"))) << logged.toStdString();
  EXPECT_TRUE(logged.contains(QStringLiteral("ZDLV_TC"))) << logged.toStdString();
}

TEST_F(FrmCecTest, RegisterSettingIsReadIgnoringLetterCase) {
  // The form must be closed first so the UPDATE below runs on a fresh connection, not one held by
  // the window.
  loaded().close();
  Reconnect();
  Execute(
      QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'si' WHERE Clave = 'REGISTROCAJAENTREGACPTES'"));
  FrmCEC &f = loaded();
  EXPECT_TRUE(f.chkcaja->isChecked());
  EXPECT_FALSE(f.CmbUsuarios->isHidden());
  f.close();
  Reconnect();
  Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'REGISTROCAJAENTREGACPTES'"));
  // loaded() leaves the window in form, so form-> below reaches the same instance.
  EXPECT_FALSE(loaded().chkcaja->isChecked());
  EXPECT_TRUE(form->CmbUsuarios->isHidden());
}

TEST_F(FrmCecTest, ClosingTheWindowStampsThisRunsAccessRowAndReleasesTheConnection) {
  loaded();
  // The id of this run's access row must be positive, so a row exists to check.
  const qint32 id = shell::gIdAcceso();
  ASSERT_GT(id, 0);
  const QString sql = QStringLiteral("SELECT EGRESO FROM Control_Acceso WHERE Id = %1").arg(id);
  // While the window is open, EGRESO reads as a single empty text.
  EXPECT_EQ(Query(sql), (QList<QStringList>{{QString()}}));
  form->close();
  // Closing clears the shared connection's open flag; the stamped row can be read only after
  // Reconnect.
  EXPECT_FALSE(db::SharedConnection().gOpenFlag);
  Reconnect();
  const QList<QStringList> rows = Query(sql);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_FALSE(rows.first().first().isEmpty());
}

TEST_F(FrmCecTest, MissingDocumentViewLeavesTheScreenUsable) {
  loaded().close();
  Reconnect();
  Execute(QStringLiteral("DROP VIEW V_MV_CPTE"));
  // The load must show this error once, answered with Abort, and still set up the columns and the
  // operational date.
  dialogs.expect(QStringLiteral("no such table: V_MV_CPTE"), ui::vbAbort);
  FrmCEC &f = loaded();
  EXPECT_EQ(f.ListView1->ColumnHeaderCount(), delivery::kDocumentColumnCount);
  EXPECT_FALSE(f.Campo(QStringLiteral("FHOPERATIVA"))->text().isEmpty());

  // Cargar Comprobantes hits the same missing view. After Abort, the list is empty and the count
  // caption reads "0".
  dialogs.expect(QStringLiteral("no such table"), ui::vbAbort);
  f.CmdGenerar->click();
  EXPECT_EQ(f.ListView1->Count(), 0);
  EXPECT_EQ(f.LblCpte->text(), QStringLiteral("0"));
  // No expected dialog is left, so both scripted dialogs were actually shown.
  EXPECT_EQ(dialogs.pending(), 0);
}

// ---- Lists and totals.

const QString kDesde = QStringLiteral("01/12/2025");  // the demo's documents span the 90 days to 15/03/2026

TEST_F(FrmCecTest, MissingTypeViewLeavesTheTypeListEmptyAndTheScreenUsable) {
  loaded().close();
  Reconnect();
  Execute(QStringLiteral("DROP VIEW Vt_TA_CPTE"));
  dialogs.expect(QStringLiteral("no such table: Vt_TA_CPTE"), ui::vbAbort);
  FrmCEC &f = loaded();
  EXPECT_EQ(dialogs.pending(), 0);
  EXPECT_EQ(f.LstCpte->count(), 0);
  // No type chosen: the list holds the pending documents of every type.
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
  f.CmdGenerar->click();
  const QList<QStringList> pending = Query(QStringLiteral(
      "SELECT TC, IdComprobante FROM MV_CPTE WHERE Fecha >= '2025-12-01' AND FechaEntCpte IS NULL"));
  ASSERT_FALSE(pending.isEmpty());
  EXPECT_EQ(f.ListView1->Count(), pending.size());
  // Only the load's dialog was shown; the load that followed raised none.
  EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(FrmCecTest, PendingListHoldsThePendingDocumentsWithTheirPackages) {
  FrmCEC &f = loaded();
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
  f.CmdGenerar->click();
  EXPECT_TRUE(dialogs.shown().isEmpty());

  // For each pending document, the third column sums its lines' Cantidad (0 when it has none), and
  // the fourth is the document's own BL.
  const QList<QStringList> expected =
      Query(QStringLiteral("SELECT TC, IdComprobante, (SELECT coalesce(sum(Cantidad), 0) FROM MV_CPTEINSUMOS "
                           "l WHERE l.TC = c.TC AND "
                           "l.IdComprobante = c.IdComprobante), BL FROM MV_CPTE c WHERE Fecha >= "
                           "'2025-12-01' AND FechaEntCpte IS NULL"));
  // More than five rows are required so the sort check below compares real neighbours.
  ASSERT_GT(expected.size(), 5);
  EXPECT_EQ(ListedDocuments(f.ListView1), Documents(expected));
  EXPECT_EQ(f.ListView1->Count(), expected.size());
  EXPECT_TRUE(f.ListView1->Checkboxes());
  EXPECT_EQ(f.ListView1->items()->checkedCount(), 0);
  EXPECT_EQ(f.LblCpte->text(), QString::number(expected.size()));

  QHash<Pair, QString> packages;
  double bl = 0;
  for (const QStringList &r : expected) {
    // The expected cell is the rounded sum of the lines, and the caption total adds BL.
    packages.insert({r[0], r[1]}, QString::number(qRound(r[2].toDouble())));
    bl += r[3].toDouble();
  }
  for (int i = 0; i < f.ListView1->Count(); ++i) {
    const QString cell = f.ListView1->SubItems(i, Col(DocumentColumn::Cantidad));
    // Every package cell is right-justified to 12 characters.
    EXPECT_EQ(cell.size(), 12);
    EXPECT_EQ(cell.trimmed(), packages.value({f.ListView1->SubItems(i, Col(DocumentColumn::TC)),
                                              f.ListView1->SubItems(i, Col(DocumentColumn::IdComprobante))}));
  }
  // The demo names a package unit, so the total is the documents' own packages.
  EXPECT_EQ(f.LblBultos->text(), QString::number(bl));
  // Sorted by seller, then date, type and number.
  for (int i = 1; i < f.ListView1->Count(); ++i)
    EXPECT_LE(f.ListView1->SubItems(i - 1, Col(DocumentColumn::Vendedor)),
              f.ListView1->SubItems(i, Col(DocumentColumn::Vendedor)));
}

TEST_F(FrmCecTest, RegisterFilterListsExactlyThatRegistersDocuments) {
  FrmCEC &f = loaded();
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
  f.chkcaja->click();
  // The combo the load filled: the administrator sees every register.
  const int mostrador = f.CmbUsuarios->findText(QStringLiteral("2   MOSTRADOR"));
  ASSERT_GE(mostrador, 0);
  f.CmbUsuarios->setCurrentIndex(mostrador);
  f.CmdGenerar->click();
  // The chosen register is kept in the global as "   2", the number right-justified to four
  // characters.
  EXPECT_EQ(shell::G().gCaja, QStringLiteral("   2"));

  // A document belongs to register 2 when an entry with the same tc, whose sucursal, numero and
  // letra joined give IdComprobante, has idcajas = 2.
  const QList<QStringList> expected = Query(
      QStringLiteral("SELECT c.TC, c.IdComprobante FROM MV_CPTE c JOIN mv_asientos b ON b.tc = c.TC AND "
                     "b.sucursal || b.numero || b.letra = c.IdComprobante WHERE b.idcajas = 2 AND c.Fecha >= "
                     "'2025-12-01' AND "
                     "c.FechaEntCpte IS NULL"));
  const QList<QStringList> allPending = Query(QStringLiteral(
      "SELECT TC, IdComprobante FROM MV_CPTE WHERE Fecha >= '2025-12-01' AND FechaEntCpte IS NULL"));
  ASSERT_FALSE(expected.isEmpty());
  // The register's documents must be fewer than all pending ones, so the check proves the filter
  // narrows the list.
  ASSERT_LT(expected.size(), allPending.size());
  EXPECT_EQ(ListedDocuments(f.ListView1), Documents(expected));

  // With the box clear the register takes no part.
  f.chkcaja->click();
  f.CmdGenerar->click();
  // Clearing the box also clears the global register.
  EXPECT_EQ(shell::G().gCaja, QString());
  EXPECT_EQ(ListedDocuments(f.ListView1), Documents(allPending));
}

TEST_F(FrmCecTest, DeliveredListComesTickedWithoutCheckBoxes) {
  FrmCEC &f = loaded();
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
  f.CmdGenerar->click();
  // The pending list has check boxes after its own load; the delivered load below takes them away
  // from both lists.
  ASSERT_TRUE(f.ListView1->Checkboxes());
  f.SSTab1->setCurrentIndex(FrmCEC::TabEntregados);
  f.CmdGenerar->click();

  const QList<QStringList> delivered = Query(QStringLiteral(
      "SELECT TC, IdComprobante FROM MV_CPTE WHERE Fecha >= '2025-12-01' AND FechaEntCpte IS NOT NULL"));
  ASSERT_FALSE(delivered.isEmpty());
  EXPECT_EQ(ListedDocuments(f.ListView2), Documents(delivered));
  // Every delivered row comes ticked.
  EXPECT_EQ(f.ListView2->items()->checkedCount(), f.ListView2->Count());
  EXPECT_FALSE(f.ListView2->Checkboxes());
  EXPECT_FALSE(f.ListView1->Checkboxes());
  for (int i = 0; i < f.ListView2->Count(); ++i)
    EXPECT_FALSE(f.ListView2->SubItems(i, Col(DocumentColumn::FechaEntrega)).isEmpty());
}

// Each row's packages, loaded with the list in one statement, against the per-document routine.
void ExpectPackagesOfTheRoutine(FrmCEC &f, ui::ListView *lv, const char *what) {
  SCOPED_TRACE(what);
  ASSERT_GT(lv->Count(), 0);
  for (int i = 0; i < lv->Count(); ++i) {
    const QString tc = lv->SubItems(i, Col(DocumentColumn::TC));
    const QString id = lv->SubItems(i, Col(DocumentColumn::IdComprobante));
    // Each cell must equal TotalBultos for its document, right-justified to 12, so loading with
    // the list and the per-document routine agree.
    EXPECT_EQ(lv->SubItems(i, Col(DocumentColumn::Cantidad)),
              QString::number(f.TotalBultos(tc, id)).rightJustified(12, QLatin1Char(' ')))
        << qPrintable(tc + QLatin1Char(' ') + id);
  }
}

TEST_F(FrmCecTest, PackagesLoadedWithTheListMatchThePerDocumentRoutine) {
  FrmCEC &f = loaded();
  // Among the pending documents: one without lines, one whose lines sum to a half (rounds to even).
  const QList<QStringList> pending = Query(QStringLiteral(
      "SELECT TC, IdComprobante FROM MV_CPTE WHERE Fecha >= '2025-12-01' AND FechaEntCpte IS NULL "
      "ORDER BY TC, IdComprobante"));
  ASSERT_GE(pending.size(), 2);
  // Document 0 loses all its lines, so it must total 0.
  Execute(QStringLiteral("DELETE FROM MV_CPTEINSUMOS WHERE TC = '%1' AND IdComprobante = '%2'")
              .arg(pending[0][0], pending[0][1]));
  Execute(QStringLiteral("DELETE FROM MV_CPTEINSUMOS WHERE TC = '%1' AND IdComprobante = '%2'")
              .arg(pending[1][0], pending[1][1]));
  // Document 1 gets lines of 1.5 and 1, summing to 2.5, which the routine rounds to the even 2.
  Execute(QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IdComprobante, Renglon, IdArticulo, Cantidad) "
                         "VALUES ('%1', '%2', 1, 'A1', 1.5), ('%1', '%2', 2, 'A2', 1)")
              .arg(pending[1][0], pending[1][1]));
  // These checks pin the routine's own results before the list is compared with it.
  ASSERT_EQ(f.TotalBultos(pending[0][0], pending[0][1]), 0);
  ASSERT_EQ(f.TotalBultos(pending[1][0], pending[1][1]), 2);

  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
  f.CmdGenerar->click();
  ASSERT_EQ(f.ListView1->Count(), pending.size());
  ExpectPackagesOfTheRoutine(f, f.ListView1, "unit named");
  const QString unitNamed = f.LblBultos->text();

  // The unit setting changes only the caption's total: empty counts the lines' packages, missing
  // reads as a blank and keeps the documents' own.
  Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '' WHERE Clave = 'UNIDADDEMEDIDA_BL'"));
  f.CmdGenerar->click();
  ExpectPackagesOfTheRoutine(f, f.ListView1, "unit empty");
  int sum = 0;
  // With the unit empty, the caption must equal the sum of the lines' packages over all pending
  // documents.
  for (const QStringList &d : pending) sum += f.TotalBultos(d[0], d[1]);
  EXPECT_EQ(f.LblBultos->text(), QString::number(sum));
  Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'UNIDADDEMEDIDA_BL'"));
  f.CmdGenerar->click();
  ExpectPackagesOfTheRoutine(f, f.ListView1, "unit missing");
  // With the key missing, the total matches the one with a named unit, which is the documents' BL.
  EXPECT_EQ(f.LblBultos->text(), unitNamed);

  f.chkcaja->click();
  f.CmbUsuarios->setCurrentIndex(f.CmbUsuarios->findText(QStringLiteral("2   MOSTRADOR")));
  f.CmdGenerar->click();
  // The register filter must narrow the list; otherwise this case would repeat the unfiltered one.
  ASSERT_LT(f.ListView1->Count(), pending.size());
  ExpectPackagesOfTheRoutine(f, f.ListView1, "register filter");
  // The box is cleared again so the delivered tab loads without the register filter.
  f.chkcaja->click();

  f.SSTab1->setCurrentIndex(FrmCEC::TabEntregados);
  f.CmdGenerar->click();
  ExpectPackagesOfTheRoutine(f, f.ListView2, "delivered tab");
  // None of these loads raised a dialog.
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

class FrmCecSmallFixture : public FrmCecTest {
protected:
  // Loads the form on the demo, then replaces every document with two. FA has lines of 1.5 and 1,
  // giving 2.5 packages. NC has no lines. Their dates are 02/03 and 03/03/2026, and the list
  // starts on 01/03/2026. Lines and entries are deleted before the documents they refer to.
  FrmCEC &withTwoDocuments() {
    FrmCEC &f = loaded();
    Execute(QStringLiteral("DELETE FROM MV_CPTEINSUMOS"));
    Execute(QStringLiteral("DELETE FROM mv_asientos"));
    Execute(QStringLiteral("DELETE FROM MV_CPTE"));
    Execute(QStringLiteral(
        "INSERT INTO MV_CPTE (TC, IdComprobante, Sucursal, Numero, Letra, Fecha, Cuenta, Nombre, Domicilio, "
        "Localidad, IdVendedor, Importe, Kg, BL, M3) VALUES "
        "('FA', '000100000001A', '0001', '00000001', 'A', '2026-03-02', '1001', 'ALFA SA', 'Calle 1', "
        "'Rosario', "
        "'   1', 1234.5, 12.25, 3, 0.125), "
        "('NC', '000100000002A', '0001', '00000002', 'A', '2026-03-03', '1002', 'BETA SRL', 'Calle 2', "
        "'Funes', "
        "'   2', 100, 0.5, 4, 0.1)"));
    Execute(
        QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IdComprobante, Renglon, IdArticulo, Cantidad) VALUES "
                       "('FA', '000100000001A', 1, 'A1', 1.5), ('FA', '000100000001A', 2, 'A2', 1)"));
    f.Campo(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("01/03/2026"));
    return f;
  }
};

TEST_F(FrmCecSmallFixture, RowsTotalsAndCaptions) {
  FrmCEC &f = withTwoDocuments();
  f.CmdGenerar->click();
  ASSERT_EQ(f.ListView1->Count(), 2);
  // Row 0 shows the amount 1234.5 as "1234.50" and the 2.5 packages as "2", each right-justified
  // to 12 characters, with the date as dd/MM/yyyy.
  EXPECT_EQ(f.ListView1->items()->rowTexts(0).mid(0, delivery::kDocumentColumnCount),
            (QStringList{"", "FA", "000100000001A", "02/03/2026", "1001", "ALFA SA", "     1234.50",
                         "           2", "Calle 1", "Rosario", "   1", ""}));
  // No lines: no packages. 2.5 packages round to the even 2.
  EXPECT_EQ(f.ListView1->SubItems(1, Col(DocumentColumn::Cantidad)), QStringLiteral("           0"));
  EXPECT_EQ(f.ListView1->SubItems(1, Col(DocumentColumn::Importe)), QStringLiteral("      100.00"));
  EXPECT_EQ(f.LblCpte->text(), QStringLiteral("2"));
  // Totals: kilos 12.25 + 0.5 = 12.75, packages from BL 3 + 4 = 7, cubic metres 0.125 + 0.1 =
  // 0.225, amount 1234.5 + 100 = 1334.50.
  EXPECT_EQ(f.LblKilos->text(), QStringLiteral("12.75"));
  EXPECT_EQ(f.LblBultos->text(), QStringLiteral("7"));
  EXPECT_EQ(f.LblM3->text(), QStringLiteral("0.225"));
  EXPECT_EQ(f.LblImporte->text(), QStringLiteral("1334.50"));
  // NC has no lines, so the routine gives 0.
  EXPECT_EQ(f.TotalBultos(QStringLiteral("NC"), QStringLiteral("000100000002A")), 0);

  // A package unit stored empty: the total counts the lines' packages instead.
  Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '' WHERE Clave = 'UNIDADDEMEDIDA_BL'"));
  f.CmdGenerar->click();
  // The lines' packages are FA's 2 plus NC's 0.
  EXPECT_EQ(f.LblBultos->text(), QStringLiteral("2"));
  // No such key at all reads as a blank, which is not empty: the documents' own packages again.
  Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'UNIDADDEMEDIDA_BL'"));
  f.CmdGenerar->click();
  EXPECT_EQ(f.LblBultos->text(), QStringLiteral("7"));

  // Regional decimal comma.
  maker::SetRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
  f.CmdGenerar->click();
  EXPECT_EQ(f.LblKilos->text(), QStringLiteral("12,75"));
  EXPECT_EQ(f.LblImporte->text(), QStringLiteral("1334,50"));
  // Amount cells in the list follow the regional decimal comma too.
  EXPECT_EQ(f.ListView1->SubItems(0, Col(DocumentColumn::Importe)), QStringLiteral("     1234,50"));
}

// Round figures whose shortest text would take the exponent form ("2e+05") read in full.
TEST_F(FrmCecSmallFixture, DocumentsDatedOnTheToDayAreListed) {
  FrmCEC &f = withTwoDocuments();  // FA on 02/03/2026, NC on 03/03/2026
  const struct {
    const char *hasta;
    QStringList tipos;
  } cases[] = {{"03/03/2026", {"FA", "NC"}}, {"02/03/2026", {"FA"}}, {"01/03/2026", {}}};
  // A document dated on the to-date is listed. 03/03 lists both documents, 02/03 lists FA only,
  // and 01/03 lists none.
  for (const auto &c : cases) {
    f.Campo(QStringLiteral("FECHA_HASTA"))->setText(QString::fromUtf8(c.hasta));
    f.CmdGenerar->click();
    QStringList tipos;
    for (int i = 0; i < f.ListView1->Count(); ++i) tipos << f.ListView1->SubItems(i, Col(DocumentColumn::TC));
    tipos.sort();
    EXPECT_EQ(tipos, c.tipos) << c.hasta;
  }
}

TEST_F(FrmCecSmallFixture, RoundHundredsOfThousandsReadInFull) {
  FrmCEC &f = withTwoDocuments();
  // Round figures of 200000 and 100000, with a line of 100000 packages, must be written out in
  // full in the cells and totals.
  Execute(QStringLiteral("UPDATE MV_CPTE SET Importe = 200000, Kg = 100000 WHERE TC = 'NC'"));
  Execute(
      QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IdComprobante, Renglon, IdArticulo, Cantidad) VALUES "
                     "('NC', '000100000002A', 1, 'A1', 100000)"));
  f.CmdGenerar->click();
  ASSERT_EQ(f.ListView1->Count(), 2);
  EXPECT_EQ(f.ListView1->SubItems(1, Col(DocumentColumn::Importe)), QStringLiteral("   200000.00"));
  EXPECT_EQ(f.ListView1->SubItems(1, Col(DocumentColumn::Cantidad)), QStringLiteral("      100000"));
  // The totals add FA's figures: 1234.5 + 200000 = 201234.50 and 12.25 + 100000 = 100012.25.
  EXPECT_EQ(f.LblImporte->text(), QStringLiteral("201234.50"));
  EXPECT_EQ(f.LblKilos->text(), QStringLiteral("100012.25"));
}

TEST_F(FrmCecSmallFixture, FailingRowAsksAndLeavingKeepsRowsAndCaptions) {
  FrmCEC &f = withTwoDocuments();
  // The second document's packages do not fit a whole number: the row fails.
  Execute(
      QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IdComprobante, Renglon, IdArticulo, Cantidad) VALUES "
                     "('NC', '000100000002A', 1, 'A9', 3000000000)"));
  // Retry runs the failing step again, which fails again, so a second dialog follows; Abort then
  // leaves the load.
  dialogs.expect(QStringLiteral("Rutina: Cargar Clientes"), ui::vbRetry);
  dialogs.expect(QStringLiteral("Rutina: Cargar Clientes"), ui::vbAbort);
  f.CmdGenerar->click();
  EXPECT_EQ(dialogs.pending(), 0);
  // FA was listed before NC failed, and it stays listed.
  ASSERT_EQ(f.ListView1->Count(), 1);
  EXPECT_EQ(f.ListView1->SubItems(0, Col(DocumentColumn::TC)), QStringLiteral("FA"));
  // Leaving skips the totals: the captions stay as Inicializa left them.
  for (QLabel *l : {f.LblCpte, f.LblKilos, f.LblBultos, f.LblM3, f.LblImporte})
    EXPECT_EQ(l->text(), QString()) << l->objectName().toStdString();
  // The hourglass does not outlive the load, whichever way it ended.
  EXPECT_EQ(maker::MousePointer(), 0);
}

// Text writes "done de total" when the total is known, and only the done count for a total of -1.
TEST_F(FrmCecSmallFixture, LoadingReportsProgressUnderTheHourglassAndClearsTheStatusBar) {
  FrmCEC &f = withTwoDocuments();
  EXPECT_EQ(delivery::StatusBarProgress::Text(1200, 66000, QStringLiteral("Cargando comprobantes")),
            QStringLiteral("Cargando comprobantes... 1200 de 66000"));
  EXPECT_EQ(delivery::StatusBarProgress::Text(1200, -1, QStringLiteral("Cargando comprobantes")),
            QStringLiteral("Cargando comprobantes... 1200"));
  // This first load runs before the recorder exists, so it adds no reports.
  f.CmdGenerar->click();
  EXPECT_EQ(maker::MousePointer(), 0);
  QList<QPair<long, long>> reports;
  QList<int> pointers;
  {
    // Registered after the window's status bar: this one is told, for as long as it lives.
    const db::ProgressRegistration recorder([&](long done, long total, const QString &) {
      reports.append({done, total});
      pointers.append(maker::MousePointer());
      return true;
    });
    // The recorder returns true, and only this load's reports are collected, along with the
    // pointer at each report.
    f.CmdGenerar->click();
  }
  // The embedded engine hands the rows over as it reads them: the total is not known until the end,
  // when the status bar is let go.
  ASSERT_EQ(reports.size(), 2);
  EXPECT_EQ(reports[0], (QPair<long, long>{1, -1}));
  EXPECT_EQ(reports[1], (QPair<long, long>{0, 0}));
  // The pointer is 11 during the report, while it is 0 before and after the load.
  EXPECT_EQ(pointers[0], 11);
  EXPECT_EQ(maker::MousePointer(), 0);
  EXPECT_TRUE(f.sbStatusBar->currentMessage().isEmpty());
}

TEST_F(FrmCecSmallFixture, IgnoringAFailingStatementGoesOnWithTheRestOfItsRow) {
  FrmCEC &f = withTwoDocuments();
  Execute(
      QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IdComprobante, Renglon, IdArticulo, Cantidad) VALUES "
                     "('NC', '000100000002A', 1, 'A9', 3000000000)"));
  // One Ignore answers the only dialog; the load goes on with the rest of NC's row.
  dialogs.expect(QStringLiteral("Rutina: Cargar Clientes"), ui::vbIgnore);
  f.CmdGenerar->click();
  EXPECT_EQ(dialogs.pending(), 0);
  // Only the packages were lost: the document is listed and counted in every total.
  ASSERT_EQ(f.ListView1->Count(), 2);
  // NC's package cell falls back to "0" while every other cell is filled in.
  EXPECT_EQ(f.ListView1->items()->rowTexts(1).mid(0, delivery::kDocumentColumnCount),
            (QStringList{"", "NC", "000100000002A", "03/03/2026", "1002", "BETA SRL", "      100.00",
                         "           0", "Calle 2", "Funes", "   2", ""}));
  EXPECT_EQ(f.LblCpte->text(), QStringLiteral("2"));
  EXPECT_EQ(f.LblKilos->text(), QStringLiteral("12.75"));
  EXPECT_EQ(f.LblImporte->text(), QStringLiteral("1334.50"));
}

TEST_F(FrmCecSmallFixture, EmptyResultShowsZeros) {
  FrmCEC &f = withTwoDocuments();
  f.CmdGenerar->click();
  ASSERT_EQ(f.ListView1->Count(), 2);
  // The second load starts after every document, so the list empties and the totals are rewritten
  // rather than kept.
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("01/01/2030"));
  f.CmdGenerar->click();
  EXPECT_EQ(f.ListView1->Count(), 0);
  for (QLabel *l : {f.LblCpte, f.LblKilos, f.LblBultos, f.LblM3}) EXPECT_EQ(l->text(), QStringLiteral("0"));
  // The amount keeps its two decimals even at zero.
  EXPECT_EQ(f.LblImporte->text(), QStringLiteral("0.00"));
}

TEST_F(FrmCecSmallFixture, EmptyDateFromBecomesTheFirstOfTheMonth) {
  FrmCEC &f = withTwoDocuments();
  f.Campo(QStringLiteral("FECHA_DESDE"))->clear();
  f.CmdGenerar->click();
  // A cleared from-date is filled in from today's date when the list is loaded.
  EXPECT_EQ(f.Campo(QStringLiteral("FECHA_DESDE"))->text(), delivery::DefaultDateFrom(QDate::currentDate()));
}

TEST_F(FrmCecTest, HeaderClickSortsAndFlipsTheOrder) {
  FrmCEC &f = loaded();
  ShowActive(f);
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
  f.CmdGenerar->click();
  ASSERT_GT(f.ListView1->Count(), 2);
  QHeaderView *header = f.ListView1->header();
  // Clicks the middle of the column's header section, in header viewport coordinates.
  auto clickColumn = [&](int column) {
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
  };
  clickColumn(Col(DocumentColumn::RazonSocial));
  EXPECT_TRUE(f.ListView1->Sorted());
  EXPECT_EQ(f.ListView1->SortKey(), Col(DocumentColumn::RazonSocial));
  // The first click on a column sorts it descending.
  EXPECT_EQ(f.ListView1->SortOrder(), ui::lvwDescending);
  const QString firstDescending = f.ListView1->SubItems(0, Col(DocumentColumn::RazonSocial));
  clickColumn(Col(DocumentColumn::RazonSocial));
  EXPECT_EQ(f.ListView1->SortOrder(), ui::lvwAscending);
  // Ascending reverses the rows, so the first descending name is now last.
  EXPECT_EQ(f.ListView1->SubItems(f.ListView1->Count() - 1, Col(DocumentColumn::RazonSocial)),
            firstDescending);
  // Another column flips the order again, whatever it was.
  clickColumn(Col(DocumentColumn::Fecha));
  EXPECT_EQ(f.ListView1->SortKey(), Col(DocumentColumn::Fecha));
  // The last order was ascending, so the new column flips to descending.
  EXPECT_EQ(f.ListView1->SortOrder(), ui::lvwDescending);
  // The date column sorts by date, and the header's arrow says which way the rows are.
  auto dates = [&] {
    QList<QDate> out;
    for (int i = 0; i < f.ListView1->Count(); ++i)
      out << QDate::fromString(f.ListView1->SubItems(i, Col(DocumentColumn::Fecha)),
                               QStringLiteral("dd/MM/yyyy"));
    return out;
  };
  QList<QDate> descending = dates();
  EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
  // The dates must differ, or the sort checks would prove nothing.
  EXPECT_NE(descending.first(), descending.last());
  EXPECT_EQ(header->sortIndicatorSection(), Col(DocumentColumn::Fecha));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  clickColumn(Col(DocumentColumn::Fecha));
  const QList<QDate> ascending = dates();
  EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
}

// ---- Keys and field events.

TEST_F(FrmCecTest, ShiftEnterCyclesTheTabsAndEnterIsSwallowed) {
  FrmCEC &f = loaded();
  ShowActive(f);
  QLineEdit *desde = f.txtFields[0];
  desde->setFocus();
  QSignalSpy returns(desde, &QLineEdit::returnPressed);
  QTest::keyClick(desde, Qt::Key_Return);
  EXPECT_EQ(f.SSTab1->currentIndex(), 0);
  // Enter must not reach the line edit's returnPressed signal.
  EXPECT_EQ(returns.count(), 0);
  // Enter in a field validates it and moves on to the next field.
  EXPECT_EQ(QApplication::focusWidget(), f.txtFields[1]);

  // Starting from tab 0, three Shift+Enter presses visit tabs 1 and 2, then return to 0. Cargar
  // Comprobantes is disabled only on the configuration tab.
  for (int expected : {1, 2, 0}) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(f.SSTab1->currentIndex(), expected);
    EXPECT_EQ(f.CmdGenerar->isEnabled(), expected != FrmCEC::TabConfiguracion);
  }
  // Also from a control that is not a filter field.
  f.CmdMarcar->setFocus();
  QTest::keyClick(f.CmdMarcar, Qt::Key_Return, Qt::ShiftModifier);
  // The cycle keeps its place, so from tab 0 this press goes to tab 1.
  EXPECT_EQ(f.SSTab1->currentIndex(), 1);
}

TEST_F(FrmCecTest, FocusColoursSelectsAndRemembersTheField) {
  FrmCEC &f = loaded();
  ShowActive(f);
  QLineEdit *cliente = f.txtFields[4];
  cliente->setText(QStringLiteral("ABC  "));
  cliente->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(cliente->property("foco").toBool());
  // The selection reads "ABC" even though the text has two trailing spaces.
  EXPECT_EQ(cliente->selectedText(), QStringLiteral("ABC"));
  EXPECT_EQ(f.CampoActual, 4);

  // Mouse focus on another field clears the first field's "foco" property and moves CampoActual.
  f.txtFields[6]->setFocus(Qt::MouseFocusReason);
  EXPECT_FALSE(cliente->property("foco").toBool());
  EXPECT_TRUE(f.txtFields[6]->property("foco").toBool());
  EXPECT_EQ(f.CampoActual, 6);
}

TEST_F(FrmCecTest, EveryWayOfMovingRunsTheFieldEventsOfBothFields) {
  FrmCEC &f = loaded();
  ShowActive(f);
  QLineEdit *desde = f.txtFields[0];
  desde->setFocus();
  ASSERT_EQ(f.CampoActual, 0);
  // The first move leaves field 0 holding a complete date.
  QTest::keyClicks(desde, QStringLiteral("01/03/2026"));

  struct Move {
    const char *how;
    std::function<void(QWidget *)> act;
    int to;
  };
  const Move moves[] = {
      {"Tab", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); }, 1},
      {"Tab", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); }, 4},
      {"Shift+Tab", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Backtab, Qt::ShiftModifier); }, 1},
      {"Enter", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Return); }, 4},
      {"Up", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Up); }, 1},
      {"click", [&f](QWidget *) { QTest::mouseClick(f.txtFields[6], Qt::LeftButton); }, 6},
      {"Tab", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Tab); }, 7},
  };
  int from = 0;
  for (const Move &m : moves) {
    SCOPED_TRACE(m.how);
    m.act(QApplication::focusWidget());
    ASSERT_EQ(QApplication::focusWidget(), f.txtFields[m.to]);
    EXPECT_EQ(f.CampoActual, m.to);
    EXPECT_TRUE(f.txtFields[m.to]->property("foco").toBool());
    // The field just left must lose its "foco" property at the same time.
    EXPECT_FALSE(f.txtFields[from]->property("foco").toBool());
    from = m.to;
  }
  // Typing after a Tab lands in the field that has the focus, coloured as such.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Z"));
  EXPECT_EQ(f.txtFields[7]->text(), QStringLiteral("Z"));
  // Of all the fields visited, only field 7 keeps the "foco" property.
  for (int i : {0, 1, 2, 4, 6}) EXPECT_FALSE(f.txtFields[i]->property("foco").toBool()) << i;
}

TEST_F(FrmCecTest, DateFieldsTakeOnlyDigitsAndSlashes) {
  FrmCEC &f = loaded();
  ShowActive(f);
  QLineEdit *hasta = f.txtFields[1];
  hasta->setFocus();
  // The date field drops the letters and the dot: "1a/2b.3" becomes "1/23".
  QTest::keyClicks(hasta, QStringLiteral("1a/2b.3"));
  EXPECT_EQ(hasta->text(), QStringLiteral("1/23"));
  QLineEdit *zona = f.txtFields[6];
  zona->setFocus();
  QTest::keyClicks(zona, QStringLiteral("N1a/"));
  // The zone field has no tag and takes any character; Escape leaves its text as it is.
  EXPECT_EQ(zona->text(), QStringLiteral("N1a/"));
  QTest::keyClick(zona, Qt::Key_Escape);
  EXPECT_EQ(zona->text(), QStringLiteral("N1a/"));
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

}  // namespace

namespace {

// Counts how often the document query closes the progress banner.
class ClosingBanner : public db::BannerPort {
public:
  int closed = 0;
  // Any call that opens a banner fails the test, since this query must only close one.
  void CartelInicio(const QString &, qint16) override { ADD_FAILURE() << "the query opened a banner"; }
  void CartelMostrar(bool &Cancelado, const std::optional<QVariant> &, const std::optional<QVariant> &,
                     const std::optional<QVariant> &) override {
    // Setting Cancelado to false keeps the query running.
    Cancelado = false;
  }
  void CartelCerrar() override { ++closed; }
};

TEST_F(FrmCecSmallFixture, TheQueryClosesTheBannerAtItsEndAndBeforeEachErrorDialog) {
  FrmCEC &f = withTwoDocuments();
  ClosingBanner banner;
  // SetBanner(nullptr) below must run before this local banner is destroyed at the end of the
  // test.
  db::SetBanner(&banner);
  f.CmdGenerar->click();
  // A load that ends normally closes the banner once.
  EXPECT_EQ(banner.closed, 1);
  EXPECT_EQ(f.ListView1->Count(), 2);

  banner.closed = 0;
  Execute(
      QStringLiteral("INSERT INTO MV_CPTEINSUMOS (TC, IdComprobante, Renglon, IdArticulo, Cantidad) VALUES "
                     "('NC', '000100000002A', 1, 'A9', 3000000000)"));
  dialogs.expect(QStringLiteral("Rutina: Cargar Clientes"), ui::vbRetry);
  dialogs.expect(QStringLiteral("Rutina: Cargar Clientes"), ui::vbAbort);
  f.CmdGenerar->click();
  db::SetBanner(nullptr);
  EXPECT_EQ(banner.closed, 2);  // once per error dialog; leaving skips the closing step
}

}  // namespace
