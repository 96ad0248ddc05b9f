// The maker's toolbar: its buttons, tooltips, switches and function keys.
#include "toolbar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QSet>
#include <QSignalSpy>

#include "qt_gtest.h"
#include "vb_keys.h"

namespace {

using maker::Ribbex;

TEST(Ribbex, ButtonsCarryTheirKeyPictureAndFunctionKeyInASpanishTooltip) {
  Ribbex bar;
  // The bar must carry this object name.
  EXPECT_EQ(bar.objectName(), QStringLiteral("Ribbex1"));
  // The command names, in this order.
  EXPECT_EQ(Ribbex::Keys(), (QStringList{"NUEVO", "GRABAR", "BORRAR", "CONSULTAR", "REPORTE", "PLANILLA",
                                         "HOJA", "CANCELAR", "CERRAR"}));
  QSet<int> keys;
  for (const QString &key : Ribbex::Keys()) {
    QAction *a = bar.Boton(key);
    ASSERT_TRUE(a) << key.toStdString();
    EXPECT_FALSE(a->icon().isNull());
    // Each tooltip ends with the key counted from vbKeyF1, so vbKeyF1 itself shows as (F1).
    const int f = Ribbex::FunctionKey(key);
    EXPECT_TRUE(f >= ui::vbKeyF1 && f <= ui::vbKeyF12);
    EXPECT_TRUE(a->toolTip().endsWith(QStringLiteral("(F%1)").arg(f - ui::vbKeyF1 + 1)))
        << a->toolTip().toStdString();
    keys.insert(f);
  }
  // Equal sizes mean no two commands share a function key.
  EXPECT_EQ(keys.size(), Ribbex::Keys().size());  // one key per command
  // Looking up a button ignores letter case: grabar finds GRABAR.
  EXPECT_EQ(bar.Boton(QStringLiteral("grabar"))->toolTip(), QStringLiteral("Grabar (F3)"));
  EXPECT_EQ(bar.Boton(QStringLiteral("HOJA"))->toolTip(), QStringLiteral("Hoja de reparto (F11)"));
  // An unknown command gives a null action.
  EXPECT_EQ(bar.Boton(QStringLiteral("OTRA")), nullptr);
}

TEST(Ribbex, SwitchesEnableTheirButtonsAndTheRestStayEnabled) {
  Ribbex bar;
  // Switches 10, 11, 12, 14 and 15 each control one button, and those buttons start disabled.
  const struct {
    int number;
    const char *key;
  } switched[] = {{10, "NUEVO"}, {11, "GRABAR"}, {12, "BORRAR"}, {14, "CONSULTAR"}, {15, "REPORTE"}};
  for (const auto &s : switched) {
    EXPECT_FALSE(bar.Boton(QLatin1String(s.key))->isEnabled()) << s.key;
    bar.SetSwitch(s.number, true);
    EXPECT_TRUE(bar.Switch(s.number));
    EXPECT_TRUE(bar.Boton(QLatin1String(s.key))->isEnabled()) << s.key;
    bar.SetSwitch(s.number, false);
    EXPECT_FALSE(bar.Boton(QLatin1String(s.key))->isEnabled()) << s.key;
  }
  // Switches 13, 16 and 17 keep their value but control no button.
  for (int unused : {13, 16, 17}) {
    bar.SetSwitch(unused, true);
    EXPECT_TRUE(bar.Switch(unused));
  }
  // Numbers outside 10 to 17 are ignored, so they read back as false.
  bar.SetSwitch(9, true);
  bar.SetSwitch(18, true);
  EXPECT_FALSE(bar.Switch(9));
  EXPECT_FALSE(bar.Switch(18));
  // These four commands have no switch and are always enabled.
  for (const char *always : {"PLANILLA", "HOJA", "CANCELAR", "CERRAR"})
    EXPECT_TRUE(bar.Boton(QLatin1String(always))->isEnabled());
}

TEST(Ribbex, ClicksAndFunctionKeysOfEnabledButtonsRaiseTheCommand) {
  Ribbex bar;
  // Each raised command arrives with the command name as its first argument.
  QSignalSpy spy(&bar, &Ribbex::Comando);
  bar.Boton(QStringLiteral("CERRAR"))->trigger();
  // KeyDown returns true only when it raised a command.
  EXPECT_TRUE(bar.KeyDown(Ribbex::FunctionKey(QStringLiteral("PLANILLA")), 0));
  // Disabled button, a shifted key and a key of no button: nothing.
  EXPECT_FALSE(bar.KeyDown(Ribbex::FunctionKey(QStringLiteral("GRABAR")), 0));
  bar.SetSwitch(11, true);
  // With the shift mask set, even an enabled button's key raises nothing.
  EXPECT_FALSE(bar.KeyDown(Ribbex::FunctionKey(QStringLiteral("GRABAR")), ui::vbShiftMask));
  EXPECT_FALSE(bar.KeyDown(ui::vbKeyA, 0));
  EXPECT_TRUE(bar.KeyDown(Ribbex::FunctionKey(QStringLiteral("GRABAR")), 0));
  // The click and the two accepted keys are the only signals, in this order.
  ASSERT_EQ(spy.size(), 3);
  EXPECT_EQ(spy[0][0].toString(), QStringLiteral("CERRAR"));
  EXPECT_EQ(spy[1][0].toString(), QStringLiteral("PLANILLA"));
  EXPECT_EQ(spy[2][0].toString(), QStringLiteral("GRABAR"));
}

}  // namespace
