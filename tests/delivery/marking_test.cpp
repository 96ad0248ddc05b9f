// Delivery marking on the demo database: the save per tab and what it leaves in the database, the
// untick-all question, documents another workstation got to first, failures and their answers, the
// ticked rows' figures and the toolbar's commands.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "connection.h"
#include "delivery_save.h"
#include "document_columns.h"
#include "formatting.h"
#include "frm_cec_fixture.h"
#include "list_view.h"
#include "lost_file_wait.h"
#include "marked_totals.h"
#include "query_documents.h"
#include "recordset.h"
#include "toolbar.h"
#include "transaction_scope.h"
#include "vb_keys.h"

namespace {

using delivery::Col;
using delivery::DocumentColumn;
using Doc = QPair<QString, QString>;

const QString kDesde = QStringLiteral("01/12/2025");
const QString kPregunta =
    QStringLiteral("Esta seguro que desea quitarle la fecha de Entrega de los comprobantes seleccionados?");

class MarkingTest : public FrmCecTest {
protected:
  // The window loaded with the pending (or delivered) documents listed.
  FrmCEC &listed(int tab = FrmCEC::TabPendientes) {
    FrmCEC &f = form ? *form : loaded();
    f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
    f.SSTab1->setCurrentIndex(tab);
    f.CmdGenerar->click();
    return f;
  }
  static Doc At(const ui::ListView *lv, int row) {
    return {lv->SubItems(row, Col(DocumentColumn::TC)),
            lv->SubItems(row, Col(DocumentColumn::IdComprobante))};
  }
  // Ticks rows as the operator does, through the view's model.
  static void Tick(ui::ListView *lv, int row, bool on = true) {
    ui::ListModel *m = lv->items();
    m->setData(m->index(row, 0), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
  }
  // FechaEntCpte and fechaentrega of a document, as texts; empty pair when it does not exist.
  static QStringList Stamps(const Doc &d) {
    const QList<QStringList> rows =
        Query(QStringLiteral(
                  "SELECT FechaEntCpte, fechaentrega FROM MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'")
                  .arg(d.first, d.second));
    return rows.value(0);
  }
  static QString Today() { return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")); }
  static int Count(const QString &where) {
    return Query(QStringLiteral("SELECT COUNT(*) FROM MV_CPTE WHERE ") + where).value(0).value(0).toInt();
  }
};

TEST_F(MarkingTest, SavingThePendingListStampsAndDatesTheTickedDocumentsOnly) {
  FrmCEC &f = listed();
  ASSERT_GT(f.ListView1->Count(), 5);
  const int pendientes = Count(QStringLiteral("FechaEntCpte IS NULL"));
  const QList<Doc> ticked = {At(f.ListView1, 0), At(f.ListView1, 2), At(f.ListView1, 4)};
  const Doc untouched = At(f.ListView1, 1);
  for (int row : {0, 2, 4}) Tick(f.ListView1, row);
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);

  f.Ribbex1_Comando(QStringLiteral("grabar"));  // any letter case

  EXPECT_FALSE(f.HuboError);
  for (const Doc &d : ticked) {
    const QStringList s = Stamps(d);
    const QDateTime stamp = QDateTime::fromString(s.value(0), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    EXPECT_TRUE(stamp.isValid() && stamp >= before) << s.value(0).toStdString();
    EXPECT_EQ(s.value(1), Today());
  }
  EXPECT_EQ(Stamps(untouched), (QStringList{QString(), QString()}));
  EXPECT_EQ(Count(QStringLiteral("FechaEntCpte IS NULL")), pendientes - 3);
  // The follow-up re-initialised the screen.
  EXPECT_EQ(f.ListView1->Count(), 0);
  EXPECT_EQ(f.SSTab1->currentIndex(), FrmCEC::TabPendientes);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MarkingTest, NoTickedRowWritesNothingAndReinitialises) {
  FrmCEC &f = listed();
  const QList<QStringList> before = Query(QStringLiteral("SELECT * FROM MV_CPTE"));
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(Query(QStringLiteral("SELECT * FROM MV_CPTE")), before);
  EXPECT_EQ(f.ListView1->Count(), 0);
}

TEST_F(MarkingTest, DeliveredTabUntickAllAskedThenSavingClearsStampsAndKeepsDates) {
  FrmCEC &f = listed(FrmCEC::TabEntregados);
  ASSERT_GT(f.ListView2->Count(), 0);
  QList<Doc> listados;
  for (int i = 0; i < f.ListView2->Count(); ++i) listados << At(f.ListView2, i);
  QList<QString> fechas;
  for (const Doc &d : listados) fechas << Stamps(d).value(1);

  // Saved without changes: every row is still ticked, no stamp is cleared.
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  for (const Doc &d : listados) EXPECT_FALSE(Stamps(d).value(0).isEmpty());

  listed(FrmCEC::TabEntregados);
  dialogs.expectExact(kPregunta, ui::vbNo)
      .title(QStringLiteral("Atención"))
      .style(ui::vbYesNo + ui::vbQuestion);
  f.CmdDesmarcar->click();
  EXPECT_EQ(f.ListView2->items()->checkedCount(), f.ListView2->Count());

  dialogs.expectExact(kPregunta, ui::vbYes);
  f.CmdDesmarcar->click();
  EXPECT_EQ(f.ListView2->items()->checkedCount(), 0);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(dialogs.pending(), 0);
  for (int i = 0; i < listados.size(); ++i) {
    EXPECT_EQ(Stamps(listados[i]).value(0), QString());
    EXPECT_EQ(Stamps(listados[i]).value(1), fechas[i]);  // the delivery date stays
  }
}

TEST_F(MarkingTest, UntickAllOnAnEmptyDeliveredListAsksNothing) {
  FrmCEC &f = loaded();
  f.SSTab1->setCurrentIndex(FrmCEC::TabEntregados);
  f.CmdDesmarcar->click();
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(MarkingTest, SavingFromTheDeliveredTabNeverDatesThePendingList) {
  FrmCEC &f = listed();
  const Doc pending = At(f.ListView1, 0);
  Tick(f.ListView1, 0);
  listed(FrmCEC::TabEntregados);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(Stamps(pending), (QStringList{QString(), QString()}));
}

TEST_F(MarkingTest, ADeletedDocumentIsNamedAndTheOthersAreSaved) {
  FrmCEC &f = listed();
  const Doc gone = At(f.ListView1, 0), kept = At(f.ListView1, 1);
  Tick(f.ListView1, 0);
  Tick(f.ListView1, 1);
  Execute(QStringLiteral("DELETE FROM MV_CPTEINSUMOS WHERE TC = '%1' AND IdComprobante = '%2'")
              .arg(gone.first, gone.second));
  Execute(QStringLiteral("DELETE FROM MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'")
              .arg(gone.first, gone.second));
  dialogs
      .expect(QStringLiteral("ya no existen y no se grabaron:\r\n  ") + gone.first + QStringLiteral(" ") +
              gone.second)
      .title(QStringLiteral("Atención"));
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_FALSE(f.HuboError);
  EXPECT_EQ(Stamps(kept).value(1), Today());
  EXPECT_TRUE(Stamps(gone).isEmpty());
}

// Both ways of writing a document (one statement guarded by its stamp on the embedded engine, the row
// read then written on a server) save, skip and miss the same documents, and un-mark alike.
TEST_F(MarkingTest, BothWaysOfWritingSaveSkipAndMissTheSameDocuments) {
  FrmCEC &f = listed();
  for (const bool serverStatements : {false, true}) {
    SCOPED_TRACE(serverStatements ? "server" : "guarded");
    const int first = serverStatements ? 3 : 0;
    const Doc saved = At(f.ListView1, first), other = At(f.ListView1, first + 1),
              gone = At(f.ListView1, first + 2);
    auto key = [](const Doc &d) { return delivery::DocumentKey{d.first, d.second}; };
    Execute(QStringLiteral("UPDATE MV_CPTE SET FechaEntCpte = '2026-03-14 09:30:00' WHERE TC = '%1' AND "
                           "IdComprobante = '%2'")
                .arg(other.first, other.second));
    const QStringList otherBefore = Stamps(other);
    for (const char *table : {"MV_CPTEINSUMOS", "MV_CPTE"})
      Execute(QStringLiteral("DELETE FROM %1 WHERE TC = '%2' AND IdComprobante = '%3'")
                  .arg(QLatin1String(table), gone.first, gone.second));
    delivery::SaveOptions options;
    options.serverStatements = serverStatements;

    const delivery::SaveOutcome marked =
        delivery::SaveDeliveries({key(saved), key(other), key(gone)}, delivery::SaveMode::Mark, options);
    EXPECT_TRUE(marked.committed);
    EXPECT_FALSE(marked.failed);
    EXPECT_EQ(marked.saved, QList<delivery::DocumentKey>{key(saved)});
    EXPECT_EQ(marked.skipped, QList<delivery::DocumentKey>{key(other)});
    EXPECT_EQ(marked.missing, QList<delivery::DocumentKey>{key(gone)});
    EXPECT_FALSE(Stamps(saved).value(0).isEmpty());
    EXPECT_EQ(Stamps(saved).value(1), Today());
    EXPECT_EQ(Stamps(other), otherBefore);

    const delivery::SaveOutcome unmarked =
        delivery::SaveDeliveries({key(saved), key(other), key(gone)}, delivery::SaveMode::Unmark, options);
    EXPECT_TRUE(unmarked.committed);
    EXPECT_EQ(unmarked.saved, (QList<delivery::DocumentKey>{key(saved), key(other)}));
    EXPECT_EQ(unmarked.missing, QList<delivery::DocumentKey>{key(gone)});
    EXPECT_EQ(Stamps(saved), (QStringList{QString(), Today()}));  // the date stays
    EXPECT_EQ(Stamps(other).value(0), QString());
  }
}

// A failing delivery date: the error dialog, the error flag, and per answer what stays written.
class FailingDateTest : public MarkingTest {
protected:
  FrmCEC &withThreeTickedAndTheMiddleOneRefused() {
    FrmCEC &f = listed();
    for (int row : {0, 1, 2}) {
      docs << At(f.ListView1, row);
      Tick(f.ListView1, row);
    }
    Execute(QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE OF fechaentrega ON MV_CPTE WHEN "
                           "NEW.IdComprobante = '%1' BEGIN SELECT RAISE(ABORT, 'documento bloqueado'); END")
                .arg(docs[1].second));
    return f;
  }
  QList<Doc> docs;
};

TEST_F(FailingDateTest, NextSkipsTheDocumentWholeAndKeepsTheList) {
  FrmCEC &f = withThreeTickedAndTheMiddleOneRefused();
  dialogs.expect(QStringLiteral("documento bloqueado"), ui::vbRetry);
  dialogs.expect(QStringLiteral("documento bloqueado"), ui::vbIgnore);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(dialogs.pending(), 0);
  EXPECT_TRUE(f.HuboError);
  EXPECT_EQ(Stamps(docs[0]).value(1), Today());
  EXPECT_EQ(Stamps(docs[1]), (QStringList{QString(), QString()}));  // neither stamp nor date
  EXPECT_EQ(Stamps(docs[2]).value(1), Today());
  EXPECT_FALSE(Stamps(docs[2]).value(0).isEmpty());
  // The flag skips the follow-up: the list stays as it was.
  EXPECT_EQ(f.ListView1->items()->checkedCount(), 3);
  // Field validation clears the flag.
  f.CampoValida(0, f.txtFields[0]);
  EXPECT_FALSE(f.HuboError);
}

TEST_F(FailingDateTest, LeaveKeepsTheDocumentsDoneSoFarAndARepeatedSaveDoublesNothing) {
  FrmCEC &f = withThreeTickedAndTheMiddleOneRefused();
  dialogs.expect(QStringLiteral("documento bloqueado"), ui::vbAbort);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  const QStringList first = Stamps(docs[0]);
  EXPECT_EQ(first.value(1), Today());
  EXPECT_EQ(Stamps(docs[1]), (QStringList{QString(), QString()}));
  EXPECT_EQ(Stamps(docs[2]), (QStringList{QString(), QString()}));

  // The obstacle gone, the same ticks saved again: the first document is not stamped twice.
  Execute(QStringLiteral("DROP TRIGGER rechazo"));
  dialogs.expect(QStringLiteral("ya fueron entregados desde otro puesto"));
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(Stamps(docs[0]), first);
  EXPECT_EQ(Stamps(docs[1]).value(1), Today());
  EXPECT_EQ(Stamps(docs[2]).value(1), Today());
}

// Two workstations on one database file: the window is one, a second connection is the other.
class TwoWorkstationsTest : public MarkingTest {
protected:
  void openOther() {
    other.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=ADMIN;Pwd=;"));
  }
  // What the other workstation's save does for one document, inside its transaction.
  void stampOnOther(const Doc &d, const QString &fecha) {
    ado::Recordset rs;
    rs.Open(QStringLiteral("select fechaentcpte from v_mv_cpte where tc = '%1' and idcomprobante = '%2'")
                .arg(d.first, d.second),
            other, 2, 3);
    rs.Fields().Item(0).SetValue(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
    rs.Update();
    other.Execute(
        QStringLiteral("update v_mv_cpte set fechaentrega = '%1' where tc = '%2' and idcomprobante = '%3'")
            .arg(fecha, d.first, d.second));
  }
  ado::Connection other;
};

TEST_F(TwoWorkstationsTest, TheSecondSaveLeavesTheFirstOnesDocumentsAsTheyWereAndSaysSo) {
  FrmCEC &f = listed();
  openOther();
  const QList<Doc> both = {At(f.ListView1, 0), At(f.ListView1, 1)};
  const Doc onlyHere = At(f.ListView1, 2);
  for (int row : {0, 1, 2}) Tick(f.ListView1, row);
  {
    // The other workstation saved the same two documents after this one loaded its list.
    ado::TransactionScope scope(other);
    for (const Doc &d : both) stampOnOther(d, QStringLiteral("14/03/2026"));
    scope.Commit();
  }
  dialogs
      .expect(QStringLiteral(
                  "Estos comprobantes ya fueron entregados desde otro puesto y no se modificaron:\r\n  ") +
              both[0].first + QStringLiteral(" ") + both[0].second)
      .title(QStringLiteral("Atención"))
      .style(ui::vbExclamation);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_FALSE(f.HuboError);
  for (const Doc &d : both) EXPECT_EQ(Stamps(d), (QStringList{"14/03/2026 09:30:00", "14/03/2026"}));
  EXPECT_EQ(Stamps(onlyHere).value(1), Today());
  EXPECT_EQ(f.ListView1->Count(), 0);  // saved: the screen starts over
}

TEST_F(TwoWorkstationsTest, ALockedDatabaseIsWaitedForWithTheSecondsShownThenSaidOnceAndNothingKept) {
  FrmCEC &f = listed();
  openOther();
  db::SharedConnection().gCnn()->SetCommandTimeout(2);
  const Doc d = At(f.ListView1, 0);
  Tick(f.ListView1, 0);
  QStringList shown;
  QObject::connect(f.sbStatusBar, &QStatusBar::messageChanged, [&](const QString &m) { shown << m; });
  auto scope = std::make_unique<ado::TransactionScope>(other);  // the other one is writing
  dialogs
      .expect(
          QStringLiteral("1222 - La base de datos está bloqueada por otra estación de trabajo: se esperó 2 "
                         "segundos"))
      .title(QStringLiteral("Base de datos bloqueada"))
      .style(ui::vbCritical);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(dialogs.pending(), 0);
  EXPECT_EQ(dialogs.shown().size(), 1);
  EXPECT_TRUE(f.HuboError);
  EXPECT_TRUE(shown.contains(
      QStringLiteral("Base de datos bloqueada por otra estación de trabajo, esperando (segundos)... 1 de 2")))
      << shown.join(QLatin1Char('|')).toStdString();
  // The wait is over: its text goes, and the status bar says that nothing was kept.
  EXPECT_EQ(f.sbStatusBar->currentMessage(),
            QStringLiteral("Grabación anulada: no se grabó ningún comprobante."));
  EXPECT_EQ(Stamps(d), (QStringList{QString(), QString()}));
  EXPECT_EQ(f.ListView1->items()->checkedCount(), 1);

  scope.reset();  // the other one is done
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(Stamps(d).value(1), Today());
}

// The database file cut short in place under the window: the save finds it lost, asks the
// lost-connection question once, and writes nothing to it.
TEST_F(MarkingTest, AFileCutShortUnderTheWindowAsksOnceAndIsNotWritten) {
  FrmCEC &f = listed();
  Tick(f.ListView1, 0);
  const QString path = dir.file(QStringLiteral("DEMO.db"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  const QByteArray whole = file.readAll();
  ASSERT_TRUE(file.resize(4096));
  WaitPastLostFileRecheck();
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbNo);
  EXPECT_THROW(f.Ribbex1_Comando(QStringLiteral("GRABAR")), ui::testing::ProgramEnded);
  EXPECT_EQ(dialogs.pending(), 0);
  EXPECT_EQ(dialogs.shown().size(), 1);
  EXPECT_EQ(QFileInfo(path).size(), 4096);
  // The program has ended; the file is put back whole so that the window closes without a word.
  ASSERT_TRUE(file.seek(0));
  ASSERT_EQ(file.write(whole), whole.size());
  file.close();
}

// ---- The ticked rows' figures.

TEST_F(MarkingTest, MarkedFiguresFollowTheTicks) {
  FrmCEC &f = listed();
  ASSERT_GT(f.ListView1->Count(), 2);
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("0"));
  EXPECT_EQ(f.LblMarcImporte->text(), QStringLiteral("0.00"));

  Tick(f.ListView1, 0);
  Tick(f.ListView1, 2);
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("2"));
  const runtime::Currency dos =
      *runtime::Currency::fromText(f.ListView1->SubItems(0, Col(DocumentColumn::Importe)).trimmed()) +
      *runtime::Currency::fromText(f.ListView1->SubItems(2, Col(DocumentColumn::Importe)).trimmed());
  EXPECT_EQ(f.LblMarcImporte->text(), shell::FmtMoneda(delivery::PlainNumber(dos.toDouble()), -1, false));
  Tick(f.ListView1, 0, false);
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("1"));
  // Unticking takes every figure of its row away: the same five as row 2 ticked alone.
  ASSERT_NE(delivery::RowFigures(*f.ListView1->items(), 0).kilos, runtime::Currency());
  const QList<QLabel *> marcados = {f.LblMarcCpte, f.LblMarcBultos, f.LblMarcKilos, f.LblMarcM3,
                                    f.LblMarcImporte};
  auto textos = [&] {
    QStringList t;
    for (const QLabel *l : marcados) t << l->text();
    return t;
  };
  const QStringList trasDesmarcar = textos();
  f.CmdDesmarcar->click();
  const QStringList ceros = textos();
  Tick(f.ListView1, 2);
  EXPECT_EQ(trasDesmarcar, textos());
  Tick(f.ListView1, 2, false);
  EXPECT_EQ(textos(), ceros);

  // Tick all: the same five figures as the list's own totals.
  f.CmdMarcar->click();
  for (auto [marked, total] : {std::pair{f.LblMarcCpte, f.LblCpte},
                               {f.LblMarcBultos, f.LblBultos},
                               {f.LblMarcKilos, f.LblKilos},
                               {f.LblMarcM3, f.LblM3},
                               {f.LblMarcImporte, f.LblImporte}})
    EXPECT_EQ(marked->text(), total->text()) << total->objectName().toStdString();
  f.CmdDesmarcar->click();
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("0"));
  EXPECT_EQ(f.LblMarcKilos->text(), QStringLiteral("0"));

