// Scan to tick: the matching rule over a small list, and the scan box on the demo database (the row
// ticked, shown and selected, the "Marcados" figures, messages in the status bar and never a dialog).
#include "scan_to_tick.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>

#include "document_columns.h"
#include "formatting.h"
#include "frm_cec_fixture.h"
#include "list_model.h"
#include "list_view.h"
#include "marked_totals.h"

namespace {

using delivery::Col;
using delivery::DocumentColumn;
using delivery::ScanIndex;

// A list with the document columns; the TC and number cells as a load leaves them.
void AddDocument(ui::ListModel &model, const QString &tc, const QString &id) {
  QStringList cells(delivery::kDocumentColumnCount);
  cells[Col(DocumentColumn::TC)] = tc;
  cells[Col(DocumentColumn::IdComprobante)] = id;
  model.addRow(cells);
}

TEST(ScanIndexTest, MatchingRules) {
  ui::ListModel model;
  for (int c = 0; c < delivery::kDocumentColumnCount; ++c) model.addColumn(QString());
  AddDocument(model, QStringLiteral("FA"), QStringLiteral("000200000482A"));   // 0
  AddDocument(model, QStringLiteral("NC"), QStringLiteral("000200000482A"));   // 1: same number
  AddDocument(model, QStringLiteral("FA "), QStringLiteral("000100000007B"));  // 2
  AddDocument(model, QStringLiteral("nd"), QStringLiteral("0001 0000 0099"));  // 3: blanks as listed
  ScanIndex index(&model);

  const struct {
    const char *scanned;
    int row;
  } cases[] = {
      {"FA000200000482A", 0},
      {"NC000200000482A", 1},
      {"000200000482A", ScanIndex::kAmbiguous},  // the number alone names two documents
      {"000100000007B", 2},                      // the number alone, unique
      {"FA000100000007B", 2},                    // the listed TC's trailing blank does not count
      {"  fa 0002 0000 0482a\t", 0},             // blanks and letter case ignored
      {"ND000100000099", 3},
      {"000100000099", 3},
      {"FA000100000099", ScanIndex::kNotFound},  // a number under another type
      {"FA0002", ScanIndex::kNotFound},          // a prefix is not a key
      {"X", ScanIndex::kNotFound},
      {"   ", ScanIndex::kNotFound},
  };
  for (const auto &c : cases) EXPECT_EQ(index.find(QString::fromUtf8(c.scanned)), c.row) << c.scanned;
}

TEST(ScanIndexTest, FollowsTheRowsAfterASortAndAReload) {
  ui::ListModel model;
  for (int c = 0; c < delivery::kDocumentColumnCount; ++c) model.addColumn(QString());
  AddDocument(model, QStringLiteral("FA"), QStringLiteral("0003"));
  AddDocument(model, QStringLiteral("FA"), QStringLiteral("0001"));
  ScanIndex index(&model);
  QObject::connect(&model, &QAbstractItemModel::layoutChanged, [&] { index.invalidate(); });
  QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { index.invalidate(); });
  QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] { index.invalidate(); });
  ASSERT_EQ(index.find(QStringLiteral("FA0001")), 1);

  model.sort(Col(DocumentColumn::IdComprobante), Qt::AscendingOrder);
  EXPECT_EQ(index.find(QStringLiteral("FA0001")), 0);
  EXPECT_EQ(index.find(QStringLiteral("FA0003")), 1);

  model.clear();
  EXPECT_EQ(index.find(QStringLiteral("FA0001")), ScanIndex::kNotFound);
  AddDocument(model, QStringLiteral("NC"), QStringLiteral("0001"));
  EXPECT_EQ(index.find(QStringLiteral("0001")), 0);
}

// ---- The box on the window.

class ScanBoxTest : public FrmCecTest {
protected:
  FrmCEC &listed(int tab = FrmCEC::TabPendientes) {
    FrmCEC &f = loaded();
    f.Campo(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("01/12/2025"));
    f.SSTab1->setCurrentIndex(tab);
    f.CmdGenerar->click();
    return f;
  }
  // Types into the box as a barcode reader does: the characters, then Enter.
  static void Scan(FrmCEC &f, const QString &text) {
    QTest::keyClicks(f.TxtEscanear, text);
    QTest::keyClick(f.TxtEscanear, Qt::Key_Return);
  }
  static QString Key(const ui::ListView *lv, int row) {
    return lv->SubItems(row, Col(DocumentColumn::TC)).trimmed() +
           lv->SubItems(row, Col(DocumentColumn::IdComprobante)).trimmed();
  }
  static QString Importe(const FrmCEC &f, std::initializer_list<int> rows) {
    runtime::Currency sum;
    for (int row : rows) sum += delivery::RowFigures(*f.ListView1->items(), row).importe;
    return shell::FmtMoneda(delivery::PlainNumber(sum.toDouble()), -1, false);
  }
};

