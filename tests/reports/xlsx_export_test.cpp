// The .xlsx books, read back from their XML: typed cells (a code keeps its zeros, a negative amount is
// a number, a date a date shown dd/mm/yyyy), the bold frozen header with its autofilter, fitted
// widths and the filter in the properties; from the sheet's values and from texts as listar has them.
#include <gtest/gtest.h>

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "currency.h"
#include "maker_test_support.h"
#include "printed_codes.h"
#include "qt_gtest.h"
#include "sheet.h"
#include "sheet_export.h"
#include "xlsx_writer.h"

namespace {

// Turns a date into its spreadsheet serial, the count of days from 30/12/1899, as text, so it can
// be compared with the value stored in a date cell.
QString Serial(const QDate &d) {
  return QString::number(QDate(1899, 12, 30).daysTo(d));
}

// Scans every <col> element and returns the width of the one whose min equals the 1-based column.
// Only min is matched, so a range element counts for its first column alone. It returns -1 when no
// element matches, which makes the width checks below fail instead of passing by default.
double Width(const QString &sheetXml, int column) {
  static const QRegularExpression col(QStringLiteral(R"re(<col min="(\d+)" max="\d+" width="([\d.]+)")re"));
  for (auto m = col.globalMatch(sheetXml); m.hasNext();) {
    const QRegularExpressionMatch c = m.next();
    if (c.captured(1).toInt() == column) return c.captured(2).toDouble();
  }
  return -1;
}

// The row every book here holds: an apostrophe, accents, a code with leading zeros, a negative amount.
void ExpectTheTrickyRow(const XlsxBook &book) {
  // An ASSERT here ends only this helper, not the calling test. The remaining checks are skipped
  // when the book could not be read back.
  ASSERT_TRUE(book.error.isEmpty()) << book.error.toStdString();
  const XlsxCell code = book.cells.value(QStringLiteral("A2"));
  // The code must not be a number cell, or its leading zeros would be lost when the spreadsheet
  // opens it.
  EXPECT_NE(code.type, QLatin1String("n"));
  EXPECT_EQ(code.value, QStringLiteral("000123"));
  EXPECT_EQ(book.cells.value(QStringLiteral("B2")).value, QStringLiteral("D'Amico de Peñalolén"));
  const XlsxCell date = book.cells.value(QStringLiteral("C2"));
  // A date is a number cell holding the serial, and only the dd/mm/yyyy format makes it show as a
  // date.
  EXPECT_EQ(date.type, QStringLiteral("n"));
  EXPECT_EQ(date.value, Serial(QDate(2026, 3, 5)));
  EXPECT_EQ(date.format, QStringLiteral("dd/mm/yyyy"));
  const XlsxCell amount = book.cells.value(QStringLiteral("D2"));
  EXPECT_EQ(amount.type, QStringLiteral("n"));
  // The amount is compared as a double because the stored text of -1234.5 may be written in more
  // than one way.
  EXPECT_DOUBLE_EQ(amount.value.toDouble(), -1234.5);
  EXPECT_EQ(amount.format, QStringLiteral("#,##0.00"));
  const XlsxCell count = book.cells.value(QStringLiteral("E2"));
  EXPECT_EQ(count.type, QStringLiteral("n"));
  EXPECT_EQ(count.value, QStringLiteral("3"));
  EXPECT_EQ(count.format, QStringLiteral("#,##0"));

  // Only the header row is bold, and the first data row is checked to stay plain.
  EXPECT_TRUE(book.cells.value(QStringLiteral("A1")).bold);
  EXPECT_FALSE(book.cells.value(QStringLiteral("A2")).bold);
  // The pane split at row 1 freezes the header, and the top-left cell A2 is the first data row.
  EXPECT_TRUE(book.sheetXml.contains(
      QStringLiteral(R"(<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>)")));
  // The filter spans the header plus two data rows across five columns, A1 through E3.
  EXPECT_TRUE(book.sheetXml.contains(QStringLiteral(R"(<autoFilter ref="A1:E3"/>)")));
  // Fitted: the long name's column is wider than the count's, and the date is shown whole.
  EXPECT_GT(Width(book.sheetXml, 2), Width(book.sheetXml, 5));
  // Ten characters of width is enough to show a whole dd/mm/yyyy date.
  EXPECT_GE(Width(book.sheetXml, 3), 10);
}

}  // namespace