  // The delivered list comes ticked: its figures are the list's.
  listed(FrmCEC::TabEntregados);
  EXPECT_EQ(f.LblMarcCpte->text(), f.LblCpte->text());
  EXPECT_EQ(f.LblMarcImporte->text(), f.LblImporte->text());
}

// ---- Toolbar commands.

TEST_F(MarkingTest, CommandsInAnyCaseAndTheOnesThatDoNothing) {
  FrmCEC &f = listed();
  ASSERT_GT(f.ListView1->Count(), 0);
  Tick(f.ListView1, 0);
  const QList<QStringList> before = Query(QStringLiteral("SELECT * FROM MV_CPTE"));
  for (const char *key : {"NUEVO", "borrar", "PLANILLA", "Consultar", "OTRA"}) {
    f.Ribbex1_Comando(QLatin1String(key));
    EXPECT_EQ(f.ListView1->items()->checkedCount(), 1) << key;
  }
  EXPECT_EQ(Query(QStringLiteral("SELECT * FROM MV_CPTE")), before);
  // PLANILLA opened the sheet over the view; it is a window of its own.
  QWidget *sheet = nullptr;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == QStringLiteral("Repartos")) sheet = w;
  ASSERT_NE(sheet, nullptr);
  sheet->close();

  // CANCELAR asks before dropping the tick, keeps the filter texts and empties the lists.
  dialogs.expect(QStringLiteral("Hay 1 comprobante marcado sin grabar"), ui::vbYes);
  f.Ribbex1_Comando(QStringLiteral("CaNcElAr"));
  EXPECT_EQ(f.Campo(QStringLiteral("FECHA_DESDE"))->text(), kDesde);
  EXPECT_EQ(f.ListView1->Count(), 0);
  EXPECT_EQ(Query(QStringLiteral("SELECT * FROM MV_CPTE")), before);
}

