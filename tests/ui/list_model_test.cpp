/*
 * Tests for ListModel, the item model behind list views. The fixture wraps the model in a
 * QAbstractItemModelTester in warning mode and catches its "qt.modeltest" messages through a
 * message handler, so any inconsistent change signal fails the test in TearDown. Spanish collation
 * is set before the tester exists. The tests cover cells and headers, storage across large
 * batches, VB error numbers for bad indexes, stable locale-aware sorting, per-row state that
 * follows its row through sorts, check boxes and the operator signal, insertion while kept sorted,
 * and date columns.
 */
#include "list_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QBrush>
#include <QFont>
#include <QSet>
#include <QSignalSpy>
#include <functional>

#include "qt_gtest.h"
#include "runtime_error.h"

using namespace ui;

namespace {
// Globals, since a Qt message handler is a plain function and cannot carry the fixture.
QStringList g_modelTestWarnings;
QtMessageHandler g_previousHandler = nullptr;

void CollectModelTestWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  // Only the tester's category is collected; every other message goes on to the handler that was
  // installed before.
  if (context.category && QByteArray(context.category) == "qt.modeltest") {
    g_modelTestWarnings << message;
    return;
  }
  g_previousHandler(type, context, message);
}

// A model with a tester watching every change it signals.
class ListModelTest : public ::testing::Test {
protected:
  void SetUp() override {
    g_modelTestWarnings.clear();
    // The handler is installed before the tester is built, so warnings from the tester's first
    // checks are also caught.
    g_previousHandler = qInstallMessageHandler(CollectModelTestWarnings);
    model.setCollationLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    // Parented to the model, so the tester is destroyed with it; warning mode logs problems
    // instead of aborting.
    tester =
        new QAbstractItemModelTester(&model, QAbstractItemModelTester::FailureReportingMode::Warning, &model);
  }
  void TearDown() override {
    // The earlier handler is restored before the check, so no later test's messages land in the
    // global list.
    qInstallMessageHandler(g_previousHandler);
    EXPECT_TRUE(g_modelTestWarnings.isEmpty()) << g_modelTestWarnings.join('\n').toStdString();
  }

  // Texts of one column, top to bottom.
  QStringList column(int c) const {
    QStringList out;
    for (int r = 0; r < model.count(); ++r) out << model.text(r, c);
    return out;
  }
  // The first row whose column 0 equals the text, or -1; this lets a test follow a row after sorts
  // move it.
  int rowOf(const QString &first) const {
    for (int r = 0; r < model.count(); ++r)
      if (model.text(r, 0) == first) return r;
    return -1;
  }

  ListModel model;
  QAbstractItemModelTester *tester = nullptr;
};
}  // namespace

TEST_F(ListModelTest, RowsCellsAndHeaders) {
  EXPECT_EQ(model.addColumn("Comprobante"), 0);
  EXPECT_EQ(model.addColumn("Importe", lvwColumnRight), 1);
  // addRow returns the row's index and takes an optional key; a short row is allowed, and texts
  // beyond the columns are kept hidden.
  EXPECT_EQ(model.addRow({"FAC 0001", "1.500,00"}, "k1"), 0);
  EXPECT_EQ(model.addRow({"REM 0002"}), 1);
  model.appendRows({{"NCR 0003", "10,00", "sobra"}, {"FAC 0004", "7,50"}});
  EXPECT_EQ(model.addColumn("Vendedor"), 2);

  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Importe");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(),
            int(Qt::AlignRight | Qt::AlignVCenter));
  // Row 1 was given one text, so its second cell reads empty.
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), "") << "a missing cell reads empty";
  EXPECT_EQ(model.text(2, 2), "sobra") << "texts beyond the columns show once the column exists";
  EXPECT_EQ(model.rowTexts(1), (QStringList{"REM 0002", "", ""}));
  EXPECT_EQ(model.findKey("k1"), 0);
  EXPECT_EQ(model.findKey("nada"), -1);

  model.setText(1, 2, "  3");
  model.setTag(3, "x");
  EXPECT_EQ(model.text(1, 2), "  3");
  EXPECT_EQ(model.tag(3), "x");
  EXPECT_EQ(model.tag(0), "");
  // Removing row 0 shifts the tag with its row: "x" moves from row 3 to row 2.
  EXPECT_TRUE(model.removeRow(0));
  EXPECT_EQ(column(0), (QStringList{"REM 0002", "NCR 0003", "FAC 0004"}));
  EXPECT_EQ(model.tag(2), "x");

  // clearColumns drops the columns but keeps the three rows.
  model.clearColumns();
  EXPECT_EQ(model.columnCount(), 0);
  EXPECT_EQ(model.count(), 3);
  model.clear();
  EXPECT_EQ(model.rowCount(), 0);
}

