// The operator's day by keyboard on the demo database, with the default skin applied: Tab through
// the screen, Space on any column, the question before unsaved ticks are dropped, un-marking one
// delivered document, what the status bar says, failed scans, bad dates, switch 15, the sheet's
// window and the window's fit to the screen.
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "../demo/sqlite_probe.h"
#include "document_columns.h"
#include "frm_cec_fixture.h"
#include "list_view.h"
#include "sheet.h"
#include "toolbar.h"
#include "twips.h"
#include "window_state.h"

namespace {

using delivery::Col;
using delivery::DocumentColumn;
using Doc = QPair<QString, QString>;

// Start date that listed() writes into FECHA_DESDE before each load of the lists.
const QString kDesde = QStringLiteral("01/12/2025");
// Message box style every question here must carry: Yes and No buttons, a question icon, and the
// second button (No) as the default.
constexpr int kYesNoQuestion = ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2;

// Fixture that applies the Normal skin from the iTunes styles to the whole application for each
// test, so colours and focus look as they do for an operator.
class KeyboardTest : public FrmCecTest {
protected:
  void SetUp() override {
    FrmCecTest::SetUp();
    QFile skin(QStringLiteral(ZDLV_STYLES_DIR "/iTunes/Normal.qss"));
    ASSERT_TRUE(skin.open(QIODevice::ReadOnly));
    qApp->setStyleSheet(QString::fromUtf8(skin.readAll()));
  }
  void TearDown() override {
    FrmCecTest::TearDown();
    // The style sheet is cleared after the base teardown so no later test inherits the skin.
    qApp->setStyleSheet(QString());
  }

  FrmCEC &shown() {
    // Reuses the form already loaded in this test, so calling shown() or listed() again acts on
    // the same window.
    FrmCEC &f = form ? *form : loaded();
    f.show();
    f.activateWindow();
    // QTest key clicks go to the focused widget, so the window must be active before any key is
    // sent.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    return f;
  }
  // Fills the start date, picks the tab and presses Cargar, leaving the chosen list filled.
  FrmCEC &listed(int tab = FrmCEC::TabPendientes) {
    FrmCEC &f = shown();
    f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
    f.SSTab1->setCurrentIndex(tab);
    f.CmdGenerar->click();
    return f;
  }
  // A document is identified by its TC and IdComprobante, trimmed of the padding the list cells
  // carry.
  static Doc At(const ui::ListView *lv, int row) {
    return {lv->SubItems(row, Col(DocumentColumn::TC)).trimmed(),
            lv->SubItems(row, Col(DocumentColumn::IdComprobante)).trimmed()};
  }
  // The stamp as another workstation reads it: straight from the file, so an uncommitted save shows.
  QString Stamp(const Doc &d) const {
    const SqliteProbe probe(dir.file(QStringLiteral("DEMO.db")));
    // An empty result means the document has no delivery stamp.
    return probe
        .Value(QStringLiteral("SELECT FechaEntCpte FROM MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'")
                   .arg(d.first, d.second))
        .toString();
  }
  // Types the code and presses Return, the way a scanner would.
  static void Scan(FrmCEC &f, const QString &text) {
    f.TxtEscanear->setFocus();
    QTest::keyClicks(f.TxtEscanear, text);
    QTest::keyClick(f.TxtEscanear, Qt::Key_Return);
  }
  // The colour the field is painted with, away from its text and its border.
  static QColor Painted(QLineEdit *box) {
    return box->grab().toImage().pixelColor(box->width() - 8, box->height() / 2);
  }
};

TEST_F(KeyboardTest, TabVisitsEveryControlInScreenOrderOnEveryTab) {
  FrmCEC &f = shown();
  // Screen order is not array order: fields 4 and 5 come between 1 and 2.
  const QList<QWidget *> filtro = {f.txtFields[0], f.txtFields[1], f.txtFields[4], f.txtFields[5],
                                   f.txtFields[2], f.txtFields[3], f.txtFields[6], f.txtFields[7]};
  // FECHA RENDICION is disabled and the register combo hidden after the load, "Cargar" on the settings
  // tab: each is passed over.
  auto comunes = [&](bool cargar) {
    QList<QWidget *> order = filtro;
    // Cargar is only in the Tab order when the settings tab is not showing.
    if (cargar) order << f.CmdGenerar;
    return order + QList<QWidget *>{f.CmdMarcar, f.CmdDesmarcar, f.TxtEscanear, f.SSTab1->tabBar()};
  };
  const struct {
    int tab;
    QList<QWidget *> page;
  } cases[] = {
      {FrmCEC::TabPendientes, {f.ListView1}},
      {FrmCEC::TabEntregados, {f.ListView2}},
      {FrmCEC::TabConfiguracion,
       {f.TxtTitulo, f.txtFields[8], f.txtFields[9], f.OptOrden[0], f.LstCpte, f.chkcaja}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.tab);
    f.SSTab1->setCurrentIndex(c.tab);
    const QList<QWidget *> expected = comunes(c.tab != FrmCEC::TabConfiguracion) + c.page;
    // Focus starts on the first field. The loop stops at i equal to the list size, which maps to
    // expected[0], so the last Tab must wrap back to the first field. For example, with 13 widgets
    // the 13th Tab lands on txtFields[0] again.
    f.txtFields[0]->setFocus(Qt::OtherFocusReason);
    for (int i = 1; i <= expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), expected[i % expected.size()]) << "Tab " << i;
    }
    // After the wrap, Shift+Tab from the first field must reach the last widget and then walk down
    // to expected[0].
    for (int i = expected.size() - 1; i >= 0; --i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      ASSERT_EQ(QApplication::focusWidget(), expected[i]) << "Shift+Tab to " << i;
    }
  }
}

