// The paper loop on the demo database: the "Hoja de reparto" printed from the screen, its barcodes
// read back from the pages, and those keys scanned into the box tick exactly the sheet's documents.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include "document_columns.h"
#include "frm_cec_fixture.h"
#include "list_model.h"
#include "list_view.h"
#include "printed_codes.h"
#include "report_engine.h"
#include "toolbar.h"

namespace {

using delivery::Col;
using delivery::DocumentColumn;

class DeliverySheetScreenTest : public FrmCecTest {
protected:
  void TearDown() override {
    maker::ReleaseReports();
    FrmCecTest::TearDown();
  }

  FrmCEC &listed() {
    FrmCEC &f = loaded();
    f.Campo(QStringLiteral("FECHA_DESDE"))->setText(QStringLiteral("01/12/2025"));
    f.SSTab1->setCurrentIndex(FrmCEC::TabPendientes);
    f.CmdGenerar->click();
    return f;
  }

  static QString Key(const ui::ListView *lv, int row) {
    return lv->SubItems(row, Col(DocumentColumn::TC)).trimmed() +
           lv->SubItems(row, Col(DocumentColumn::IdComprobante)).trimmed();
  }

  static QSet<int> Ticked(const ui::ListView *lv) {
    QSet<int> rows;
    for (int r = 0; r < lv->Count(); ++r)
      if (lv->Checked(r)) rows.insert(r);
    return rows;
  }
};

}  // namespace

TEST_F(DeliverySheetScreenTest, ScanningEveryKeyOfThePrintedSheetTicksExactlyItsDocuments) {
  FrmCEC &f = listed();
  ui::ListView *lv = f.ListView1;
  const int n = lv->Count();
  ASSERT_GT(n, 12);
  // The operator ticks the documents of one trip; the sheet carries those only.
  QSet<int> trip;
  for (int r = 0; r < n; r += 3) trip.insert(r);
  for (int r : trip) lv->SetChecked(r, true);

  Q_EMIT f.Ribbex1->Comando(QStringLiteral("HOJA"));
  const QString pdf = maker::Reports().LastFile();
  ASSERT_TRUE(pdf.startsWith(dir.file(QStringLiteral("Reportes/HojaReparto_")))) << pdf.toStdString();
  const QStringList read = DecodePdfBarcodes(pdf, dir.path());
  ASSERT_EQ(read.size(), trip.size());

  // The paper comes back: nothing ticked, then every key scanned.
  for (int r = 0; r < n; ++r) lv->SetChecked(r, false);
  for (const QString &key : read) {
    QTest::keyClicks(f.TxtEscanear, key);
    QTest::keyClick(f.TxtEscanear, Qt::Key_Return);
  }
  EXPECT_EQ(Ticked(lv), trip);
  QSet<QString> keys;
  for (int r : trip) keys.insert(Key(lv, r));
  EXPECT_EQ(QSet<QString>(read.begin(), read.end()), keys);
}

TEST_F(DeliverySheetScreenTest, WithNothingTickedTheSheetCarriesTheWholeList) {
  FrmCEC &f = listed();
  ASSERT_TRUE(f.Ribbex1->Boton(QStringLiteral("HOJA"))->isEnabled());
  const QString pdf = f.ImprimirHojaReparto();
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_EQ(DecodePdfBarcodes(pdf, dir.path()).size(), f.ListView1->Count());
}

TEST_F(DeliverySheetScreenTest, AnEmptyListPrintsNothingAndSaysWhy) {
  FrmCEC &f = loaded();
  dialogs.expect(QStringLiteral("No hay comprobantes pendientes en la lista."))
      .title(QStringLiteral("Hoja de reparto"));
  EXPECT_EQ(f.ImprimirHojaReparto(), QString());
  EXPECT_TRUE(QDir(dir.file(QStringLiteral("Reportes"))).entryList({QStringLiteral("*.pdf")}).isEmpty());
}
