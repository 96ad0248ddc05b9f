// The control report's pages, read back with pdftotext: the filter under the title, the delivery
// date of delivered documents, and page breaks that never leave a seller's heading last on a page
// nor the grand total alone on the last one.
#include "report_layout.h"

#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "qt_gtest.h"

namespace {

using runtime::Currency;

maker::ReportData Report(const QList<int> &groupSizes) {
  maker::ReportData data;
  data.empresa = QStringLiteral("Quorvel S.A.");
  data.titulo = QStringLiteral("Control de Comprobantes");
  data.parametros = QStringLiteral("(Comprobantes Pendientes)");
  data.filtro = QStringLiteral("Fecha: 01/03/2026 a 15/03/2026; Vendedor: 1 a 3");
  data.impreso = QDateTime(QDate(2026, 3, 15), QTime(10, 0));
  int n = 0;
  for (int g = 0; g < groupSizes.size(); ++g)
    for (int i = 0; i < groupSizes[g]; ++i, ++n) {
      maker::ReportRow r;
      r.tc = QStringLiteral("FA");
      r.numero = QStringLiteral("0001%1A").arg(n, 8, 10, QLatin1Char('0'));
      r.fecha = QStringLiteral("05/03/2026");
      r.cuenta = QStringLiteral("C%1").arg(n);
      r.nombre = QStringLiteral("Cliente %1").arg(n);
      r.localidad = QStringLiteral("Rosario");
      r.vendedor = QStringLiteral("   %1").arg(g + 1);
      r.entrega = QStringLiteral("1%1/03/2026").arg(n % 10);
      r.kg = Currency::fromDouble(10);
      r.importe = Currency::fromDouble(100);
      data.rows << r;
    }
  return data;
}

// The pages' texts; empty when the report could not be written or read.
QStringList Pages(const maker::ReportData &data, const QTemporaryDir &dir) {
  const QString pdf = dir.filePath(QStringLiteral("reporte.pdf"));
  {
    QPdfWriter writer(pdf);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    if (!maker::RenderReport(data, writer)) return {};
  }
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000)) return {};
  QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

// A page's body lines: between the column headings and the footer.
QStringList Body(const QString &page) {
  QStringList body;
  bool in = false;
  for (const QString &line : page.split(QLatin1Char('\n'))) {
    if (line.contains(QStringLiteral("Página "))) break;
    if (in && !line.trimmed().isEmpty()) body << line.trimmed();
    if (line.contains(QRegularExpression(QStringLiteral(R"(TC\s+Número\s+Fecha)")))) in = true;
  }
  return body;
}

}  // namespace

TEST(ReportLayout, TheFilterGoesUnderTheTitleOnEveryPage) {
  QTemporaryDir dir;
  const QStringList pages = Pages(Report({40, 30}), dir);
  ASSERT_GE(pages.size(), 2);
  for (const QString &page : pages) {
    const qsizetype title = page.indexOf(QStringLiteral("Control de Comprobantes"));
    const qsizetype filter =
        page.indexOf(QStringLiteral("Filtro: Fecha: 01/03/2026 a 15/03/2026; Vendedor: 1 a 3"));
    ASSERT_GE(title, 0);
    EXPECT_GT(filter, title);
  }
}

TEST(ReportLayout, DeliveredDocumentsShowTheirDeliveryDate) {
  QTemporaryDir dir;
  maker::ReportData data = Report({3});
  data.entregados = true;
  const QString delivered = Pages(data, dir).join(QString());
  EXPECT_TRUE(delivered.contains(QRegularExpression(QStringLiteral(R"(Localidad\s+Entrega\s+Kilos)"))));
  for (const maker::ReportRow &r : data.rows)
    EXPECT_TRUE(delivered.contains(QRegularExpression(
        QStringLiteral(R"(%1\s.*Rosario\s+%2\s)").arg(r.numero, QRegularExpression::escape(r.entrega)))))
        << r.numero.toStdString();
  data.entregados = false;
  EXPECT_FALSE(Pages(data, dir).join(QString()).contains(QStringLiteral("Entrega")));
}

// Every length of the first seller's group across two page breaks: wherever the break falls, no page
// ends on a seller's heading and the last page holds more than the grand total.
TEST(ReportLayout, PageBreaksKeepHeadingsAndTheGrandTotalWithDocuments) {
  QTemporaryDir dir;
  int headingAtFoot = 0, totalAlone = 0, cases = 0;
  for (int first = 20; first <= 75; ++first) {
    SCOPED_TRACE(first);
    const maker::ReportData data = Report({first, 2, 1});
    const QStringList pages = Pages(data, dir);
    ASSERT_FALSE(pages.isEmpty());
    int rows = 0;
    for (int n = 0; n < pages.size(); ++n) {
      const QStringList body = Body(pages[n]);
      ASSERT_FALSE(body.isEmpty()) << "page " << n + 1;
      if (body.last().startsWith(QStringLiteral("Vendedor:"))) ++headingAtFoot;
      for (const QString &line : body) rows += line.startsWith(QStringLiteral("FA ")) ? 1 : 0;
    }
    const QStringList last = Body(pages.last());
    if (last.size() == 1 && last[0].startsWith(QStringLiteral("Total general"))) ++totalAlone;
    EXPECT_EQ(rows, first + 3);  // every document once, whatever moved
    EXPECT_TRUE(last.last().startsWith(QStringLiteral("Total general: %1 comprobantes").arg(first + 3)));
    ++cases;
  }
  EXPECT_EQ(headingAtFoot, 0);
  EXPECT_EQ(totalAlone, 0);
  EXPECT_EQ(cases, 56);
}
