// The delivery sheet as a driver's scanner sees it: each page printed at 300 dpi, every barcode read
// back by zbarimg as its document's key, bars drawn as vectors at a size a handheld scanner reads.
#include "delivery_sheet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "maker_test_support.h"
#include "printed_codes.h"
#include "qt_gtest.h"

namespace {

using runtime::Currency;

// Builds a sheet of `documents` rows whose keys are all distinct. The types cycle through four
// codes, the point of sale through 1 to 3 and the suffix letter through A to C, and the middle
// number grows by 37 for each row. Row 0, for example, gets key "FA000100000480A".
maker::DeliverySheetData Sheet(int documents) {
  maker::DeliverySheetData data;
  data.empresa = QStringLiteral("Distribuidora D'Amico S.A.");
  data.filtro = QStringLiteral("Fecha: desde 01/03/2026; Tipos: FA, NC");
  data.impreso = QDateTime(QDate(2026, 3, 15), QTime(9, 30));
  data.vendedores.insert(QStringLiteral("1"), QStringLiteral("Gómez"));
  const char *types[] = {"FA", "FB", "NC", "ND"};
  for (int i = 0; i < documents; ++i) {
    maker::DeliverySheetRow r;
    r.tc = QLatin1String(types[i % 4]);
    r.numero = QStringLiteral("%1%2%3")
                   .arg(1 + i % 3, 4, 10, QLatin1Char('0'))
                   .arg(480 + i * 37, 8, 10, QLatin1Char('0'))
                   .arg(QChar(u'A' + i % 3));
    r.clave = r.tc + r.numero;
    r.fecha = QStringLiteral("0%1/03/2026").arg(1 + i % 9);
    r.cuenta = QStringLiteral("%1").arg(100 + i, 6, 10, QLatin1Char('0'));
    r.nombre = QStringLiteral("Almacén %1 de Peñalolén").arg(i);
    r.domicilio = QStringLiteral("Av. Siempreviva %1").arg(700 + i);
    r.localidad = QStringLiteral("Córdoba");
    // Seller codes keep their leading blanks and alternate out of order (row 0 is seller 2), so
    // the sheet must group rows by seller rather than keep the row order.
    r.vendedor = i % 3 == 0 ? QStringLiteral("   2") : QStringLiteral("   1");  // sellers interleaved
    r.bultos = Currency::fromDouble(1 + i % 4);
    r.kg = Currency::fromDouble(12.5 * (i + 1));
    r.m3 = Currency::fromDouble(0.125);
    // Row 3 is given a negative amount.
    r.importe = Currency::fromDouble(i == 3 ? -150.75 : 1000 + i);
    data.rows << r;
  }
  return data;
}

// Runs a command-line tool and returns whatever it printed. The exit code is not checked, and if
// the tool fails to start or times out after 60 s, the text read so far, possibly empty, is
// returned.
QString Output(const QString &program, const QStringList &args) {
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

// Twenty-five documents are enough to need at least two pages, which the page checks below rely
// on.
TEST(DeliverySheet, EveryBarcodeReadsBackAsItsKeyFromAPagePrintedAt300Dpi) {
  PinnedLocale es(QStringLiteral("es_AR"));
  QTemporaryDir dir;
  const maker::DeliverySheetData data = Sheet(25);
  const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
  QString error;
  ASSERT_TRUE(maker::WriteDeliverySheet(data, pdf, &error)) << error.toStdString();

  QStringList keys;
  for (const maker::DeliverySheetRow &r : data.rows) keys << r.clave;
  QStringList read = DecodePdfBarcodes(pdf, dir.path());
  // Both lists are sorted, so reading order does not matter, but a missing, extra or duplicated
  // key still fails.
  keys.sort();
  read.sort();
  EXPECT_EQ(read, keys);

  // Vector bars: the PDF holds no picture at all.
  const QString images = Output(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
  // `pdfimages -list` prints two header lines and then one line per image, so exactly two lines
  // means no images.
  EXPECT_EQ(images.trimmed().split(QLatin1Char('\n')).size(), 2) << images.toStdString();  // the header only

  const QString text =
      Output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  // pdftotext ends each page with a form feed, so counting them gives the page count.
  const int pages = int(text.count(QLatin1Char('\f')));
  ASSERT_GE(pages, 2);
  EXPECT_EQ(text.count(QStringLiteral("Hoja de reparto")), pages);
  EXPECT_EQ(text.count(QStringLiteral("Fecha: desde 01/03/2026; Tipos: FA, NC")), pages);
  EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %1").arg(pages)));
  for (const QString &key : keys) EXPECT_TRUE(text.contains(key)) << key.toStdString();  // under its bars
  // One signature box per seller, after the seller's documents, which stay together.
  EXPECT_EQ(text.count(QStringLiteral("Firma del receptor")), 2);
  // Seller 1's block must come before seller 2's, even though row 0 belongs to seller 2.
  EXPECT_LT(text.indexOf(QStringLiteral("Vendedor: 1 - Gómez")), text.indexOf(QStringLiteral("Vendedor: 2")));
  EXPECT_TRUE(text.contains(QStringLiteral("Total: 25 comprobantes")));
}

TEST(DeliverySheet, BarsAreTallAndWideEnoughForAHandheldScanner) {
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
  ASSERT_TRUE(maker::WriteDeliverySheet(Sheet(1), pdf));
  constexpr int dpi = 300;
  const QList<QImage> pages = RenderPdfPages(pdf, dir.path(), dpi);
  ASSERT_EQ(pages.size(), 1);
  const QImage page = pages[0].convertToFormat(QImage::Format_Grayscale8);
  auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
  // The barcode is the right-most ink of the document's line: the tallest dark column there.
  int tallest = 0, barX = -1, barTop = 0;
  // Scans only the right third of the page. For each column it finds the longest unbroken dark
  // vertical run and keeps its column and top row.
  for (int x = page.width() * 2 / 3; x < page.width(); ++x) {
    int run = 0;
    for (int y = 0; y < page.height(); ++y) {
      run = dark(x, y) ? run + 1 : 0;
      if (run > tallest) {
        tallest = run;
        barX = x;
        barTop = y - run + 1;
      }
    }
  }
  ASSERT_GE(barX, 0);
  // Millimetres per pixel at 300 dpi, about 0.0847, so 8 mm is about 95 px.
  const double mm = 25.4 / dpi;
  EXPECT_GE(tallest * mm, 8.0);
  // Across the bars' middle: the narrowest bar.
  const int y = barTop + tallest / 2;
  int narrowest = page.width(), run = 0;
  // Walks the middle row from 400 px left to 800 px right of the tallest column. Positions left of
  // the page count as light, and a run still open at the scan's end is not counted.
  for (int x = barX - 400; x < qMin(page.width(), barX + 800); ++x) {
    if (x >= 0 && dark(x, y)) {
      ++run;
    } else if (run > 0) {
      narrowest = qMin(narrowest, run);
      run = 0;
    }
  }
  // Allows half a pixel of slack: 0.25 − 0.042 ≈ 0.208 mm, so the narrowest bar must be at least 3
  // px.
  EXPECT_GE(narrowest * mm, 0.25 - mm / 2) << narrowest << " px";
}

TEST(DeliverySheet, AKeyTheBarcodeCannotCarryWritesNothing) {
  QTemporaryDir dir;
  maker::DeliverySheetData data = Sheet(2);
  // The error must begin with the offending key, and no file may be left behind.
  data.rows[1].clave = QStringLiteral("FA€001");  // Code 128 carries Latin-1 only
  const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
  QString error;
  EXPECT_FALSE(maker::WriteDeliverySheet(data, pdf, &error));
  EXPECT_TRUE(error.startsWith(QStringLiteral("FA€001:"))) << error.toStdString();
  EXPECT_FALSE(QFile::exists(pdf));
}
