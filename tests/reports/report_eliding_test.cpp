// The report's cells are cut with an ellipsis only when wider than their column: the page reads the
// same whether a too-wide name is cut by the report or handed over already cut to what was printed.
#include <gtest/gtest.h>

#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include "report_layout.h"

namespace {

maker::ReportRow Row(const char *numero, const QString &nombre, const char *localidad) {
  maker::ReportRow r;
  r.tc = QStringLiteral("FA");
  r.numero = QLatin1String(numero);
  r.fecha = QStringLiteral("02/03/2026");
  r.cuenta = QStringLiteral("C0042");
  r.nombre = nombre;
  r.localidad = QString::fromUtf8(localidad);
  r.vendedor = QStringLiteral("   1");
  r.kg = runtime::Currency::fromDouble(12.5);
  r.bultos = runtime::Currency::fromDouble(3);
  r.importe = runtime::Currency::fromDouble(1234.56);
  return r;
}

maker::ReportData Fixture(const QString &tooWideName) {
  maker::ReportData d;
  d.empresa = QStringLiteral("Demo");
  d.titulo = QStringLiteral("Control");
  d.impreso = QDateTime(QDate(2026, 3, 2), QTime(9, 30));
  d.rows = {Row("000100000001A", QStringLiteral("Ana Gómez"), "Rosario"),
            Row("000100000002A", tooWideName, "Santa Fe"),
            Row("000100000003A", QStringLiteral("Distribuidora del Litoral S.R.L."), "Paraná")};
  return d;
}

QString ReportText(const maker::ReportData &data, const QString &file) {
  {
    QPdfWriter writer(file);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    if (!maker::RenderReport(data, writer)) return {};
  }
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

TEST(ReportEliding, OnlyTheTooWideCellIsCutAndThePageReadsTheSameAsWithItCutBeforehand) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString tooWide =
      QStringLiteral("Cooperativa Agropecuaria de Productores Unidos del Sur Santafesino Limitada");
  const QString cut = ReportText(Fixture(tooWide), dir.filePath(QStringLiteral("cortado.pdf")));
  ASSERT_FALSE(cut.isEmpty());

  // The name as printed: its beginning and an ellipsis, never the whole of it.
  const qsizetype at = cut.indexOf(QStringLiteral("Cooperativa Agro"));
  ASSERT_GE(at, 0) << qPrintable(cut);
  const qsizetype ellipsis = cut.indexOf(QChar(0x2026), at);
  ASSERT_GT(ellipsis, at) << qPrintable(cut);
  const QString printed = cut.mid(at, ellipsis - at + 1);
  EXPECT_TRUE(tooWide.startsWith(printed.chopped(1))) << qPrintable(printed);
  EXPECT_FALSE(cut.contains(tooWide));
  EXPECT_EQ(cut.count(QChar(0x2026)), 1) << "only the too-wide cell is cut";
  for (const char *whole : {"Ana Gómez", "Distribuidora del Litoral S.R.L.", "Rosario", "Santa Fe", "Paraná"})
    EXPECT_TRUE(cut.contains(QString::fromUtf8(whole))) << whole << "\n" << qPrintable(cut);

  // Handed over already cut, nothing is wider than its column: the same page.
  const QString already = ReportText(Fixture(printed), dir.filePath(QStringLiteral("ya_cortado.pdf")));
  EXPECT_EQ(already, cut);
}