TEST_F(ListModelTest, RowsKeepTheirTextsAcrossManyBlocksAndChanges) {
  model.addColumn("N");
  model.addColumn("Texto");
  // Enough rows to fill several of the store's blocks, one row larger than any block, an empty
  // cell between full ones, and hidden cells beyond the columns.
  const QString huge(700000, u'x');
  RowBatch batch;
  for (int i = 0; i < 40000; ++i) {
    const QString n = QString::number(i);
    const QString text = i == 123 ? huge : QStringLiteral("fila %1 ñandú").arg(i);
    // A null QStringView stands for an empty cell, and the fourth text lies beyond the two
    // columns.
    batch.add({n, text, QStringView(), n + n});
  }
  ASSERT_EQ(batch.size(), 40000);
  model.appendRows(std::move(batch));
  // A view into the stored text, taken before a row is added and another is changed; its later
  // check shows existing texts are not moved.
  const QStringView before = model.cell(39999, 1);
  model.addRow({"tarde", "después"});
  model.setText(5, 1, "cambiado");
  EXPECT_EQ(before, u"fila 39999 ñandú") << "a view stays valid while rows come and change";
  EXPECT_EQ(model.count(), 40001);
  for (int i : {0, 5, 122, 123, 124, 20000, 39999}) {
    SCOPED_TRACE(i);
    const QString n = QString::number(i);
    EXPECT_EQ(model.text(i, 0), n);
    EXPECT_EQ(model.text(i, 1), i == 5     ? QStringLiteral("cambiado")
                                : i == 123 ? huge
                                           : QStringLiteral("fila %1 ñandú").arg(i));
    EXPECT_EQ(model.cell(i, 2), u"");
    EXPECT_EQ(model.cell(i, 3), n + n) << "a hidden cell";
    EXPECT_EQ(model.cell(i, 4), u"") << "beyond the row's texts";
  }
  EXPECT_EQ(model.rowTexts(40000), (QStringList{"tarde", "después"}));
  // A cell written beyond the row's texts: the cells between read empty.
  model.setText(40000, 1, "otra");
  model.addColumn("C");
  model.addColumn("D");
  model.setText(40000, 3, "cuarta");
  EXPECT_EQ(model.rowTexts(40000), (QStringList{"tarde", "otra", "", "cuarta"}));
  // After clear, the store accepts rows again from index 0.
  model.clear();
  model.addRow({"de nuevo"});
  EXPECT_EQ(model.text(0, 0), "de nuevo");
}

TEST_F(ListModelTest, RowsAndColumnsOutOfRangeRaiseVbErrors) {
  model.addColumn("A");
  model.addColumn("B");
  model.addRow({"x", "y"});
  struct Case {
    std::function<void()> call;
    long number;
  };
  // A bad row index raises 35600 and a bad column raises 380, but columnText with a column past
  // the end raises 35600, and setSorting with key -1 raises 380.
  const Case cases[] = {
      {[&] { model.text(1, 0); }, 35600},    {[&] { model.setChecked(-1, true); }, 35600},
      {[&] { model.text(0, 2); }, 380},      {[&] { model.setCellBold(0, -1, true); }, 380},
      {[&] { model.columnText(2); }, 35600}, {[&] { model.setSorting(true, -1, Qt::AscendingOrder); }, 380},
  };
  for (const Case &c : cases) {
    try {
      c.call();
      // The case number comes from pointer arithmetic on the array.
      ADD_FAILURE() << "no error for case " << (&c - cases);
    } catch (const runtime::RuntimeError &e) {
      EXPECT_EQ(e.number, c.number) << "case " << (&c - cases);
    }
  }
}

