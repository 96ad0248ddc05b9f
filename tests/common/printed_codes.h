#pragma once
// What a printed page and a written book hold, read back as an outsider reads them: the barcodes of
// a PDF through pdftoppm and zbarimg, the cells of an .xlsx through unzip and an XML reader.
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

// Each page of the PDF rendered at `dpi` into `dir`, as images (empty when pdftoppm failed).
QList<QImage> RenderPdfPages(const QString &pdf, const QString &dir, int dpi = 300);

// Every barcode zbarimg decodes on each page of the PDF, page after page.
QStringList DecodePdfBarcodes(const QString &pdf, const QString &dir, int dpi = 300);

struct XlsxCell {
  QString type;    // "s" shared string, "inlineStr", "n" number (no type attribute), "b", "str"
  QString value;   // the text, or the number as written
  QString format;  // the number format's code ("dd/mm/yyyy", "#,##0.00"), empty for General
  bool bold = false;
};

struct XlsxBook {
  QHash<QString, XlsxCell> cells;  // "A1" -> cell
  QString sheetXml, coreXml;       // as written, for the view, the filter and the properties
  QString error;                   // empty when the book was read
};

XlsxBook ReadXlsx(const QString &path);
