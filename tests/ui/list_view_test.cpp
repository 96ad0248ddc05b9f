/*
 * Exercises ListView, an item view with a VB-style row API (Count, Text, SubItems, Key), on a
 * fixture of three rows and three column headers whose widths are given in twips. Tests drive the
 * widget either through that API or through real mouse and key events on a shown window. They then
 * read the rows back as first-column texts to check order, checked state and selection. The suite
 * covers header clicks that sort and raise ColumnClick, the sort properties, checkboxes, item
 * clicks and scrolling a far row into view.
 */
#include "list_view.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "no_window_left.h"
#include "qt_gtest.h"
#include "twips.h"

using namespace ui;

namespace {
class ListViewTest : public WidgetTest {
protected:
  void SetUp() override {
    view = std::make_unique<ListView>();
    view->setObjectName("ListView1");
    // Spanish collation orders "Álvarez" < "Núñez" < "Pérez", and the header-click test depends on
    // that order.
    view->items()->setCollationLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    view->resize(600, 300);
    // Widths are in twips; ColumnWidthsInTwips checks that they become TwipsToPixels at the view's
    // logical DPI.
    view->AddColumnHeader("Cpte", 1500);
    view->AddColumnHeader("Cliente", 3000);
    view->AddColumnHeader("Importe", 1500, lvwColumnRight);
    // Rows are added out of order (FAC 3, FAC 1, REM 2) so every sort visibly moves them. The
    // amounts differ in length, so text order differs from numeric order.
    for (const auto &[cpte, cliente, importe] :
         {std::tuple{"FAC 3", "Pérez", "9,00"}, {"FAC 1", "Álvarez", "10,00"}, {"REM 2", "Núñez", "100,00"}})
      view->AddItem(cpte, {cliente, importe});
  }
  void TearDown() override {
    // The view is destroyed before the base teardown runs, so that teardown sees the widget
    // already gone.
    view.reset();
    WidgetTest::TearDown();
  }
  void show() {
    view->show();
    // Header and key events need a mapped window; the test fails here if the window is never
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  void clickHeader(int column) {
    QHeaderView *h = view->header();
    // Aims at the middle of the section in header-viewport coordinates, so the click lands on that
    // column whatever the section widths.
    const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
  }
  QStringList texts() const {
    QStringList out;
    // Each row's first-column text in display order; comparing this list is how the tests check
    // sorting.
    for (int r = 0; r < view->Count(); ++r) out << view->Text(r);
    return out;
  }
  // Gives -1 for an unknown text; used because row numbers change after a sort.
  int rowOf(const QString &text) const { return texts().indexOf(text); }

  std::unique_ptr<ListView> view;
};
}  // namespace

TEST_F(ListViewTest, ItemsInVbTerms) {
  EXPECT_EQ(view->Count(), 3);
  EXPECT_EQ(view->ColumnHeaderCount(), 3);
  // With three rows already present, the new row's index is 3; a subitem that is not passed reads
  // back as "".
  EXPECT_EQ(view->AddItem("NCR 4", {"Sosa"}, "k4"), 3);
  EXPECT_EQ(view->Text(3), "NCR 4");
  EXPECT_EQ(view->SubItems(3, 1), "Sosa");
  EXPECT_EQ(view->SubItems(3, 2), "");
  EXPECT_EQ(view->Key(3), "k4");
  view->SetSubItems(3, 2, "1,00");
  EXPECT_EQ(view->SubItems(3, 2), "1,00");
  // Removing row 0 shifts the later rows up by one.
  view->RemoveItem(0);
  EXPECT_EQ(texts(), (QStringList{"FAC 1", "REM 2", "NCR 4"}));
  view->Clear();
  EXPECT_EQ(view->Count(), 0);
  EXPECT_EQ(view->SelectedItem(), -1);
}

TEST_F(ListViewTest, ColumnWidthsInTwips) {
  const double dpi = view->logicalDpiX();
  EXPECT_EQ(view->header()->sectionSize(1), TwipsToPixels(3000, dpi));
  // Twips to pixels and back is rounded, so the read-back width is compared with the round trip
  // rather than with 3000.
  EXPECT_EQ(view->ColumnWidth(1), PixelsToTwips(TwipsToPixels(3000, dpi), dpi));
  // A zero width hides the section, and a non-zero width shows it again.
  view->SetColumnWidth(2, 0);
  EXPECT_TRUE(view->header()->isSectionHidden(2));
  EXPECT_EQ(view->ColumnWidth(2), 0);
  view->SetColumnWidth(2, 900);
  EXPECT_FALSE(view->header()->isSectionHidden(2));
  EXPECT_EQ(view->header()->sectionSize(2), TwipsToPixels(900, dpi));
}

TEST_F(ListViewTest, HeaderClickSortsTogglesAndRaisesColumnClick) {
  show();
  QSignalSpy columnClicks(view.get(), &ListView::ColumnClick);

  clickHeader(1);
  EXPECT_EQ(texts(), (QStringList{"FAC 1", "REM 2", "FAC 3"})) << "Álvarez, Núñez, Pérez";
  EXPECT_TRUE(view->Sorted());
  EXPECT_EQ(view->SortKey(), 1);
  EXPECT_EQ(view->SortOrder(), lvwAscending);
  EXPECT_EQ(view->header()->sortIndicatorSection(), 1);
  EXPECT_EQ(view->header()->sortIndicatorOrder(), Qt::AscendingOrder);

  clickHeader(1);
  EXPECT_EQ(texts(), (QStringList{"FAC 3", "REM 2", "FAC 1"}));
  EXPECT_EQ(view->SortOrder(), lvwDescending);
  EXPECT_EQ(view->header()->sortIndicatorOrder(), Qt::DescendingOrder);

  clickHeader(2);
  // The amounts compare as text: "10,00" is a prefix of "100,00", and both start with '1' < '9'. A
  // new column starts ascending again.
  EXPECT_EQ(texts(), (QStringList{"FAC 1", "REM 2", "FAC 3"})) << "\"10,00\" < \"100,00\" < \"9,00\" as text";
  EXPECT_EQ(view->SortOrder(), lvwAscending);

  ASSERT_EQ(columnClicks.count(), 3);
  EXPECT_EQ(columnClicks[0][0].toInt(), 1);
  EXPECT_EQ(columnClicks[2][0].toInt(), 2);

  // A form that sorts on its own hears the click and nothing moves.
  view->SetSortsOnColumnClick(false);
  // With sorting on click turned off, the order and the sort key stay on column 2, but ColumnClick
  // still fires, making four clicks in all.
  clickHeader(0);
  EXPECT_EQ(texts(), (QStringList{"FAC 1", "REM 2", "FAC 3"}));
  EXPECT_EQ(view->SortKey(), 2);
  EXPECT_EQ(view->header()->sortIndicatorSection(), 2);
  EXPECT_EQ(columnClicks.count(), 4);
  view->hide();
}

TEST_F(ListViewTest, SortPropertiesAsVbSetsThem) {
  view->SetSortKey(1);
  view->SetSortOrder(lvwDescending);
  // Setting the key and the order alone leaves the rows where they were added.
  EXPECT_EQ(texts(), (QStringList{"FAC 3", "FAC 1", "REM 2"})) << "nothing moves until Sorted";
  view->SetSorted(true);
  EXPECT_EQ(texts(), (QStringList{"FAC 3", "REM 2", "FAC 1"}));
  view->SetSortKey(0);
  // Column 0 descending gives "REM 2" > "FAC 3" > "FAC 1".
  EXPECT_EQ(texts(), (QStringList{"REM 2", "FAC 3", "FAC 1"})) << "a new key while sorted sorts again";
  EXPECT_TRUE(view->header()->isSortIndicatorShown());
  view->SetSorted(false);
  EXPECT_FALSE(view->header()->isSortIndicatorShown());
}

TEST_F(ListViewTest, OperatorTickRaisesItemCheckAndSurvivesSorting) {
  show();
  view->SetCheckboxes(true);
  QSignalSpy itemChecks(view.get(), &ListView::ItemCheck);
  view->SetSelectedItem(rowOf("REM 2"));
  view->setFocus();
  // Space on the current row toggles its check and emits ItemCheck with the row and the new state.
  QTest::keyClick(view.get(), Qt::Key_Space);
  ASSERT_EQ(itemChecks.count(), 1);
  EXPECT_EQ(itemChecks[0], (QVariantList{rowOf("REM 2"), true}));
  EXPECT_TRUE(view->Checked(rowOf("REM 2")));

  // Checking from code must not emit ItemCheck; only the operator's tick does.
  view->SetChecked(rowOf("FAC 1"), true);
  EXPECT_EQ(itemChecks.count(), 1) << "the program's ticks raise nothing";

  view->SetSortOrder(lvwDescending);
  view->SetSorted(true);
  // After the sort, REM 2 (ticked by the operator) is row 0 and FAC 1 (ticked from code) is row 2.
  // Check marks and the selection move with their rows.
  EXPECT_EQ(texts(), (QStringList{"REM 2", "FAC 3", "FAC 1"}));
  EXPECT_TRUE(view->Checked(0));
  EXPECT_FALSE(view->Checked(1));
  EXPECT_TRUE(view->Checked(2));
  EXPECT_EQ(view->SelectedItem(), 0) << "the selection follows its row";
  view->hide();
}

TEST_F(ListViewTest, ClicksRaiseItemClickAndDblClick) {
  show();
  QSignalSpy clicks(view.get(), &ListView::ItemClick);
  QSignalSpy doubleClicks(view.get(), &ListView::DblClick);
  // The click lands on a subitem cell of row 1, yet ItemClick still reports the row.
  const QRect cell = view->visualRect(view->items()->index(1, 1));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 1);
  EXPECT_EQ(view->SelectedItem(), 1);
  QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_EQ(doubleClicks.count(), 1);
  EXPECT_EQ(doubleClicks[0][0].toInt(), 1);
  view->hide();
}

TEST_F(ListViewTest, EnsureVisibleScrollsTheRowIntoView) {
  QList<QStringList> rows;
  // 5000 rows put row 4000 far below the visible viewport.
  for (int i = 0; i < 5000; ++i) rows.append({QString::number(i), "x", "y"});
  view->AppendItems(std::move(rows));
  show();
  const QModelIndex far = view->items()->index(4000, 0);
  EXPECT_FALSE(view->viewport()->rect().intersects(view->visualRect(far)));
  view->EnsureVisible(4000);
  EXPECT_TRUE(view->viewport()->rect().contains(view->visualRect(far)));
  view->SetSelectedItem(4000);
  EXPECT_EQ(view->SelectedItem(), 4000);
  // -1 clears the selection.
  view->SetSelectedItem(-1);
  EXPECT_EQ(view->SelectedItem(), -1);
  view->hide();
}