TEST_F(ScanBoxTest, ScanTicksShowsAndSelectsTheRowAndMovesTheMarkedFigures) {
  FrmCEC &f = listed();
  f.show();
  const int n = f.ListView1->Count();
  ASSERT_GT(n, 10);
  EXPECT_TRUE(f.TxtEscanear->toolTip().contains(QStringLiteral("F9")));

  const int last = n - 1;
  Scan(f, Key(f.ListView1, last).toLower());
  EXPECT_TRUE(f.ListView1->Checked(last));
  EXPECT_EQ(f.ListView1->SelectedItem(), last);
  EXPECT_TRUE(f.ListView1->visualRect(f.ListView1->items()->index(last, 0))
                  .intersects(f.ListView1->viewport()->rect()));
  EXPECT_TRUE(f.TxtEscanear->text().isEmpty());
  EXPECT_TRUE(f.sbStatusBar->currentMessage().endsWith(QStringLiteral(" marcado")))
      << f.sbStatusBar->currentMessage().toStdString();
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("1"));
  EXPECT_EQ(f.LblMarcImporte->text(), Importe(f, {last}));

  // The number alone, with the blanks a reader may add: a number no other listed document has.
  auto number = [&](int row) {
    return f.ListView1->SubItems(row, Col(DocumentColumn::IdComprobante)).trimmed();
  };
  int unique = -1;
  for (int row = 0; row < last && unique < 0; ++row) {
    int same = 0;
    for (int other = 0; other < n; ++other) same += number(other) == number(row);
    if (same == 1) unique = row;
  }
  ASSERT_GE(unique, 0);
  Scan(f, QStringLiteral(" ") + number(unique) + QStringLiteral(" "));
  EXPECT_TRUE(f.ListView1->Checked(unique));
  EXPECT_EQ(f.ListView1->SelectedItem(), unique);
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("2"));
  EXPECT_EQ(f.LblMarcImporte->text(), Importe(f, {last, unique}));

  // A second scan of the same paper says so and changes nothing.
  Scan(f, Key(f.ListView1, last));
  EXPECT_TRUE(f.ListView1->Checked(last));
  EXPECT_TRUE(f.sbStatusBar->currentMessage().endsWith(QStringLiteral("ya estaba marcado")));
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("2"));
  EXPECT_EQ(f.ListView1->items()->checkedCount(), 2);

  // Unknown key: a line in the status bar, no dialog (the scripted dialogs would fail), nothing ticked.
  Scan(f, QStringLiteral("ZZ999999"));
  EXPECT_TRUE(f.sbStatusBar->currentMessage().contains(QStringLiteral("no existe ese comprobante")));
  EXPECT_TRUE(f.TxtEscanear->text().isEmpty());
  EXPECT_EQ(f.ListView1->items()->checkedCount(), 2);
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("2"));

  // Unticking by hand and scanning again counts the document once more.
  ui::ListModel *m = f.ListView1->items();
  m->setData(m->index(unique, 0), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("1"));
  Scan(f, Key(f.ListView1, unique));
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("2"));
  EXPECT_EQ(f.LblMarcImporte->text(), Importe(f, {last, unique}));
}

TEST_F(ScanBoxTest, ScansAfterASortFindTheirRowsAndTheSaveStampsThem) {
  FrmCEC &f = listed();
  ASSERT_GT(f.ListView1->Count(), 4);
  const QString a = Key(f.ListView1, 0), b = Key(f.ListView1, 4);
  f.ListView_ColumnClick(f.ListView1, Col(DocumentColumn::IdComprobante));
  f.ListView_ColumnClick(f.ListView1, Col(DocumentColumn::IdComprobante));  // descending: rows move
  Scan(f, a);
  Scan(f, b);
  const QList<int> ticked = f.ListView1->items()->checkedRows();
  ASSERT_EQ(ticked.size(), 2);
  QStringList keys = {Key(f.ListView1, ticked[0]), Key(f.ListView1, ticked[1])};
  keys.sort();
  QStringList expected = {a, b};
  expected.sort();
  EXPECT_EQ(keys, expected);

  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_FALSE(f.HuboError);
  // Only the two scanned documents got today's delivery date with their stamp.
  const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
  QStringList stampedKeys;
  for (const QStringList &r : Query(QStringLiteral(
           "SELECT TC, IdComprobante, fechaentrega FROM MV_CPTE WHERE FechaEntCpte IS NOT NULL")))
    if (r.value(2).startsWith(today)) stampedKeys << r.value(0).trimmed() + r.value(1).trimmed();
  stampedKeys.sort();
  EXPECT_EQ(stampedKeys, expected);
}

TEST_F(ScanBoxTest, F9PutsTheCursorInTheBoxAndEnterThereDoesNotChangeTabs) {
  FrmCEC &f = listed();
  f.show();
  f.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  f.ListView1->setFocus();
  QTest::keyClick(&f, Qt::Key_F9);
  EXPECT_EQ(QApplication::focusWidget(), f.TxtEscanear);
  Scan(f, Key(f.ListView1, 1));
  EXPECT_EQ(f.SSTab1->currentIndex(), int(FrmCEC::TabPendientes));
  EXPECT_TRUE(f.ListView1->Checked(1));
}

TEST_F(ScanBoxTest, DeliveredTabMatchesItsOwnList) {
  FrmCEC &f = listed(FrmCEC::TabEntregados);
  ASSERT_GT(f.ListView2->Count(), 0);
  // Delivered rows come ticked: a scan finds its row and asks before un-ticking it.
  dialogs.expect(QStringLiteral("¿Desea quitarle la fecha de entrega al comprobante"), ui::vbNo);
  Scan(f, Key(f.ListView2, 0));
  EXPECT_TRUE(f.sbStatusBar->currentMessage().endsWith(QStringLiteral("sigue entregado")));
  EXPECT_TRUE(f.ListView2->Checked(0));
  EXPECT_EQ(f.ListView2->SelectedItem(), 0);
  EXPECT_EQ(f.ListView1->items()->checkedCount(), 0);
}

}  // namespace
