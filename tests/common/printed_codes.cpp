/*
 * Reads back printed or written output through outside tools: pdftoppm renders PDF pages to
 * grayscale PNGs, zbarimg decodes their barcodes, and unzip streams an .xlsx book's parts for
 * QXmlStreamReader. Run is the one process helper, and each image written into `dir` is removed
 * once read. ReadXlsx collects the styles and shared strings first, then resolves each sheet
 * cell's style and string indexes through them.
 */
#include "printed_codes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

namespace {

// Waits up to 120 seconds. `ok` is true only for a process that finished, exited normally and
// returned 0, while standard output is returned in every case.
QByteArray Run(const QString &program, const QStringList &args, bool *ok = nullptr) {
  QProcess p;
  p.start(program, args);
  const bool done = p.waitForFinished(120000);
  if (ok) *ok = done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  return p.readAllStandardOutput();
}

}  // namespace

// pdftoppm writes pagina-N.png files under the prefix, which are loaded in name order and then
// deleted. A failed run returns no pages without listing the folder.
QList<QImage> RenderPdfPages(const QString &pdf, const QString &dir, int dpi) {
  const QString prefix = QDir(dir).filePath(QStringLiteral("pagina"));
  bool ok = false;
  Run(QStringLiteral("pdftoppm"),
      {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-gray"), QStringLiteral("-png"), pdf,
       prefix},
      &ok);
  QList<QImage> pages;
  if (!ok) return pages;
  QStringList files = QDir(dir).entryList({QStringLiteral("pagina-*.png")}, QDir::Files, QDir::Name);
  for (const QString &f : files) pages << QImage(QDir(dir).filePath(f));
  for (const QString &f : files) QFile::remove(QDir(dir).filePath(f));
  return pages;
}

// No `ok` is asked of zbarimg, so its exit on a page without a symbol is not treated as a failure;
// such a page just adds no lines.
QStringList DecodePdfBarcodes(const QString &pdf, const QString &dir, int dpi) {
  QStringList codes;
  const QList<QImage> pages = RenderPdfPages(pdf, dir, dpi);
  for (int i = 0; i < pages.size(); ++i) {
    const QString file = QDir(dir).filePath(QStringLiteral("leida-%1.png").arg(i));
    pages[i].save(file);
    // --raw: the data alone, one symbol a line; exit 4 means none found.
    const QString out = QString::fromUtf8(
        Run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), file}));
    for (const QString &line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) codes << line.trimmed();
    QFile::remove(file);
  }
  return codes;
}

namespace {

QString Unzip(const QString &book, const QString &part, bool *ok) {
  return QString::fromUtf8(Run(QStringLiteral("unzip"), {QStringLiteral("-p"), book, part}, ok));
}

}  // namespace

// Only the sheet part is required. A missing styles or shared strings part yields empty text, so
// cells then get no format, no boldness and, for shared strings, an empty value.
XlsxBook ReadXlsx(const QString &path) {
  XlsxBook book;
  bool ok = false;
  book.sheetXml = Unzip(path, QStringLiteral("xl/worksheets/sheet1.xml"), &ok);
  if (!ok) {
    book.error = QStringLiteral("sin hoja");
    return book;
  }
  book.coreXml = Unzip(path, QStringLiteral("docProps/core.xml"), &ok);
  const QString styles = Unzip(path, QStringLiteral("xl/styles.xml"), &ok);
  const QString shared = Unzip(path, QStringLiteral("xl/sharedStrings.xml"), &ok);

  // Styles: number formats by id (the built-in ones used here too), fonts' boldness, and each
  // cell format's pair.
  QHash<int, QString> numFmts = {{0, QString()}, {14, QStringLiteral("m/d/yyyy")}, {49, QStringLiteral("@")}};
  QList<bool> fontBold;
  QList<QPair<int, int>> xfs;  // (numFmtId, fontId)
  {
    QXmlStreamReader x(styles);
    // Tracks which list an element is in, because xf elements appear under both cellStyleXfs and
    // cellXfs and only cellXfs is indexed by a cell's s attribute.
    QString section;
    while (!x.atEnd()) {
      x.readNext();
      if (!x.isStartElement()) continue;
      const QString n = x.name().toString();
      if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs"))
        section = n;
      if (n == QLatin1String("numFmt"))
        numFmts.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                       x.attributes().value(QLatin1String("formatCode")).toString());
      // fontBold is indexed by fontId: each font adds false, and a b inside it marks the last one
      // bold.
      if (n == QLatin1String("font") && section == QLatin1String("fonts")) fontBold << false;
      if (n == QLatin1String("b") && section == QLatin1String("fonts") && !fontBold.isEmpty())
        fontBold.last() = true;
      if (n == QLatin1String("xf") && section == QLatin1String("cellXfs"))
        xfs << qMakePair(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                         x.attributes().value(QLatin1String("fontId")).toInt());
    }
  }
  QStringList strings;
  {
    QXmlStreamReader x(shared);
    while (!x.atEnd()) {
      x.readNext();
      // Each si starts one entry and every t inside it is appended, so rich text split into runs
      // reads as one string.
      if (x.isStartElement() && x.name() == QLatin1String("si")) strings << QString();
      if (x.isStartElement() && x.name() == QLatin1String("t") && !strings.isEmpty())
        strings.last() += x.readElementText();
    }
  }
  QXmlStreamReader x(book.sheetXml);
  QString ref;
  XlsxCell cell;
  while (!x.atEnd()) {
    x.readNext();
    if (x.isStartElement() && x.name() == QLatin1String("c")) {
      ref = x.attributes().value(QLatin1String("r")).toString();
      cell = XlsxCell();
      cell.type = x.attributes().hasAttribute(QLatin1String("t"))
                      ? x.attributes().value(QLatin1String("t")).toString()
                      : QStringLiteral("n");
      // A cell without an s attribute reads as 0, the first cell format. For s="2" with xfs[2] =
      // (14, 1), the cell gets the m/d/yyyy format and the boldness of font 1; a font index past
      // the list gives false.
      const int s = x.attributes().value(QLatin1String("s")).toInt();
      if (s >= 0 && s < xfs.size()) {
        cell.format = numFmts.value(xfs[s].first);
        cell.bold = fontBold.value(xfs[s].second);
      }
    } else if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
      cell.value += x.readElementText();
    } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
      // For type s the collected value is an index into the shared strings, and an index past the
      // list gives an empty string.
      if (cell.type == QLatin1String("s")) cell.value = strings.value(cell.value.toInt());
      book.cells.insert(ref, cell);
    }
  }
  if (x.hasError()) book.error = x.errorString();
  return book;
}