// Only the focused field is painted cyan (0, 255, 255), and the colour leaves it once Tab moves
// the focus on.
TEST_F(KeyboardTest, TheFocusedFieldIsCyanUnderTheSkin) {
  FrmCEC &f = shown();
  QLineEdit *cliente = f.txtFields[4];
  QLineEdit *zona = f.txtFields[6];
  cliente->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(Painted(cliente), QColor(0, 255, 255));
  EXPECT_NE(Painted(zona), QColor(0, 255, 255));
  QTest::keyClick(cliente, Qt::Key_Tab);
  EXPECT_NE(Painted(cliente), QColor(0, 255, 255));
}

// Space on a cell of the Razon Social column still ticks the row. LblMarcCpte counts the ticked
// rows: it goes 1, then 2, then back to 1 when Space hits row 3 a second time.
TEST_F(KeyboardTest, SpaceTicksTheCurrentRowFromAnyColumnAndTheMarkedFiguresFollow) {
  FrmCEC &f = listed();
  ASSERT_GT(f.ListView1->Count(), 3);
  f.ListView1->setFocus();
  f.ListView1->setCurrentIndex(f.ListView1->items()->index(2, Col(DocumentColumn::RazonSocial)));
  QTest::keyClick(f.ListView1, Qt::Key_Space);
  EXPECT_TRUE(f.ListView1->Checked(2));
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("1"));
  QTest::keyClick(f.ListView1, Qt::Key_Down);
  QTest::keyClick(f.ListView1, Qt::Key_Space);
  EXPECT_TRUE(f.ListView1->Checked(3));
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("2"));
  QTest::keyClick(f.ListView1, Qt::Key_Space);
  EXPECT_FALSE(f.ListView1->Checked(3));
  EXPECT_EQ(f.LblMarcCpte->text(), QStringLiteral("1"));
}

TEST_F(KeyboardTest, UnsavedTicksAreNeverDroppedWithoutAQuestion) {
  // "2" matches the two rows ticked in each run (rows 1 and 3).
  const QString pregunta = QStringLiteral("Hay 2 comprobantes marcados sin grabar. ¿Desea descartarlos?");
  struct Way {
    const char *name;
    std::function<void(FrmCEC &)> act;
    bool closes;
  };
  const Way ways[] = {
      {"Cargar", [](FrmCEC &f) { f.CmdGenerar->click(); }, false},
      {"Cancelar", [](FrmCEC &f) { f.Ribbex1_Comando(QStringLiteral("CANCELAR")); }, false},
      {"Cerrar", [](FrmCEC &f) { f.Ribbex1_Comando(QStringLiteral("CERRAR")); }, true},
      {"close button", [](FrmCEC &f) { f.close(); }, true},
  };
  for (const Way &way : ways) {
    // Four ways times two answers give eight runs, and each run must ask exactly once.
    for (int answer : {ui::vbNo, ui::vbYes}) {
      SCOPED_TRACE(std::string(way.name) + (answer == ui::vbYes ? " Si" : " No"));
      FrmCEC &f = listed();
      f.ListView1->SetChecked(1, true);
      f.ListView1->SetChecked(3, true);
      dialogs.expectExact(pregunta, answer).title(QStringLiteral("Atención")).style(kYesNoQuestion);
      way.act(f);
      EXPECT_EQ(dialogs.pending(), 0);
      // No must leave the window open and the same two rows ticked. Yes closes the window for
      // Cerrar and the close button, and clears every tick for Cargar and Cancelar.
      if (answer == ui::vbNo) {
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(f.ListView1->items()->checkedRows(), (QList<int>{1, 3}));
      } else if (way.closes) {
        EXPECT_FALSE(f.isVisible());
      } else {
        EXPECT_EQ(f.ListView1->items()->checkedCount(), 0);
      }
      // The form is dropped and the shared connection released so the next run starts from a fresh
      // load.
      form->hide();
      form.reset();
      db::ReleaseSharedConnection();
    }
  }
  // Nothing asks when nothing would be lost.
  FrmCEC &f = listed();
  f.Ribbex1_Comando(QStringLiteral("CANCELAR"));
  // Eight questions in all, one per run; the final Cancelar with nothing ticked must add none.
  EXPECT_TRUE(dialogs.shown().size() == 8) << dialogs.shown().size();
}

