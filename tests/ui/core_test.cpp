/*
 * Table-driven tests for the small UI helpers: twip and pixel conversion, the kind names that
 * window-state rows use, the dynamic properties that carry design-time values, and the mapping of
 * Qt keys and modifiers to VB key codes and shift masks.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <memory>

#include "control_kinds.h"
#include "list_view.h"
#include "qt_gtest.h"
#include "twips.h"
#include "vb_keys.h"

using namespace ui;

TEST(Twips, FifteenPerPixelAt96DpiScaledWithTheScreen) {
  struct Case {
    double twips;
    double dpi;
    int pixels;
  };
  // Pixels are twips times dpi over 1440, rounded to nearest: 7 twips at 96 dpi is 0.47, giving 0,
  // and 8 is 0.53, giving 1; 300 twips at 192 dpi is 40, and negatives keep their sign.
  const Case cases[] = {
      {15, 96, 1},      {1440, 96, 96},   {0, 96, 0},     {7, 96, 0},      {8, 96, 1},
      {1440, 120, 120}, {1440, 144, 144}, {300, 192, 40}, {-150, 96, -10},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels) << c.twips << " twips at " << c.dpi;
  EXPECT_EQ(PixelsToTwips(1, 96), 15);
  EXPECT_EQ(PixelsToTwips(100, 96), 1500);
  // 100 pixels at 144 dpi is 100 × 1440 / 144 = 1000 twips.
  EXPECT_EQ(PixelsToTwips(100, 144), 1000);
  EXPECT_EQ(TwipsToPixels(1440, 0), 96) << "an unknown dpi counts as 96";
}

TEST(ControlKinds, NamesOfTheWindowStateRows) {
  // A subclass of QLineEdit still counts as a TextBox, while a plain QTreeView, buttons, labels,
  // bare objects and nullptr all give an empty kind.
  class DateBox : public QLineEdit {};
  struct Case {
    std::unique_ptr<QObject> control;
    QString kind;
  };
  Case cases[] = {
      {std::make_unique<QLineEdit>(), "TextBox"},  {std::make_unique<DateBox>(), "TextBox"},
      {std::make_unique<QCheckBox>(), "CheckBox"}, {std::make_unique<QRadioButton>(), "OptionButton"},
      {std::make_unique<QComboBox>(), "ComboBox"}, {std::make_unique<QListWidget>(), "ListBox"},
      {std::make_unique<ListView>(), "ListView"},  {std::make_unique<QTreeView>(), ""},
      {std::make_unique<QPushButton>(), ""},       {std::make_unique<QLabel>(), ""},
      {std::make_unique<QObject>(), ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ControlKind(c.control.get()), c.kind) << c.control->metaObject()->className();
  EXPECT_EQ(ControlKind(nullptr), "");
}

TEST(ControlKinds, DesignTimePropertiesAreDynamicProperties) {
  QLineEdit box;
  // Unset properties read as empty strings, and the index reads as -1.
  EXPECT_EQ(DataField(&box), "");
  EXPECT_EQ(Tag(&box), "");
  EXPECT_EQ(Index(&box), -1);

  SetDataField(&box, "IdCliente");
  SetTag(&box, "fecha");
  SetIndex(&box, 0);
  // The setters store dynamic properties named "dataField", "tag" and "index", so code that calls
  // property() directly sees the same values.
  EXPECT_EQ(box.property("dataField").toString(), "IdCliente");
  EXPECT_EQ(box.property("tag").toString(), "fecha");
  EXPECT_EQ(box.property("index").toInt(), 0);
  EXPECT_EQ(DataField(&box), "IdCliente");
  EXPECT_EQ(Tag(&box), "fecha");
  EXPECT_EQ(Index(&box), 0);
}

TEST(VbKeys, QtKeysMapToVbCodes) {
  struct Case {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    int vb;
  };
  // Return and keypad Enter both give 13; a letter ignores Shift; a keypad digit differs from the
  // main row (101 against 53); keypad plus has a code but the main plus and slash give 0;
  // Shift+Backtab maps to Tab.
  const Case cases[] = {
      {Qt::Key_Return, {}, 13},
      {Qt::Key_Enter, Qt::KeypadModifier, 13},
      {Qt::Key_Escape, {}, 27},
      {Qt::Key_Up, {}, 38},
      {Qt::Key_Down, {}, 40},
      {Qt::Key_Insert, {}, 45},
      {Qt::Key_Delete, {}, 46},
      {Qt::Key_F1, {}, 112},
      {Qt::Key_F12, {}, 123},
      {Qt::Key_A, {}, 65},
      {Qt::Key_A, Qt::ShiftModifier, 65},
      {Qt::Key_5, {}, 53},
      {Qt::Key_5, Qt::KeypadModifier, 101},
      {Qt::Key_Plus, Qt::KeypadModifier, 107},
      {Qt::Key_Tab, {}, 9},
      {Qt::Key_Backtab, Qt::ShiftModifier, 9},
      {Qt::Key_PageDown, {}, 34},
      {Qt::Key_Plus, {}, 0},
      {Qt::Key_Slash, {}, 0},
  };
  for (const Case &c : cases) EXPECT_EQ(VbKeyCode(c.qtKey, c.modifiers), c.vb) << "Qt key " << c.qtKey;

  EXPECT_EQ(VbShift({}), 0);
  EXPECT_EQ(VbShift(Qt::ShiftModifier), vbShiftMask);
  EXPECT_EQ(VbShift(Qt::ControlModifier | Qt::AltModifier), vbCtrlMask | vbAltMask);
  // The keypad modifier adds nothing, and Shift, Ctrl and Alt together give 7.
  EXPECT_EQ(VbShift(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier), 7);
}
