/*
 * Checks how the lookup picker sizes its columns from CONSULTASLEN.QVL. Each line there is a
 * quoted table name followed by quoted, "|"-separated widths in twips. Load builds a fresh picker
 * from a SQL text and runs Form_Load, which reads the file, and Widths reads the column widths
 * back. On Form_Unload with GrabarCfg set, the current widths are written as the table's last line
 * and other tables' lines are kept. CalcularAncho sizes the container, scroll bar, search boxes
 * and window from the widths.
 */
#include "column_layout.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

#include "lookup_fixture.h"
#include "twips.h"

namespace {

class ColumnLayoutTest : public LookupTest {
protected:
  void SetUp() override {
    LookupTest::SetUp();
    Open();
  }
  void TearDown() override {
    picker.reset();
    LookupTest::TearDown();
  }

  void WriteLayout(const QByteArray &contents) {
    QFile f(dir.file(QStringLiteral("CONSULTASLEN.QVL")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
  }
  QByteArray ReadLayout() const {
    QFile f(dir.file(QStringLiteral("CONSULTASLEN.QVL")));
    // A missing file reads as "(none)", which no expected content matches, so no test passes on an
    // absent file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
  }

  // Three columns over TA_ZONAS: CODIGO, DESCRIPCION, CODIGO again.
  lookup::Lib_FrmCons3 &Load(
      const QString &sql = QStringLiteral("select CODIGO, DESCRIPCION, CODIGO AS C2 from TA_ZONAS")) {
    picker = std::make_unique<lookup::Lib_FrmCons3>();
    picker->SQL = sql;
    picker->Form_Load();
    return *picker;
  }
  QList<int> Widths() const {
    QList<int> w;
    for (int i = 0; i < picker->ListView1->ColumnHeaderCount(); ++i) w << picker->ListView1->ColumnWidth(i);
    return w;
  }

  std::unique_ptr<lookup::Lib_FrmCons3> picker;
};

TEST_F(ColumnLayoutTest, LinesAreTwoQuotedFields) {
  const auto l = lookup::LeerLineaAnchos(QStringLiteral("\"VT_CLIENTES\",\"1440|4000|1200|\""));
  ASSERT_TRUE(l.has_value());
  EXPECT_EQ(l->tabla, QStringLiteral("VT_CLIENTES"));
  EXPECT_EQ(l->anchos, QStringLiteral("1440|4000|1200|"));
  EXPECT_EQ(lookup::EscribirLineaAnchos(*l), QStringLiteral("\"VT_CLIENTES\",\"1440|4000|1200|\""));
  EXPECT_FALSE(lookup::LeerLineaAnchos(QStringLiteral("VT_CLIENTES,1440|")).has_value());
  EXPECT_FALSE(lookup::LeerLineaAnchos(QStringLiteral("\"VT_CLIENTES\"")).has_value());
  // A whole width prints without a decimal part, any other with it.
  EXPECT_EQ(lookup::TextoAncho(1440.0f), QStringLiteral("1440"));
  EXPECT_EQ(lookup::TextoAncho(1234.5f), QStringLiteral("1234.5"));
  // 0 is a width (the column hidden); text, a sign, nothing or a number of 20 digits is not.
  const QList<std::optional<double>> w =
      lookup::AnchosDeLinea(QStringLiteral("1440|basura|-5|0||0.5|12345678901234567890|300"));
  ASSERT_EQ(w.size(), 7);
  EXPECT_EQ(w[0], 1440.0);
  EXPECT_FALSE(w[1].has_value());
  EXPECT_FALSE(w[2].has_value());
  EXPECT_EQ(w[3], 0.0);
  EXPECT_FALSE(w[4].has_value());
  EXPECT_EQ(w[5], 0.5);
  EXPECT_FALSE(w[6].has_value());
}

// A 0 sets the width to 0 and hides the section. "-600" is not a width, so the third column keeps
// the width its field gave it.
TEST_F(ColumnLayoutTest, AStoredWidthOfZeroHidesTheColumnAndDamagedEntriesHideNone) {
  const QList<int> propios = [&] {
    Load();
    return Widths();
  }();
  WriteLayout("\"TA_ZONAS\",\"900|0|-600|\"\r\n");
  lookup::Lib_FrmCons3 &d = Load();
  EXPECT_EQ(Widths(), (QList<int>{900, 0, propios[2]}));
  EXPECT_TRUE(d.ListView1->header()->isSectionHidden(1));
  EXPECT_FALSE(d.ListView1->header()->isSectionHidden(2));
}

// Unload with GrabarCfg left untouched writes no file.
TEST_F(ColumnLayoutTest, WithoutALayoutFileTheFieldWidthsStayAndNothingIsWritten) {
  lookup::Lib_FrmCons3 &d = Load();
  const QList<int> antes = Widths();
  EXPECT_GT(antes.value(1), 0);
  // The boxes sit over their columns.
  EXPECT_EQ(d.CmbSearch.at(1)->x(), d.ListView1->header()->sectionPosition(1));
  d.Form_Unload();
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("CONSULTASLEN.QVL"))));
}