TEST_F(KeyboardTest, OneDeliveredDocumentIsUnmarkedBySpaceOrScanBehindAQuestion) {
  // Three documents delivered first, from the pending list.
  FrmCEC &f = listed();
  ASSERT_GT(f.ListView1->Count(), 3);
  // The keys of the first three pending documents are remembered so they can be found again in the
  // delivered list.
  const Doc a = At(f.ListView1, 0), b = At(f.ListView1, 1), c = At(f.ListView1, 2);
  for (int row : {0, 1, 2}) f.ListView1->SetChecked(row, true);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(f.sbStatusBar->currentMessage(), QStringLiteral("Se marcaron 3 comprobantes como entregados."));

  // listed() returns the same form, so f now shows the delivered tab.
  listed(FrmCEC::TabEntregados);
  auto rowOf = [&](const Doc &d) {
    for (int r = 0; r < f.ListView2->Count(); ++r)
      if (At(f.ListView2, r) == d) return r;
    return -1;
  };
  const int rowA = rowOf(a);
  ASSERT_GE(rowA, 0);
  ASSERT_GE(rowOf(c), 0);
  // The delivered list has no checkboxes, yet its rows still report Checked, which marks them as
  // delivered.
  EXPECT_FALSE(f.ListView2->Checkboxes());

  // Space on the row: answered No, then Yes; the row shows struck out.
  f.ListView2->setFocus();
  f.ListView2->setCurrentIndex(f.ListView2->items()->index(rowA, Col(DocumentColumn::Localidad)));
  const QString quitar = QStringLiteral("¿Desea quitarle la fecha de entrega al comprobante %1 %2?");
  dialogs.expectExact(quitar.arg(a.first, a.second), ui::vbNo).style(kYesNoQuestion);
  QTest::keyClick(f.ListView2, Qt::Key_Space);
  // Answering No leaves the row ticked.
  EXPECT_TRUE(f.ListView2->Checked(rowA));
  dialogs.expectExact(quitar.arg(a.first, a.second), ui::vbYes).style(kYesNoQuestion);
  QTest::keyClick(f.ListView2, Qt::Key_Space);
  EXPECT_FALSE(f.ListView2->Checked(rowA));
  // The struck-out font in column 2 marks a row whose stamp will be removed on save.
  EXPECT_TRUE(f.ListView2->items()
                  ->data(f.ListView2->items()->index(rowA, 2), Qt::FontRole)
                  .value<QFont>()
                  .strikeOut());

  // The scan box un-ticks the scanned one after the same question.
  dialogs.expectExact(quitar.arg(c.first, c.second), ui::vbYes);
  Scan(f, c.first + c.second);
  EXPECT_FALSE(f.ListView2->Checked(rowOf(c)));
  // Of all the delivered rows, only a and c are unticked.
  EXPECT_EQ(f.ListView2->Count() - f.ListView2->items()->checkedCount(), 2);

  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(f.sbStatusBar->currentMessage(),
            QStringLiteral("Se quitó la fecha de entrega a 2 comprobantes."));
  // Stamp reads the database file directly, so an empty value proves the removal reached the file.
  // Document b, never unticked, keeps its stamp.
  EXPECT_TRUE(Stamp(a).isEmpty());
  EXPECT_TRUE(Stamp(c).isEmpty());
  EXPECT_FALSE(Stamp(b).isEmpty());
  EXPECT_EQ(dialogs.pending(), 0);
}

