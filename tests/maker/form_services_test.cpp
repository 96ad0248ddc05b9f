/*
 * Tests the form helpers: finding a control by its data field, moving focus with keys, filtering
 * keystrokes in date fields, the hourglass pointer and centring a form. The controls are line
 * edits that carry index, dataField and tag properties set by a local helper, which stand for the
 * attributes the helpers read. Every test ends by checking that no window stayed open.
 */
#include "form_services.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include "maker_test_support.h"
#include "no_window_left.h"
#include "qt_gtest.h"
#include "utility_window.h"
#include "vb_keys.h"

namespace {

// Makes a line edit that looks like a member of a control array. The index and dataField
// properties are what the lookup reads, and tag marks date fields. The edit joins the parent's
// layout only when the parent has one.
QLineEdit *Field(QWidget *parent, int index, const QString &dataField, const QString &tag = {}) {
  auto *edit = new QLineEdit(parent);
  edit->setProperty("index", index);
  edit->setProperty("dataField", dataField);
  edit->setProperty("tag", tag);
  if (parent->layout()) parent->layout()->addWidget(edit);
  return edit;
}

class FormServices : public ::testing::Test {
protected:
  // Runs after every test, so a window that a test or a helper opened and did not close fails that
  // test.
  void TearDown() override { ExpectNoWindowLeftOpen(); }
};

}  // namespace

TEST_F(FormServices, FindsTheMemberByDataFieldIgnoringCase) {
  QWidget window;
  // Members listed out of index order, as the filter panel lays them out.
  const QList<QLineEdit *> txtFields = {Field(&window, 0, "Fecha_desde"), Field(&window, 1, "Fecha_Hasta"),
                                        Field(&window, 4, "Cliente_DESDE"),
                                        Field(&window, 5, "Cliente_Hasta")};
  // The answer is the member's index property, not its place in the list: Cliente_DESDE is third
  // in the list but has index 4.
  EXPECT_EQ(maker::ControlIndexByFieldName("cliente_desde", txtFields), 4);
  EXPECT_EQ(maker::ControlIndexByFieldName("FECHA_HASTA", txtFields), 1);
  EXPECT_EQ(maker::ControlIndexByFieldName("ZONA_DESDE", txtFields), -1);
  // An empty list finds nothing and gives -1.
  EXPECT_EQ(maker::ControlIndexByFieldName("x", QList<QLineEdit *>{}), -1);

  // Controls outside an array answer with their place in the list.
  QLineEdit plain;
  plain.setProperty("dataField", "Encabezado");
  // A control without an index property answers with its list position. Here the null entry at
  // position 0 is passed over and the match gives 1.
  EXPECT_EQ(maker::ControlIndexByFieldName("encabezado", QList<QLineEdit *>{nullptr, &plain}), 1);
}

TEST_F(FormServices, EnterAndDownAdvanceUpGoesBack) {
  const std::pair<int, bool> keys[] = {
      {ui::vbKeyReturn, true}, {ui::vbKeyDown, true},   {ui::vbKeyUp, true},      {ui::vbKeyTab, false},
      {ui::vbKeyLeft, false},  {ui::vbKeyRight, false}, {ui::vbKeyEscape, false}, {0, false}};
  // Only Return, Down and Up count as field keys; Tab, Left, Right, Escape and 0 do not.
  for (const auto &[key, advances] : keys) EXPECT_EQ(maker::IsFieldAdvanceKey(key), advances) << key;

  QWidget window;
  window.setLayout(new QVBoxLayout);
  QLineEdit *first = Field(&window, 0, "a");
  QLineEdit *disabled = Field(&window, 1, "b");
  QLineEdit *hidden = Field(&window, 2, "c");
  QLineEdit *second = Field(&window, 3, "d");
  QLineEdit *third = Field(&window, 4, "e");
  disabled->setEnabled(false);
  hidden->hide();
  window.show();
  window.activateWindow();
  // Focus only lands on a widget in the active window, so the test waits for activation before
  // setting focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first->setFocus();
  ASSERT_TRUE(first->hasFocus());

  // With no widget given, the focused one is the starting point. The disabled and hidden fields
  // are jumped over, so Return moves from first to second.
  maker::AdvanceFocus(ui::vbKeyReturn);
  EXPECT_TRUE(second->hasFocus());
  // The starting widget can also be passed explicitly.
  maker::AdvanceFocus(ui::vbKeyDown, second);
  EXPECT_TRUE(third->hasFocus());
  maker::AdvanceFocus(ui::vbKeyUp);
  EXPECT_TRUE(second->hasFocus());
  maker::AdvanceFocus(ui::vbKeyUp);
  EXPECT_TRUE(first->hasFocus());
  // F3 is not a field key, so focus stays where it is.
  maker::AdvanceFocus(ui::vbKeyF3);
  EXPECT_TRUE(first->hasFocus());
  window.close();
}

TEST_F(FormServices, DateFieldsTakeOnlyDigitsAndSlashes) {
  QWidget window;
  QLineEdit *date = Field(&window, 0, "Fecha_desde", "fecha");
  QLineEdit *upperDate = Field(&window, 10, "FHOPERATIVA", " FECHA ");
  QLineEdit *customer = Field(&window, 4, "Cliente_DESDE", "VT_CLIENTES");
  QLineEdit *zone = Field(&window, 6, "ZONA_DESDE");
  struct Case {
    QLineEdit *box;
    int key;
    int expected;
  };
  // Fields tagged fecha, in any letter case and with blanks around the tag, accept only digits,
  // the slash and backspace (8); any other key becomes 0. Other tags, no tag and a null control
  // let every key through unchanged.
  const Case cases[] = {
      {date, '5', '5'},     {date, '/', '/'},     {date, 8, 8},          {date, 'a', 0},
      {date, '-', 0},       {date, ' ', 0},       {upperDate, '0', '0'}, {upperDate, 'x', 0},
      {customer, 'a', 'a'}, {customer, '-', '-'}, {zone, 'z', 'z'},      {nullptr, 'q', 'q'},
  };
  for (const Case &c : cases) {
    int key = c.key;
    // The key is changed in place, so a copy is passed and then compared.
    maker::FilterKeyPress(c.box, key);
    EXPECT_EQ(key, c.expected) << (c.box ? c.box->property("dataField").toString().toStdString() : "none")
                               << " " << c.key;
  }
}

TEST_F(FormServices, HourglassPointerComesAndGoesOnce) {
  // Setting 11 twice must still leave only one override cursor, so that a single reset to 0
  // removes it.
  maker::SetMousePointer(11);
  maker::SetMousePointer(11);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  EXPECT_EQ(maker::MousePointer(), 11);
  maker::SetMousePointer(0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(maker::MousePointer(), 0);
}

TEST_F(FormServices, PrepareFormCentresTheWindow) {
  QWidget window;
  window.resize(300, 200);
  window.move(0, 0);
  maker::PrepareForm(&window, 0);
  const QPoint centre = window.screen()->availableGeometry().center();
  // The frame's centre may sit up to 2 pixels from the centre of the screen's available area,
  // which allows for rounding.
  EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 2);
  // A null form must be accepted without a crash.
  maker::PrepareForm(nullptr, 0);
}