TEST_F(ColumnLayoutTest, TheLastLineOfTheTableWinsAndOddLinesAreHarmless) {
  // Table names match without regard to letter case, and matching lines apply in order. The
  // lower-case line sets 1500 for all three columns, then the last line sets 900 and 3000, and its
  // unreadable "x" leaves the 1500. Entries past the third column are ignored, and unquoted lines
  // or other tables change nothing.
  WriteLayout(
      "\"ta_zonas\",\"1500|1500|1500|\"\r\n"
      "basura sin comillas\r\n"
      "\"OTRA\",\"99|99|99|\"\r\n"
      "\"TA_ZONAS\",\"900|3000|x|600|750|\"\r\n");
  Load();
  EXPECT_EQ(Widths(), (QList<int>{900, 3000, 1500}));
}

TEST_F(ColumnLayoutTest, AShortLineStopsTheReading) {
  const QList<int> propios = [&] {
    Load();
    return Widths();
  }();
  // The first line has fewer entries than columns, so the reading ends there. The first column
  // takes 900, the others keep their field widths, and the full line after it is never applied.
  WriteLayout("\"TA_ZONAS\",\"900|\"\r\n\"TA_ZONAS\",\"600|600|600|\"\r\n");
  Load();
  EXPECT_EQ(Widths(), (QList<int>{900, propios[1], propios[2]}));
}

TEST_F(ColumnLayoutTest, StockArticlesUseTheLineOfTheArticleView) {
  WriteLayout("\"VT_MA_ARTICULOS\",\"600|1200|1800|\"\r\n");
  picker = std::make_unique<lookup::Lib_FrmCons3>();
  // A query on Stk_ma_articulos is stored and looked up as VT_MA_ARTICULOS.
  picker->SQL = QStringLiteral("select IDARTICULO, DESCRIPCION, Stock from Stk_ma_articulos");
  picker->Form_Load();
  EXPECT_EQ(Widths(), (QList<int>{600, 1200, 1800}));
  EXPECT_EQ(picker->TablaActual(), QStringLiteral("VT_MA_ARTICULOS"));
}

TEST_F(ColumnLayoutTest, CalcularAnchoSizesContainerScrollBarAndWindow) {
  lookup::Lib_FrmCons3 &d = Load();
  auto setWidths = [&](std::initializer_list<int> w) {
    int i = 0;
    for (int x : w) d.ListView1->SetColumnWidth(i++, x);
    d.CalcularAncho();
  };
  const double dpi = d.logicalDpiX();
  // The widths add up to 9990: the container is 360 twips wider, and the scroll bar spans the
  // 9990.
  setWidths({4995, 4995, 0});
  EXPECT_EQ(ui::PixelsToTwips(d.picFields->width(), dpi), 10350);
  EXPECT_EQ(d.HScroll1->maximum(), 6498);
  EXPECT_EQ(ui::PixelsToTwips(d.HScroll1->width(), dpi), 9990);
  EXPECT_EQ(d.CmbSearch.at(1)->x(), d.ListView1->header()->sectionPosition(1));
  EXPECT_EQ(ui::PixelsToTwips(d.CmbSearch.at(1)->width(), dpi), 4995 - 45);  // 50 twips less, in whole pixels

  const int pantalla = ui::PixelsToTwips(d.screen()->geometry().width(), dpi);
  setWidths({1500, 1500, 1500});
  // Narrow columns give a window of the columns plus 360 and 280 twips, within 15 twips for pixel
  // rounding.
  EXPECT_NEAR(ui::PixelsToTwips(d.width(), dpi), 4500 + 360 + 280, 15);
  setWidths({15000, 15000, 15000});
  EXPECT_EQ(d.HScroll1->maximum(), 32700);
  // Columns wider than the screen cap the window at the screen width less 480 twips.
  EXPECT_NEAR(ui::PixelsToTwips(d.width(), dpi), pantalla - 480, 15);
}

TEST_F(ColumnLayoutTest, SavingKeepsOtherTablesAndPutsThisOneLast) {
  WriteLayout("\"TA_ZONAS\",\"1|2|3|\"\r\n\"U\",\"10|\"\r\n\"V\",\"20|\"\r\n");
  lookup::Lib_FrmCons3 &d = Load();
  // With GrabarCfg set, unload drops the old TA_ZONAS line and writes the new one after U and V,
  // leaving no CONSULTASLEN.AUX.
  d.GrabarCfg = true;
  d.ListView1->SetColumnWidth(0, 1440);
  d.ListView1->SetColumnWidth(1, 4005);
  d.ListView1->SetColumnWidth(2, 1200);
  d.Form_Unload();
  EXPECT_EQ(ReadLayout(),
            QByteArray("\"U\",\"10|\"\r\n\"V\",\"20|\"\r\n\"TA_ZONAS\",\"1440|4005|1200|\"\r\n"));
  EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("CONSULTASLEN.AUX"))));

  // With no file left, saving creates one holding only this table's line.
  QFile::remove(dir.file(QStringLiteral("CONSULTASLEN.QVL")));
  lookup::Lib_FrmCons3 &e =
      Load(QStringLiteral("select IdFamilia, Descripcion, IdFamilia AS C2 from TA_FAMILIAS"));
  e.GrabarCfg = true;
  e.ListView1->SetColumnWidth(0, 600);
  e.ListView1->SetColumnWidth(1, 600);
  e.ListView1->SetColumnWidth(2, 600);
  e.Form_Unload();
  EXPECT_EQ(ReadLayout(), QByteArray("\"TA_FAMILIAS\",\"600|600|600|\"\r\n"));
}

}  // namespace
