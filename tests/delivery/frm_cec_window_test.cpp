// FrmCEC's window: its saved state between runs, its first size and place, the status bar and the
// totals band.
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>

#include "frm_cec_fixture.h"
#include "list_view.h"
#include "status_bar.h"

namespace {

// Round trip of the saved window state: a filter field, the title, an order option, a column width
// and the position are changed, and the window is closed. The test then reads the stored filter
// value from TA_CONFIG_FORM and loads the form a second time to see each value come back.
TEST_F(FrmCecTest, ClosingSavesTheWindowStateAndTheNextLoadRestoresIt) {
  FrmCEC &f = loaded();
  // The apostrophe in the value exercises quoting on both the save and the load, since it reaches
  // the SQL text and comes back in the field.
  f.Campo(QStringLiteral("Cliente_DESDE"))->setText(QStringLiteral("D'Alessandro"));
  f.TxtTitulo->setText(QStringLiteral("Entregas del día"));
  f.OptOrden[2]->setChecked(true);
  f.ListView1->SetColumnWidth(5, 3600);
  f.resize(f.width() - 100, f.height() - 80);  // it opened on the whole screen
  f.move(50, 40);
  f.close();
  Reconnect();
  const QList<QStringList> rows = Query(
      QStringLiteral("SELECT VALOR FROM TA_CONFIG_FORM WHERE FORMULARIO = 'FrmCEC' AND USUARIO = 'ADMIN' "
                     "AND NOMBRE = 'txtFields' AND DATAFIELD = 'Cliente_DESDE'"));
  // Exactly one row is allowed for this FORMULARIO, USUARIO, NOMBRE and DATAFIELD, so a second
  // save for the same field must not add a row.
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][0], QStringLiteral("D'Alessandro"));

  // Only the position is compared after the reload, not the size changed above.
  FrmCEC &again = loaded();
  EXPECT_EQ(again.Campo(QStringLiteral("Cliente_DESDE"))->text(), QStringLiteral("D'Alessandro"));
  EXPECT_EQ(again.TxtTitulo->text(), QStringLiteral("Entregas del día"));
  EXPECT_TRUE(again.OptOrden[2]->isChecked());
  EXPECT_EQ(again.ListView1->ColumnWidth(5), 3600);
  EXPECT_EQ(again.pos(), QPoint(50, 40));
  // Neither the close nor either load may raise a dialog.
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// With no stored row, the window must sit at the top-left of the available area and be within 40
// pixels of its width, without being maximized.
TEST_F(FrmCecTest, WithoutSavedStateTheWindowTakesTheScreenAndNoListCaptionIsCut) {
  FrmCEC &f = loaded();
  const QRect area = f.screen()->availableGeometry();
  EXPECT_EQ(f.pos(), area.topLeft());
  EXPECT_LE(f.width(), area.width());
  EXPECT_LE(f.height(), area.height());
  EXPECT_GT(f.width(), area.width() - 40);
  EXPECT_FALSE(f.isMaximized());
  // A section narrower than its size hint would cut its caption, so both lists are checked column
  // by column.
  for (ui::ListView *lv : {f.ListView1, f.ListView2})
    for (int c = 0; c < lv->ColumnHeaderCount(); ++c)
      EXPECT_GE(lv->header()->sectionSize(c), lv->header()->sectionSizeHint(c)) << c;
}

TEST_F(FrmCecTest, LoadFillsTheStatusBar) {
  FrmCEC &f = loaded();
  // Looks up a status bar panel by its key and returns the text it shows.
  auto panel = [&](const char *key) {
    return shell::PanelBarraEstado(f.sbStatusBar, QLatin1String(key))->text();
  };
  EXPECT_EQ(panel("SERVER"), QStringLiteral("Srv: SQLITE"));
  EXPECT_EQ(panel("USUARIO"), QStringLiteral("Uid: ADMIN"));
  EXPECT_EQ(panel("BASEDEDATOS"), QStringLiteral("Db: DEMO"));
  // Only the leading "1 " is fixed here; the rest of the panel text is not checked.
  EXPECT_TRUE(panel("CAJA").startsWith(QStringLiteral("1 "))) << panel("CAJA").toStdString();
  EXPECT_TRUE(panel("VERSION").startsWith(QStringLiteral("V.")));
  // At least one available size means the form was given an icon.
  EXPECT_FALSE(f.windowIcon().availableSizes().isEmpty());
}

TEST_F(FrmCecTest, EachTotalIsAFramedBoxUnderItsCaption) {
  FrmCEC &f = loaded();
  // The form is shown first so the layout has given the labels their real heights before they are
  // measured.
  f.show();
  for (QLabel *total : {f.LblCpte, f.LblBultos, f.LblKilos, f.LblM3, f.LblImporte}) {
    EXPECT_EQ(total->frameShape(), QFrame::Box) << total->objectName().toStdString();
    // The label must paint its own background behind the total.
    EXPECT_TRUE(total->autoFillBackground());
    // Tall enough for a line of text inside its frame.
    EXPECT_GE(total->height(), total->fontMetrics().height() + 2 * total->frameWidth());
  }
}

}  // namespace