// Values come from the model with their own types: a QDateTime at midnight becomes a date cell, a
// Currency becomes an amount, and an int becomes a count.
TEST(XlsxExport, TheSheetsValuesKeepTheirTypes) {
  maker::SheetModel model;
  model.load({QStringLiteral("Cuenta"), QStringLiteral("Nombre"), QStringLiteral("Fecha"),
              QStringLiteral("Importe"), QStringLiteral("Bultos")},
             {{QStringLiteral("000123"), QStringLiteral("D'Amico de Peñalolén"),
               QDateTime(QDate(2026, 3, 5), QTime()),
               QVariant::fromValue(runtime::Currency::fromDouble(-1234.5)), 3},
              {QStringLiteral("A-7"), QVariant::fromValue(nullptr), QVariant::fromValue(nullptr),
               QVariant::fromValue(runtime::Currency::fromDouble(10)), 12}});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("planilla.xlsx"));
  maker::XlsxProperties properties;
  properties.title = QStringLiteral("Repartos");
  properties.filtro = QStringLiteral("Vista V_MV_CPTE: todas sus filas");
  QString error;
  ASSERT_TRUE(maker::WriteXlsx(model, path, properties, &error)) << error.toStdString();
  const XlsxBook book = ReadXlsx(path);
  ExpectTheTrickyRow(book);
  // Column B of the second row holds the null value, so no cell may be written for it.
  EXPECT_FALSE(book.cells.contains(QStringLiteral("B3")));  // Null stays an empty cell
  EXPECT_TRUE(book.coreXml.contains(QStringLiteral("<dc:title>Repartos</dc:title>")));
  EXPECT_TRUE(book.coreXml.contains(
      QStringLiteral("<dc:description>Vista V_MV_CPTE: todas sus filas</dc:description>")));
}

TEST(XlsxExport, TextsAsTheListShowsThemAreReadByTheirColumn) {
  // The Spanish locale is pinned because these texts use a comma for decimals and a dot for
  // thousands, as in "-1234,50" and "1.234,5".
  PinnedLocale es(QStringLiteral("es_AR"));
  using C = maker::XlsxColumn;
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
  maker::XlsxWriter book;
  maker::XlsxProperties properties;
  properties.filtro = QStringLiteral("Fecha: desde 01/03/2026; Cliente: O'Higgins a Z");
  // Open declares each column's kind. Columns given only a name are left as text, which is how
  // "000123" keeps its zeros.
  ASSERT_TRUE(book.Open(
      path,
      {C{QStringLiteral("Cuenta")}, C{QStringLiteral("Razon Social")}, C{QStringLiteral("Fecha"), C::Date},
       C{QStringLiteral("Importe"), C::Number}, C{QStringLiteral("Cantidad"), C::Integer}},
      properties));
  book.AddRow({QStringLiteral("000123"), QStringLiteral("D'Amico de Peñalolén"), QStringLiteral("05/03/2026"),
               QStringLiteral("-1234,50"), QStringLiteral("3")});
  // The second row tests what a typed column does with text. "sin fecha" cannot be read as a date,
  // and "1.234,5" must parse as 1234.5.
  book.AddRow({QStringLiteral("9"), QString(), QStringLiteral("sin fecha"), QStringLiteral("1.234,5"),
               QStringLiteral("0")});
  QString error;
  // Nothing is known to be written until Close succeeds, so its error text is shown on failure.
  ASSERT_TRUE(book.Close(&error)) << error.toStdString();
  const XlsxBook read = ReadXlsx(path);
  ExpectTheTrickyRow(read);
  EXPECT_NE(read.cells.value(QStringLiteral("C3")).type, QLatin1String("n"));  // not a date: kept as text
  EXPECT_DOUBLE_EQ(read.cells.value(QStringLiteral("D3")).value.toDouble(), 1234.5);
  // Either form of the apostrophe is accepted, escaped as &apos; or written plainly, because both
  // are valid XML for the same text.
  EXPECT_TRUE(read.coreXml.contains(QStringLiteral(
                  "<dc:description>Fecha: desde 01/03/2026; Cliente: O&apos;Higgins a Z</dc:description>")) ||
              read.coreXml.contains(QStringLiteral(
                  "<dc:description>Fecha: desde 01/03/2026; Cliente: O'Higgins a Z</dc:description>")))
      << read.coreXml.toStdString();
}

// Open succeeds even though the folder is missing. The failure shows only at Close, which must
// report an error and leave no file at the path.
TEST(XlsxExport, ABookThatCannotBeWrittenLeavesNothing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("no/existe/lista.xlsx"));
  maker::XlsxWriter book;
  ASSERT_TRUE(book.Open(path, {maker::XlsxColumn{QStringLiteral("A")}}, {}));
  book.AddRow({QStringLiteral("x")});
  QString error;
  EXPECT_FALSE(book.Close(&error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(QFile::exists(path));
}
