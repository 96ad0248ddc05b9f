#pragma once
// Code 128 barcodes as vector bars: Zint encodes the text, the bars come back as rectangles in
// module units (one module is the narrow bar), and the painter draws them at the size asked, so a
// PDF carries exact bars instead of a picture.
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace maker {

struct Barcode {
  QList<QRectF> bars;  // x and width in modules, y from 0 to 1 (the bars' full height)
  int modules = 0;     // the symbol's width without its quiet zones
};

// The quiet zone Code 128 needs on each side of the bars, in modules.
inline constexpr int kQuietModules = 10;

// Encodes `text` as Code 128; on failure returns no bars and says why in `error`.
Barcode EncodeCode128(const QString &text, QString *error = nullptr);

// Draws the bars with their left edge at `left` (the quiet zone is the caller's room), `module`
// wide per module and `height` tall, in the painter's units.
void DrawBarcode(QPainter &painter, const Barcode &barcode, const QPointF &left, qreal module, qreal height);

}  // namespace maker