// The first pending document is delivered and the list reloaded. Scanning it must then report that
// it was already delivered, and a code that matches nothing must report that it does not exist.
TEST_F(KeyboardTest, AFailedScanIsLoudAndSaysWhy) {
  FrmCEC &f = listed();
  const Doc first = At(f.ListView1, 0);
  f.ListView1->SetChecked(0, true);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  listed();

  const struct {
    QString scanned;
    const char *reason;
  } cases[] = {
      {first.first + first.second, "ya fue entregado el "},
      {QStringLiteral("ZZ99999999"), "no existe ese comprobante"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reason);
    Scan(f, c.scanned);
    EXPECT_TRUE(f.sbStatusBar->currentMessage().contains(QLatin1String(c.reason)))
        << f.sbStatusBar->currentMessage().toStdString();
    // A failed scan sets the status bar's "aviso" property to "error" and paints the scan box with
    // a red component of 230.
    EXPECT_EQ(f.sbStatusBar->property("aviso").toString(), QStringLiteral("error"));
    EXPECT_EQ(Painted(f.TxtEscanear).red(), 230);
    // Any further key clears the failed-scan flag on the box.
    QTest::keyClick(f.TxtEscanear, Qt::Key_A);
    EXPECT_FALSE(f.TxtEscanear->property("escaneoFallido").toBool());
    f.TxtEscanear->clear();
  }
  // A good scan puts the status bar back to its plain colour.
  Scan(f, At(f.ListView1, 0).first + At(f.ListView1, 0).second);
  EXPECT_TRUE(f.ListView1->Checked(0));
  EXPECT_TRUE(f.sbStatusBar->property("aviso").toString().isEmpty());
  f.ListView1->SetChecked(0, false);
}

// The same message follows three ways of using an invalid date: Return, Cargar and Tab. Each time
// the focus must stay in or come back to FECHA_HASTA.
TEST_F(KeyboardTest, ABadDateIsSaidInSpanishKeepsTheFocusAndRunsNothing) {
  FrmCEC &f = shown();
  QLineEdit *hasta = f.Campo(QStringLiteral("FECHA_HASTA"));
  hasta->setFocus();
  QTest::keyClicks(hasta, QStringLiteral("32/13/2026"));
  dialogs.expectExact(QStringLiteral("La fecha 32/13/2026 no es válida"));
  QTest::keyClick(hasta, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), hasta);

  dialogs.expectExact(QStringLiteral("La fecha 32/13/2026 no es válida"));
  f.CmdGenerar->click();
  EXPECT_EQ(f.ListView1->Count(), 0);
  // An empty total shows the load was stopped before any query.
  EXPECT_TRUE(f.LblCpte->text().isEmpty());  // the query never ran
  EXPECT_EQ(QApplication::focusWidget(), hasta);

  // Leaving it by Tab: said once the focus has moved, and the focus comes back.
  dialogs.expectExact(QStringLiteral("La fecha 32/13/2026 no es válida"));
  QTest::keyClick(hasta, Qt::Key_Tab);
  // Pending events are processed so the focus can return to the field.
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), hasta);

  // An empty field keeps its meaning.
  hasta->clear();
  f.Campo(QStringLiteral("FECHA_DESDE"))->setText(kDesde);
  f.CmdGenerar->click();
  EXPECT_GT(f.ListView1->Count(), 0);
  EXPECT_EQ(dialogs.pending(), 0);
}

// After a load, switch 15 is on. Cancelar turns it off and disables the REPORTE button, and saving
// with nothing ticked reports that nothing was saved.
TEST_F(KeyboardTest, CancelTurnsTheReportSwitchOffAndAnEmptySaveSaysSo) {
  FrmCEC &f = listed();
  EXPECT_TRUE(f.Ribbex1->Switch(15));
  f.Ribbex1_Comando(QStringLiteral("CANCELAR"));
  EXPECT_FALSE(f.Ribbex1->Switch(15));
  EXPECT_FALSE(f.Ribbex1->Boton(QStringLiteral("REPORTE"))->isEnabled());

  listed();
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(f.sbStatusBar->currentMessage(),
            QStringLiteral("No había comprobantes marcados: no se grabó nada."));
}