TEST_F(MarkingTest, ReportOnTheDeliveredTabWritesNothingAndElsewhereSavesFirst) {
  FrmCEC &f = listed();
  const Doc d = At(f.ListView1, 0);
  Tick(f.ListView1, 0);
  listed(FrmCEC::TabEntregados);
  f.ListView2->items()->setAllChecked(false);
  const QList<QStringList> before = Query(QStringLiteral("SELECT * FROM MV_CPTE"));
  f.Ribbex1_Comando(QStringLiteral("reporte"));
  EXPECT_EQ(Query(QStringLiteral("SELECT * FROM MV_CPTE")), before);

  // From the settings tab the pending ticks are saved, and the screen ends on the pending tab.
  f.SSTab1->setCurrentIndex(FrmCEC::TabConfiguracion);
  f.Ribbex1_Comando(QStringLiteral("REPORTE"));
  EXPECT_EQ(Stamps(d).value(1), Today());
  EXPECT_EQ(f.SSTab1->currentIndex(), FrmCEC::TabPendientes);
  EXPECT_EQ(f.ListView1->Count(), 0);
}

TEST_F(MarkingTest, ToolbarSwitchesFollowTheScreenAndKeysReachTheToolbar) {
  FrmCEC &f = loaded();
  maker::Ribbex *bar = f.Ribbex1;
  EXPECT_TRUE(bar->Switch(10));
  for (int n : {11, 12, 15, 16, 17}) EXPECT_FALSE(bar->Switch(n)) << n;
  EXPECT_FALSE(bar->Boton(QStringLiteral("GRABAR"))->isEnabled());
  listed();
  EXPECT_TRUE(bar->Switch(11));
  EXPECT_TRUE(bar->Switch(15));
  EXPECT_TRUE(bar->Boton(QStringLiteral("GRABAR"))->isEnabled());
  // Switch 14 follows the Tag of the field that gets the focus or a key.
  f.txtFields_KeyDown(2, ui::vbKeyA, 0);  // VENDEDOR_DESDE: a lookup source
  EXPECT_TRUE(bar->Switch(14));
  f.txtFields_KeyDown(6, ui::vbKeyA, 0);  // ZONA_DESDE: none
  EXPECT_FALSE(bar->Switch(14));

  // F3 reaches the toolbar through the window's key-down: the save runs.
  Tick(f.ListView1, 0);
  const Doc d = At(f.ListView1, 0);
  f.Form_KeyDown(maker::Ribbex::FunctionKey(QStringLiteral("GRABAR")), 0);
  EXPECT_EQ(Stamps(d).value(1), Today());
  // The save re-initialised: GRABAR is off again and its key does nothing.
  EXPECT_FALSE(bar->Switch(11));
}

TEST_F(MarkingTest, CloseCommandUnloadsTheWindow) {
  FrmCEC &f = loaded();
  f.show();
  f.Ribbex1_Comando(QStringLiteral("Cerrar"));
  EXPECT_FALSE(f.isVisible());
  EXPECT_FALSE(f.RegistroActivo);
}

}  // namespace
