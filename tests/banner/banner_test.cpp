// The progress banner: its window, lines, cancel button, animation and the port the program uses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTimer>

#include "banner_frames.h"
#include "banner_port.h"
#include "dll_display.h"
#include "lbf_ctrl_display.h"
#include "qt_gtest.h"
#include "variant_util.h"

namespace {

// Collects every banner window among the top-level widgets, shown or hidden. An empty list
// therefore means closing removed the window rather than just hiding it.
QList<Lbf_CtrlDisplay *> banners() {
  QList<Lbf_CtrlDisplay *> found;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *b = qobject_cast<Lbf_CtrlDisplay *>(w)) found.append(b);
  return found;
}

// Returns the banner only when exactly one exists and it is visible. Two banners or a hidden one
// give null, which the tests' ASSERT_NE turns into a failure.
Lbf_CtrlDisplay *shownBanner() {
  const QList<Lbf_CtrlDisplay *> all = banners();
  return all.size() == 1 && all[0]->isVisible() ? all[0] : nullptr;
}

// The three label texts from top to bottom, for comparing a whole banner at once.
QStringList lines(const Lbf_CtrlDisplay &w) {
  return {w.LblCtrol[0]->text(), w.LblCtrol[1]->text(), w.LblCtrol[2]->text()};
}

class Banner : public ::testing::Test {
protected:
  // Closes the banner, clears the program's registered port and releases the shared display, then
  // checks that no banner or visible window outlived the test. As TearDown it runs even after an
  // assertion ended a test early.
  void TearDown() override {
    display.CartelCerrar();
    db::SetBanner(nullptr);
    banner::ReleaseDisplay();
    EXPECT_TRUE(banners().isEmpty()) << "banner window left";
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible()) ADD_FAILURE() << "window left open: " << w->metaObject()->className();
  }
  Dll_Display display;
};

// CartelInicio's second argument decides the cancel button: 0 keeps it hidden here, and 1 shows it
// on the reused window below. The centre may be off by one pixel either way, for the rounding of
// centring an odd size.
TEST_F(Banner, ABorderlessTranslucentCentredWindowWithTheTitle) {
  display.CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
  Lbf_CtrlDisplay *w = shownBanner();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Conectando Base de Datos"));
  EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_NEAR(w->windowOpacity(), 200.0 / 255.0, 0.01);
  EXPECT_EQ(w->size(), QSize(523, 186));  // 7845 x 2790 twips at 96 dpi
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_LE(std::abs(w->geometry().center().x() - screen.center().x()), 1);
  EXPECT_LE(std::abs(w->geometry().center().y() - screen.center().y()), 1);
  EXPECT_FALSE(w->CmdDisplayCancelar->isVisible());
  for (QLabel *label : w->LblCtrol) {
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pointSize(), 12);
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
  }
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(Qt::white));
  // A second opening reuses the window.
  display.CartelInicio(QStringLiteral("Otro"), 1);
  EXPECT_EQ(shownBanner(), w);
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Otro"));
  EXPECT_TRUE(w->CmdDisplayCancelar->isVisible());
  EXPECT_EQ(w->CmdDisplayCancelar->text(), QStringLiteral("&Cancelar"));
}

// CartelMostrar resets cancelado to false when nothing was cancelled. A line left as std::nullopt
// keeps its text, runtime::Null() clears it to an empty label, and a number is shown as its text:
// the third call gives "Uno", "" and "42".
TEST_F(Banner, LinesGivenChangeLinesNotGivenStayNullShowsEmpty) {
  display.CartelInicio(QStringLiteral("T"), 0);
  Lbf_CtrlDisplay *w = shownBanner();
  ASSERT_NE(w, nullptr);
  bool cancelado = true;
  display.CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"), QStringLiteral("ZDLVcpte"),
                        QStringLiteral("Espere por favor"));
  EXPECT_FALSE(cancelado);
  EXPECT_EQ(lines(*w), (QStringList{"Iniciando Aplicacion", "ZDLVcpte", "Espere por favor"}));
  display.CartelMostrar(cancelado, QStringLiteral("Uno"));
  EXPECT_EQ(lines(*w), (QStringList{"Uno", "ZDLVcpte", "Espere por favor"}));
  display.CartelMostrar(cancelado, std::nullopt, runtime::Null(), 42);
  EXPECT_EQ(lines(*w), (QStringList{"Uno", "", "42"}));
}