// QPointer turns null if the sheet is deleted, so either a deleted or a hidden sheet counts as
// closed: first by Esc on the sheet, then by closing the form.
TEST_F(KeyboardTest, TheSheetClosesWithEscAndWithTheWindow) {
  FrmCEC &f = shown();
  maker::SheetWindow *sheet = f.MostrarPlanilla();
  ASSERT_NE(sheet, nullptr);
  QPointer<QWidget> one(sheet);
  QTest::keyClick(one.data(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(one.isNull() || !one->isVisible());

  QPointer<QWidget> two(f.MostrarPlanilla());
  ASSERT_FALSE(two.isNull());
  f.Ribbex1_Comando(QStringLiteral("CERRAR"));
  QApplication::processEvents();
  EXPECT_TRUE(two.isNull() || !two->isVisible());
}

// The whole frame, from MarcoVentana's margins, must fit inside the available area.
TEST_F(KeyboardTest, TheWindowFillsTheScreenAndAStoredStateStaysWhollyOnIt) {
  FrmCEC &f = shown();
  const QRect area = f.screen()->availableGeometry();
  const QMargins marco = shell::MarcoVentana(&f);
  // The frame is only known once shown: the window takes the area within the guess of it.
  EXPECT_EQ(f.pos(), area.topLeft());
  EXPECT_TRUE(area.contains(QRect(f.pos(), f.size().grownBy(marco))));
  EXPECT_GE(f.width(), area.width() - 40);
  EXPECT_GE(f.height(), area.height() - 80);
  EXPECT_FALSE(f.isMaximized());

  // Saved bigger and further than the screen: back whole on it.
  f.resize(area.width() + 400, area.height() + 300);
  f.move(area.right() - 100, area.bottom() - 50);
  f.close();
  form.reset();
  db::ReleaseSharedConnection();
  FrmCEC &again = loaded();
  const QMargins m = shell::MarcoVentana(&again);
  const QRect whole(again.pos(), again.size().grownBy(m));
  EXPECT_TRUE(area.contains(whole)) << whole.x() << "," << whole.y() << " " << whole.width() << "x"
                                    << whole.height();
}

// Columns 1 and 3 are set to grow. At 900 pixels they share the space left over while columns 0
// and 2 keep one width, and all four sum to the viewport's width.
TEST(WindowFit, TextColumnsShareTheExtraWidthAndKeepTheirOwn) {
  ui::ListView lv;
  for (const char *caption : {"TC", "Razon Social", "Importe", "Localidad"})
    lv.AddColumnHeader(QLatin1String(caption), 1200);
  lv.SetGrowColumns({1, 3});
  lv.resize(900, 200);
  lv.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
  int total = 0;
  for (int c = 0; c < 4; ++c) total += lv.header()->sectionSize(c);
  EXPECT_EQ(total, lv.viewport()->width());
  EXPECT_EQ(lv.header()->sectionSize(0), lv.header()->sectionSize(2));
  EXPECT_GT(lv.header()->sectionSize(1), lv.header()->sectionSize(0) + 100);
  EXPECT_NEAR(lv.header()->sectionSize(1), lv.header()->sectionSize(3), 1);
  // The stored width stays at 1200 even while columns 1 and 3 are widened on screen.
  for (int c = 0; c < 4; ++c) EXPECT_EQ(lv.ColumnWidth(c), 1200) << c;  // what a saved layout keeps
  // Narrower again: the columns go back to their own widths.
  lv.resize(200, 200);
  QApplication::processEvents();
  EXPECT_EQ(lv.header()->sectionSize(1), lv.header()->sectionSize(0));
}

// The rectangle's position is the frame's top-left and its size is the inner size, so the frame
// adds 16 to the width and 40 to the height. The largest inner size is 1024 - 16 = 1008 by 738 -
// 40 = 698. A 600 by 400 window off the bottom right moves to 1024 - 616 = 408 and 738 - 440 =
// 298.
TEST(WindowFit, DentroDePantallaKeepsTheWholeFrameInside) {
  const QRect area(0, 0, 1024, 738);
  const QMargins marco(8, 32, 8, 8);
  const struct {
    QRect saved, expected;
  } cases[] = {
      {{100, 50, 600, 400}, {100, 50, 600, 400}},    // fits: unchanged
      {{0, 0, 1280, 1024}, {0, 0, 1008, 698}},       // too big: shrunk to the area
      {{900, 600, 600, 400}, {408, 298, 600, 400}},  // off the bottom right: moved back
      {{-300, -40, 600, 400}, {0, 0, 600, 400}},     // off the top left
      {{500, 500, 2000, 2000}, {0, 0, 1008, 698}},   // both
  };
  for (const auto &c : cases)
    EXPECT_EQ(shell::DentroDePantalla(c.saved, area, marco), c.expected) << c.saved.x();
}

}  // namespace