TEST_F(ListModelTest, SortsByDisplayedTextStableAscendingAndDescending) {
  model.addColumn("Texto");
  model.addColumn("Orden");
  // Digits compare as text, accents and case only break ties, ñ is its own letter, empty first.
  const QStringList texts = {"9",     "Zapata", "",  "10",    "ñandú", "árbol", "nube",
                             "Arbol", "oso",    "1", "arbol", "Ábaco", "ARBOL"};
  for (int i = 0; i < texts.size(); ++i) model.addRow({texts[i], QString::number(i)});

  model.sort(0, Qt::AscendingOrder);
  EXPECT_EQ(column(0), (QStringList{"", "1", "10", "9", "Ábaco", "Arbol", "arbol", "ARBOL", "árbol", "nube",
                                    "ñandú", "oso", "Zapata"}));
  // "Arbol", "arbol" and "ARBOL" differ only in case: they keep the order they came in.
  EXPECT_EQ(column(1).mid(5, 3), (QStringList{"7", "10", "12"}));
  EXPECT_TRUE(model.sorted());
  EXPECT_EQ(model.sortKey(), 0);

  // Descending reverses the letter order but not the ties: "árbol" moves ahead of the plain group,
  // and "Arbol", "arbol", "ARBOL" keep their input order.
  model.sort(0, Qt::DescendingOrder);
  EXPECT_EQ(column(0), (QStringList{"Zapata", "oso", "ñandú", "nube", "árbol", "Arbol", "arbol", "ARBOL",
                                    "Ábaco", "9", "10", "1", ""}));

  // Another column, then a text changed under the sort column: the next sort sees the new text.
  model.sort(1, Qt::AscendingOrder);
  // The order numbers compare as text, so "10" to "12" come before "2".
  EXPECT_EQ(column(1), (QStringList{"0", "1", "10", "11", "12", "2", "3", "4", "5", "6", "7", "8", "9"}));
  // Zapata's number becomes "00"; re-sorting places it just after "0".
  model.setText(rowOf("Zapata"), 1, "00");
  model.sort(1, Qt::AscendingOrder);
  EXPECT_EQ(model.text(0, 1), "0");
  EXPECT_EQ(model.text(1, 1), "00");
}

