// hoja and listar --formato xlsx run as the built program on a demo database: the sheet's barcodes
// read back as the keys listar lists, and the book's cells typed as the columns are.
#include <QFile>
#include <QSet>

#include "cli_fixture.h"
#include "printed_codes.h"

namespace {

using clitest::Result;

// Adds Listed, which gives the filtered rows that hoja and the xlsx book are checked against.
class CliSheetTest : public clitest::CliTest {
protected:
  // listar's CSV rows, without the header.
  QList<QStringList> Listed(const QStringList &filters) {
    const Result r = run(QStringList{QStringLiteral("listar"), kDemoParams} + filters);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    QList<QStringList> rows;
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) rows << lines[i].split(QLatin1Char(';'));
    return rows;
  }
};

// One date-from shared by the verb under test and by Listed, so both select the same documents.
const QStringList kFiltro = {QStringLiteral("--desde"), QStringLiteral("01/02/2026")};

}  // namespace

TEST_F(CliSheetTest, HojaCarriesABarcodeOfEveryPendingDocumentListed) {
  const QString pdf = dir.file(QStringLiteral("hoja.pdf"));
  const Result r = run(QStringList{QStringLiteral("hoja"), kDemoParams, pdf} + kFiltro);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  QSet<QString> keys;
  // A key is TC and number joined with no separator, the form the barcodes are compared in.
  for (const QStringList &row : Listed(kFiltro)) keys.insert(row.value(0) + row.value(1));
  // More than five documents, so a sheet spanning several codes is exercised.
  ASSERT_GT(keys.size(), 5);
  EXPECT_TRUE(r.out.contains(QStringLiteral("hoja de reparto: %1 comprobantes").arg(keys.size())))
      << r.out.toStdString();
  const QStringList read = DecodePdfBarcodes(pdf, dir.path());
  // Equal counts as well as equal sets: a barcode printed twice or an extra code fails.
  EXPECT_EQ(read.size(), keys.size());
  EXPECT_EQ(QSet<QString>(read.begin(), read.end()), keys);
}

TEST_F(CliSheetTest, ListarWritesATypedBookWithItsFilter) {
  const QString book = dir.file(QStringLiteral("lista.xlsx"));
  const Result r = run(QStringList{QStringLiteral("listar"), kDemoParams, QStringLiteral("--formato"),
                                   QStringLiteral("xlsx"), QStringLiteral("--salida"), book} +
                       kFiltro);
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  const QList<QStringList> rows = Listed(kFiltro);
  ASSERT_GT(rows.size(), 5);
  // The summary starts with the row count, then continues after ": ".
  EXPECT_TRUE(r.out.startsWith(QStringLiteral("listar: %1 comprobantes: ").arg(rows.size()))) << r.out.toStdString();
  const XlsxBook read = ReadXlsx(book);
  ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
  EXPECT_EQ(read.cells.value(QStringLiteral("A1")).value, QStringLiteral("TC"));
  EXPECT_TRUE(read.cells.value(QStringLiteral("A1")).bold);
  // Header in row 1 and data from row 2, so row rows.size() + 2 must be empty: no extra row is
  // written.
  EXPECT_FALSE(read.cells.contains(QStringLiteral("A%1").arg(rows.size() + 2)));
  for (int i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // Builds a cell reference such as "C5" from the column letter and the sheet row, i + 2.
    auto cell = [&](char column) {
      return read.cells.value(QStringLiteral("%1%2").arg(QLatin1Char(column)).arg(i + 2));
    };
    EXPECT_EQ(cell('A').value, rows[i].value(0));
    EXPECT_NE(cell('B').type, QLatin1String("n"));  // the number keeps its zeros
    EXPECT_EQ(cell('B').value, rows[i].value(1));
    EXPECT_EQ(cell('C').type, QLatin1String("n"));
    // Dates are stored as numbers with a day-first format, so the spreadsheet can sort them as
    // dates.
    EXPECT_EQ(cell('C').format, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(cell('D').value, rows[i].value(3));  // the account, as text
    EXPECT_EQ(cell('F').type, QLatin1String("n"));
    EXPECT_EQ(cell('F').format, QStringLiteral("#,##0.00"));
    EXPECT_EQ(cell('G').value, rows[i].value(6));
    EXPECT_EQ(cell('G').format, QStringLiteral("#,##0"));
  }
  // The book's core properties carry the filter as text.
  EXPECT_TRUE(read.coreXml.contains(QStringLiteral("Fecha: desde 01/02/2026"))) << read.coreXml.toStdString();
}

TEST_F(CliSheetTest, ArgumentsThatCannotWorkAreRefusedBeforeAnythingOpens) {
  const QString book = dir.file(QStringLiteral("lista.xlsx"));
  const struct {
    QStringList args;
    const char *says;
  } cases[] = {
      {{QStringLiteral("listar"), kDemoParams, QStringLiteral("--formato"), QStringLiteral("xlsx")},
       "--formato xlsx necesita --salida"},
      {{QStringLiteral("listar"), kDemoParams, QStringLiteral("--salida"), book}, "--salida sólo va con"},
      {{QStringLiteral("hoja"), kDemoParams}, "falta SALIDA.pdf"},
      {{QStringLiteral("hoja"), kDemoParams, dir.file(QStringLiteral("h.pdf")),
        QStringLiteral("--entregados")},
       "--entregados"},
  };
  // Each case must end with status 1 and name its problem on standard error.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.says);
    const Result r = run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
  }
  // Neither output file exists afterwards: the refusals happen before anything is created.
  EXPECT_FALSE(QFile::exists(book));
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("h.pdf"))));
}
