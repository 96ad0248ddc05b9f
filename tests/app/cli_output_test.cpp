// What the verbs write: listar's rows written as they are read give the bytes the whole list written
// at once gave, the zone range filters, and the report takes the screen's saved title.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "cli_fixture.h"
#include "window_state.h"

namespace {

using namespace clitest;

// Column captions in the order listar writes them, one per cell of a listed row: thirteen entries,
// the screen's columns followed by Kilos and M3, joined with ';' into the header line.
const char *const kCaptions[] = {
    "TC",        "Nº Comprobante", "Fecha",    "Cuenta",        "Razon Social", "Importe", "Cantidad",
    "Domicilio", "Localidad",      "Vendedor", "Fecha Entrega", "Kilos",        "M3"};
// JSON keys matched by index to kCaptions, so kNames[i] names cell i of each listed row; both
// arrays must keep the same order and count.
const char *const kNames[] = {"tc",           "idComprobante", "fecha",     "cuenta",    "razonSocial",
                              "importe",      "cantidad",      "domicilio", "localidad", "vendedor",
                              "fechaEntrega", "kilos",         "m3"};

// The list written whole, the way listar wrote it before it streamed: every row kept, then one text.
QByteArray WholeCsv(const QList<QStringList> &rows) {
  // A cell is written bare unless it holds ';', '"', LF or CR; then it is wrapped in quotes with
  // inner quotes doubled, so Pérez; "El Rápido" becomes "Pérez; ""El Rápido""".
  auto field = [](const QString &text) {
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
      return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
  };
  QStringList header;
  for (const char *caption : kCaptions) header << QString::fromUtf8(caption);
  // The header line is written even when there are no rows, so WholeCsv({}) is the captions plus
  // one newline, which the empty-range case expects.
  QString text = header.join(QLatin1Char(';')) + QLatin1Char('\n');
  for (const QStringList &row : rows) {
    QStringList fields;
    for (const QString &cell : row) fields << field(cell);
    // Every row, the last one included, ends with '\n'; no CR is written.
    text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
  }
  return text.toUtf8();
}

// QJsonObject keeps its keys sorted, so the expected bytes carry each object's keys alphabetically
// rather than in kNames order; listar's JSON must match that and the Indented layout byte for
// byte.
QByteArray WholeJson(const QList<QStringList> &rows) {
  QJsonArray array;
  for (const QStringList &row : rows) {
    QJsonObject object;
    // row.value(i) gives an empty string for a missing cell, so a short row still yields all
    // thirteen keys, the missing ones as "".
    for (int i = 0; i < int(std::size(kNames)); ++i) object.insert(QLatin1String(kNames[i]), row.value(i));
    array.append(object);
  }
  return QJsonDocument(array).toJson(QJsonDocument::Indented);
}

class CliOutputTest : public CliTest {
protected:
  // The screen's rows with the kilos and cubic metres listar adds, as the screen's totals write them.
  QList<QStringList> ListedRows(const QList<QStringList> &screen) const {
    // One probe serves every row; each screen row is looked up by its TC (cell 0) and number (cell
    // 1).
    SqliteProbe probe(database);
    QList<QStringList> rows;
    for (QStringList row : screen) {
      // A document with no match gives an empty list, and both figures then read as 0.
      const QVariantList figures = probe
                                       .Rows(QStringLiteral("SELECT Kg, M3 FROM MV_CPTE WHERE TC = '%1' AND "
                                                            "IdComprobante = '%2'")
                                                 .arg(row[0], row[1]))
                                       .value(0);
      // Kilos and M3 go through delivery::PlainNumber so they are written as listar writes them,
      // appended after the screen's cells.
      row << delivery::PlainNumber(figures.value(0).toDouble())
          << delivery::PlainNumber(figures.value(1).toDouble());
      rows << row;
    }
    return rows;
  }
};

// listar writes rows as it reads them; the bytes must still equal WholeCsv and WholeJson built
// from the whole list at once.
TEST_F(CliOutputTest, ListarWritesTheBytesOfTheWholeListRowByRow) {
  // Three pending documents, one of them named with the separator and quotes.
  {
    SqliteProbe probe(database);
    // Every pending document is stamped except the three earliest pending from 2025-12-01, so
    // exactly three remain pending in the whole database, matching kDesde.
    probe.Exec(
        QStringLiteral("UPDATE MV_CPTE SET FechaEntCpte = '2026-03-01 10:00:00' WHERE FechaEntCpte IS NULL "
                       "AND rowid NOT IN (SELECT rowid FROM MV_CPTE WHERE FechaEntCpte IS NULL AND "
                       "Fecha >= '2025-12-01' ORDER BY Fecha LIMIT 3)"));
    // The earliest pending document is now one of those three, so the name with ';' and quotes
    // lands in a listed row and exercises the quoting.
    probe.Exec(
        QStringLiteral("UPDATE MV_CPTE SET Nombre = 'Pérez; \"El Rápido\"' WHERE rowid = (SELECT rowid "
                       "FROM MV_CPTE WHERE FechaEntCpte IS NULL ORDER BY Fecha LIMIT 1)"));
  }
  // Expected rows are the screen's pending tab for kDesde plus the kilos and m3 that listar adds.
  const QList<QStringList> rows = ListedRows(ScreenRows(FrmCEC::TabPendientes, kDesde));
  ASSERT_EQ(rows.size(), 3);

  const Result csv = run({QStringLiteral("listar"), kDemoParams, QStringLiteral("--desde"), kDesde});
  ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
  EXPECT_EQ(csv.out.toUtf8(), WholeCsv(rows));
  // Checked separately so a quoting mismatch shows up even when the byte comparison fails for
  // another reason.
  EXPECT_TRUE(csv.out.contains(QStringLiteral(";\"Pérez; \"\"El Rápido\"\"\";"))) << csv.out.toStdString();
  const Result json = run({QStringLiteral("listar"), kDemoParams, QStringLiteral("--desde"), kDesde,
                           QStringLiteral("--formato"), QStringLiteral("json")});
  ASSERT_EQ(json.status, 0) << json.err.toStdString();
  EXPECT_EQ(json.out.toUtf8(), WholeJson(rows));

  // Nothing listed: the header alone, an empty array.
  const QStringList none = {QStringLiteral("--desde"), QStringLiteral("01/01/2000"),
                            QStringLiteral("--hasta"), QStringLiteral("02/01/2000")};
  // An explicit --desde is given with the 2000 range, so the date-from is not the month's first
  // and this --hasta is accepted; no document falls in it.
  const Result emptyCsv = run(QStringList{QStringLiteral("listar"), kDemoParams} + none);
  ASSERT_EQ(emptyCsv.status, 0) << emptyCsv.err.toStdString();
  EXPECT_EQ(emptyCsv.out.toUtf8(), WholeCsv({}));
  const Result emptyJson = run(QStringList{QStringLiteral("listar"), kDemoParams, QStringLiteral("--formato"),
                                           QStringLiteral("json")} +
                               none);
  ASSERT_EQ(emptyJson.status, 0) << emptyJson.err.toStdString();
  EXPECT_EQ(emptyJson.out.toUtf8(), WholeJson({}));
  // An empty listing is not an error: nothing at all on standard error.
  EXPECT_TRUE(emptyCsv.err.isEmpty() && emptyJson.err.isEmpty()) << emptyCsv.err.toStdString();
}

TEST_F(CliOutputTest, ListarTakesTheZoneRange) {
  SqliteProbe probe(database);
  QStringList expected;
  // Expected keys come straight from SQL with upper-case bounds, COSTA to ESTE inclusive, among
  // pending documents from 2025-12-01.
  for (const QVariantList &row : probe.Rows(QStringLiteral(
           "SELECT TC || ' ' || IdComprobante FROM MV_CPTE WHERE FechaEntCpte IS NULL AND Fecha >= "
           "'2025-12-01' AND Zona >= 'COSTA' AND Zona <= 'ESTE'")))
    expected << row.value(0).toString();
  const qint64 everyZone = probe.Count(
      QStringLiteral("SELECT COUNT(*) FROM MV_CPTE WHERE FechaEntCpte IS NULL AND Fecha >= '2025-12-01'"));
  ASSERT_FALSE(expected.isEmpty());
  // The range must exclude some documents, or the filter would prove nothing.
  ASSERT_LT(expected.size(), everyZone);

  // The lower bound is given in lower case; the listing must still match the upper-case zones the
  // SQL selects.
  const Result r = run({QStringLiteral("listar"), kDemoParams, QStringLiteral("--desde"), kDesde,
                        QStringLiteral("--zona-desde"), QStringLiteral("costa"),
                        QStringLiteral("--zona-hasta"), QStringLiteral("ESTE")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  QList<QStringList> rows = ParseCsv(r.out);
  // The header row is dropped before comparing keys.
  rows.removeFirst();
  QStringList listed;
  for (const QStringList &row : rows) listed << row.value(0) + QLatin1Char(' ') + row.value(1);
  // Both lists are sorted, so only the set of documents is compared, not listar's order.
  listed.sort();
  expected.sort();
  EXPECT_EQ(listed, expected);
}

// The PDF's Title and its first lines, by poppler's tools.
QString PdfTitle(const QString &pdf) {
  // pdfinfo runs with a 30-second wait; the capture is the rest of the "Title:" line, empty when
  // the tool prints nothing or has no Title line.
  QProcess info;
  info.start(QStringLiteral("pdfinfo"), {pdf});
  info.waitForFinished(30000);
  const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Title:\\s+([^\\n]*)\\n"))
                                        .match(QString::fromUtf8(info.readAllStandardOutput()));
  return m.captured(1);
}
QString PdfText(const QString &pdf) {
  QProcess text;
  // "-layout" keeps the page's arrangement and "-" sends the text to standard output.
  text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  text.waitForFinished(30000);
  return QString::fromUtf8(text.readAllStandardOutput());
}

TEST_F(CliOutputTest, ReporteTakesTheTitleHeadingAndFooterTheScreenSaved) {
  const QString pdf = dir.file(QStringLiteral("control.pdf"));
  // Nothing saved: the title box's own text, as the screen opens.
  const Result first = run({QStringLiteral("reporte"), kDemoParams, pdf, QStringLiteral("--desde"), kDesde});
  ASSERT_EQ(first.status, 0) << first.err.toStdString();
  EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Control de Comprobantes Entregados"));
  EXPECT_TRUE(PdfText(pdf).contains(QStringLiteral("Control de Comprobantes Entregados")));

  {
    // The screen's title, heading and footer are set and saved with
    // shell::GuardarEstadoFormulario; the form and shared connections are then released before the
    // process runs, as ScreenRows does.
    FrmCEC &f = loaded();
    f.TxtTitulo->setText(QStringLiteral("Entregas de la semana"));
    f.Campo(QStringLiteral("Encabezado"))->setText(QStringLiteral("Reparto zona norte"));
    f.Campo(QStringLiteral("PiePagina"))->setText(QStringLiteral("Firmar al pie"));
    shell::GuardarEstadoFormulario(&f);
    form->close();
    form.reset();
    db::ReleaseSharedConnection();
    shell::ReleaseEstadisticasConnection();
  }
  // The same command, now expected to pick up the saved title, heading and footer.
  const Result r = run({QStringLiteral("reporte"), kDemoParams, pdf, QStringLiteral("--desde"), kDesde});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_EQ(PdfTitle(pdf), QStringLiteral("Entregas de la semana"));
  const QString page = PdfText(pdf);
  // On a failure the message shows the missing text and the page's first 2000 characters.
  for (const char *shown : {"Entregas de la semana", "Reparto zona norte", "Firmar al pie"})
    EXPECT_TRUE(page.contains(QLatin1String(shown))) << shown << "\n" << page.left(2000).toStdString();
}

}  // namespace