TEST_F(ListModelTest, TicksColoursAndTagsBelongToTheRowThroughSorts) {
  model.addColumn("Cpte");
  model.addColumn("Cliente");
  model.setCheckboxes(true);
  model.appendRows({{"C", "Pérez"}, {"A", "Gómez"}, {"D", "Núñez"}, {"B", "Álvarez"}});
  model.setChecked(rowOf("A"), true);
  model.setChecked(rowOf("D"), true);
  model.setRowForeColor(rowOf("C"), Qt::red);
  model.setCellForeColor(rowOf("C"), 1, Qt::blue);
  model.setCellBold(rowOf("B"), 1, true);
  model.setRowBold(rowOf("D"), true);
  // A cell's own false overrides the row's bold, so that cell's FontRole reads invalid.
  model.setCellBold(rowOf("D"), 0, false);
  model.setTag(rowOf("B"), "tB");

  for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
    // Sorting by both columns in both orders moves the rows around, and each check below must find
    // its state still on the same row.
    model.sort(0, order);
    model.sort(1, order);
    SCOPED_TRACE(order);
    EXPECT_EQ(model.checkedCount(), 2);
    EXPECT_TRUE(model.checked(rowOf("A")));
    EXPECT_TRUE(model.checked(rowOf("D")));
    EXPECT_FALSE(model.checked(rowOf("B")));
    EXPECT_EQ(model.data(model.index(rowOf("A"), 0), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.foreColor(rowOf("C"), 0), QColor(Qt::red));
    EXPECT_EQ(model.foreColor(rowOf("C"), 1), QColor(Qt::blue)) << "the cell's own colour wins";
    EXPECT_EQ(model.data(model.index(rowOf("C"), 1), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::blue));
    // A row with no colour gives an invalid QColor and no ForegroundRole.
    EXPECT_FALSE(model.foreColor(rowOf("A"), 0).isValid());
    EXPECT_FALSE(model.data(model.index(rowOf("A"), 1), Qt::ForegroundRole).isValid());
    EXPECT_TRUE(model.bold(rowOf("B"), 1));
    EXPECT_FALSE(model.bold(rowOf("B"), 0));
    EXPECT_TRUE(model.data(model.index(rowOf("D"), 1), Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(model.data(model.index(rowOf("D"), 0), Qt::FontRole).isValid()) << "cell says not bold";
    EXPECT_EQ(model.tag(rowOf("B")), "tB");
  }
  const QList<int> ticked = model.checkedRows();
  ASSERT_EQ(ticked.size(), 2);
  // checkedRows gives current indexes whose order depends on the sorts, so they are compared as a
  // set.
  EXPECT_EQ(QSet<QString>({model.text(ticked[0]), model.text(ticked[1])}), QSet<QString>({"A", "D"}));

  // Removed and cleared rows take their styles with them.
  model.removeRow(rowOf("C"));
  model.addRow({"E", "Ruiz"});
  EXPECT_FALSE(model.foreColor(rowOf("E"), 1).isValid());
  model.clear();
  model.addRow({"F", "Sosa"});
  model.addRow({"G", "Díaz"});
  for (int r = 0; r < 2; ++r) {
    EXPECT_FALSE(model.foreColor(r, 1).isValid());
    EXPECT_FALSE(model.bold(r, 1));
    EXPECT_FALSE(model.checked(r));
    EXPECT_EQ(model.tag(r), "");
  }
}

TEST_F(ListModelTest, TicksShowOnlyWithCheckboxesAndOnlyTheOperatorsRaiseTheSignal) {
  model.addColumn("Cpte");
  model.addColumn("Cliente");
  model.appendRows({{"A", "x"}, {"B", "y"}});
  QSignalSpy operatorTicks(&model, &ListModel::checkedByOperator);

  // Without check boxes, CheckStateRole is invalid and setData is refused, yet setChecked stores
  // the tick, which shows once they are turned on.
  EXPECT_FALSE(model.data(model.index(0, 0), Qt::CheckStateRole).isValid());
  EXPECT_FALSE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
  EXPECT_FALSE(model.setData(model.index(0, 0), Qt::Checked, Qt::CheckStateRole));
  model.setChecked(0, true);  // kept, shown once the check boxes are on
  model.setCheckboxes(true);
  EXPECT_TRUE(model.flags(model.index(0, 0)).testFlag(Qt::ItemIsUserCheckable));
  // Only column 0 is checkable.
  EXPECT_FALSE(model.flags(model.index(0, 1)).testFlag(Qt::ItemIsUserCheckable));
  EXPECT_EQ(model.data(model.index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  // setChecked and setAllChecked never raise checkedByOperator; only setData does, passing the row
  // and the new state.
  EXPECT_EQ(operatorTicks.count(), 0);

  EXPECT_TRUE(model.setData(model.index(1, 0), Qt::Checked, Qt::CheckStateRole));
  EXPECT_TRUE(model.setData(model.index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
  ASSERT_EQ(operatorTicks.count(), 2);
  EXPECT_EQ(operatorTicks[0], (QVariantList{1, true}));
  EXPECT_EQ(operatorTicks[1], (QVariantList{0, false}));
  EXPECT_EQ(model.checkedRows(), QList<int>{1});

  model.setAllChecked(true);
  EXPECT_EQ(model.checkedCount(), 2);
  model.setAllChecked(false);
  EXPECT_EQ(model.checkedCount(), 0);
  EXPECT_EQ(operatorTicks.count(), 2);
}

TEST_F(ListModelTest, KeptSortedNewRowsGoToTheirPlace) {
  model.addColumn("Nombre");
  model.appendRows({{"Pérez"}, {"Acuña"}, {"Zapata"}});
  // setSorting sorts at once and keeps sorting: Núñez goes to 1, and "pérez" goes to 3, after its
  // equal "Pérez".
  model.setSorting(true, 0, Qt::AscendingOrder);
  EXPECT_EQ(column(0), (QStringList{"Acuña", "Pérez", "Zapata"}));
  EXPECT_EQ(model.addRow({"Núñez"}), 1);
  EXPECT_EQ(model.addRow({"pérez"}), 3) << "after the equal one, as a stable sort would put it";
  model.appendRows({{"Benítez"}, {"Ruiz"}});
  EXPECT_EQ(column(0), (QStringList{"Acuña", "Benítez", "Núñez", "Pérez", "pérez", "Ruiz", "Zapata"}));

  // Descending: Zapata, Ruiz, Pérez and pérez come first, so Otero lands at 4 and the tied pair
  // keeps its order.
  model.setSorting(true, 0, Qt::DescendingOrder);
  EXPECT_EQ(model.addRow({"Otero"}), 4);
  EXPECT_EQ(model.text(3), "pérez");

  // With sorting off, a new row goes to the end whatever its text.
  model.setSorting(false, 0, Qt::DescendingOrder);
  const int end = model.count();
  EXPECT_EQ(model.addRow({"Aaa"}), end);
}

TEST_F(ListModelTest, CollationFollowsTheLocaleAndCIsSpanish) {
  model.addColumn("Nombre");
  model.appendRows({{"ñu"}, {"nz"}, {"oa"}});
  // The C locale collates like Spanish, so ñ falls between n and o.
  model.setCollationLocale(QLocale::c());
  model.sort(0);
  EXPECT_EQ(column(0), (QStringList{"nz", "ñu", "oa"}));
  model.setCollationLocale(QLocale(QLocale::English, QLocale::UnitedStates));
  model.sort(0);
  EXPECT_EQ(column(0), (QStringList{"ñu", "nz", "oa"})) << "outside Spanish ñ is an n with a mark";
}

TEST_F(ListModelTest, DateColumnSortsByDateOtherColumnsByText) {
  model.addColumn("Fecha");
  model.addColumn("Texto");
  const QStringList dates = {"02/10/2026",          "01/12/2025", "",        "01/10/2026",
                             "15/03/2026 10:30:00", "15/03/2026", "1/2/2026"};
  for (const QString &d : dates) model.addRow({d, d});
  // A date column reads day/month/year texts, unpadded ones and ones with a time included.
  model.setColumnSortsByDate(0, true);
  EXPECT_TRUE(model.columnSortsByDate(0));
  EXPECT_FALSE(model.columnSortsByDate(1));

  // Oldest first; what is not a date goes before every date.
  model.sort(0, Qt::AscendingOrder);
  // "1/2/2026" is February, between December 2025 and March, and the time makes "15/03/2026
  // 10:30:00" come after the bare date.
  const QStringList byDate = {"",           "01/12/2025", "1/2/2026", "15/03/2026", "15/03/2026 10:30:00",
                              "01/10/2026", "02/10/2026"};
  EXPECT_EQ(column(0), byDate);
  model.sort(0, Qt::DescendingOrder);
  // No two dates tie here, so descending is exactly the reverse.
  QStringList reversed(byDate.rbegin(), byDate.rend());
  EXPECT_EQ(column(0), reversed);
  // Kept sorted, a new row goes to its date's place.
  EXPECT_EQ(model.addRow({"31/12/2025", "31/12/2025"}), 5);

  // The same texts in a text column keep the text order.
  model.sort(1, Qt::AscendingOrder);
  // As text, "01/10/2026" sorts before "01/12/2025".
  EXPECT_EQ(column(1).mid(0, 4), (QStringList{"", "01/10/2026", "01/12/2025", "02/10/2026"}));
}