// After a click the button reads Abortado and every later CartelMostrar reports cancelled. It is
// called twice to show that one read does not consume the state; only closing and opening again
// clears it.
TEST_F(Banner, ACancelIsSeenUntilTheBannerIsClosedAndOpenedAgain) {
  display.CartelInicio(QStringLiteral("T"), 1);
  Lbf_CtrlDisplay *w = shownBanner();
  ASSERT_NE(w, nullptr);
  bool cancelado = true;
  display.CartelMostrar(cancelado);
  EXPECT_FALSE(cancelado);
  w->CmdDisplayCancelar->click();
  EXPECT_EQ(w->CmdDisplayCancelar->text(), QStringLiteral("Abortado"));
  for (int i = 0; i < 2; ++i) {
    cancelado = false;
    display.CartelMostrar(cancelado, QStringLiteral("sigue"));
    EXPECT_TRUE(cancelado) << "call " << i;
  }
  display.CartelCerrar();
  EXPECT_TRUE(banners().isEmpty());
  display.CartelInicio(QStringLiteral("T"), 1);
  display.CartelMostrar(cancelado);
  EXPECT_FALSE(cancelado);
}

// Closing twice before any opening must create nothing, and a display destroyed unused must not
// leave a window for TearDown to find.
TEST_F(Banner, ClosingWithoutOpeningDoesNothing) {
  display.CartelCerrar();
  display.CartelCerrar();
  EXPECT_TRUE(banners().isEmpty());
  Dll_Display other;  // destroyed without any call
}

// Frames are compared by their raw pixel bytes, so the set holds 12 entries only if all twelve
// images differ.
TEST_F(Banner, TheAnimationShowsFrameOneAtLoadThenCyclesTwelveFrames) {
  const QList<QPixmap> frames = banner::AnimationFrames();
  ASSERT_EQ(frames.size(), 12);
  QSet<QByteArray> distinct;
  for (const QPixmap &frame : frames) {
    EXPECT_EQ(frame.size(), QSize(32, 32));
    const QImage image = frame.toImage();
    distinct.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
  }
  EXPECT_EQ(distinct.size(), 12);

  display.CartelInicio(QStringLiteral("T"), 0);
  Lbf_CtrlDisplay *w = shownBanner();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 100);
  EXPECT_EQ(w->CuadroMostrado(), 1);
  EXPECT_EQ(w->FrameActual, 0);
  w->Timer1->stop();  // the ticks below are the test's own
  QList<int> shown;
  // CuadroMostrado is 1-based while FrameActual starts at 0, so the first tick shows frame 1
  // again. Tick 0 shows 1, tick 11 shows 12, tick 12 wraps to 1 and tick 25 ends on 2. Each shown
  // number indexes frames at number minus one.
  for (int tick = 0; tick < 26; ++tick) {
    w->Timer1_Timer();
    shown.append(w->CuadroMostrado());
    EXPECT_EQ(w->Image1->pixmap().toImage(), frames[w->CuadroMostrado() - 1].toImage());
  }
  const QList<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9,  10, 11, 12, 1,
                               2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1,  2};
  EXPECT_EQ(shown, expected);
}

// Changing window flags hides a Qt widget, so visibility is checked after each change as well as
// the stay-on-top hint.
TEST_F(Banner, SiempreVisibleKeepsItAboveOthersAndCanBeUndone) {
  display.CartelInicio(QStringLiteral("T"), 0);
  Lbf_CtrlDisplay *w = shownBanner();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  display.setSiempre_Visible(true);
  EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w->isVisible());
  display.setSiempre_Visible(false);
  EXPECT_FALSE(w->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(w->isVisible());
}

// Before RegisterBanner, the db::Banner() port shows nothing yet still resets cancelado. After it,
// the calls reach the banner display, which banner::Display() returns as the same object each
// time.
TEST_F(Banner, TheRegisteredPortDrivesTheProgramsBanner) {
  bool cancelado = true;
  db::Banner().CartelInicio(QStringLiteral("T"), 0);  // nothing registered: nothing shown
  db::Banner().CartelMostrar(cancelado, QVariant(QStringLiteral("x")), std::nullopt, std::nullopt);
  EXPECT_FALSE(cancelado);
  EXPECT_TRUE(banners().isEmpty());

  banner::RegisterBanner();
  db::Banner().CartelCerrar();  // closing first makes nothing
  EXPECT_TRUE(banners().isEmpty());
  db::Banner().CartelInicio(QStringLiteral("Conectando Base de Datos"), 0);
  db::Banner().CartelMostrar(cancelado, QVariant(QStringLiteral("Iniciando Aplicacion")), std::nullopt,
                             std::nullopt);
  Lbf_CtrlDisplay *w = shownBanner();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->LblCtrol[0]->text(), QStringLiteral("Iniciando Aplicacion"));
  EXPECT_EQ(&banner::Display(), &banner::Display());
  db::Banner().CartelCerrar();
  EXPECT_TRUE(banners().isEmpty());
}

}  // namespace
