/*
 * Encodes text as Code 128 through Zint and paints the result as vector rectangles. EncodeCode128
 * asks Zint for its vector rendering, then divides each rectangle by the width of one module and
 * by the vector height, so bars come back measured in modules across and 0 to 1 down. DrawBarcode
 * multiplies them back by the module size and height the caller chooses. A failure yields an empty
 * bar list and zero modules.
 */
#include "barcode.h"

#include <zint.h>

#include <QPainter>
#include <memory>

namespace maker {

Barcode EncodeCode128(const QString &text, QString *error) {
  Barcode barcode;
  std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(), &ZBarcode_Delete);
  if (!symbol) {
    if (error) *error = QStringLiteral("sin memoria para el código de barras");
    return barcode;
  }
  symbol->symbology = BARCODE_CODE128;
  symbol->input_mode = UNICODE_MODE;
  symbol->show_hrt = 0;  // the key is written under the bars by the layout, in its own font
  const QByteArray data = text.toUtf8();
  int status = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                               int(data.size()));
  // A warning below ZINT_ERROR still lets the vector be built.
  if (status < ZINT_ERROR) status = ZBarcode_Buffer_Vector(symbol.get(), 0);
  if (status >= ZINT_ERROR || !symbol->vector || symbol->width <= 0) {
    if (error) *error = QString::fromUtf8(symbol->errtxt);
    return barcode;
  }
  // Zint's vector units per module depend on its scale: measured, not assumed.
  const zint_vector &vector = *symbol->vector;
  // Example: 68 modules drawn 136 units wide give a unit of 2, so a rectangle at x 22 starts at
  // module 11.
  const qreal unit = vector.width / symbol->width;
  const qreal height = vector.height > 0 ? vector.height : 1;
  for (const zint_vector_rect *r = vector.rectangles; r; r = r->next)
    barcode.bars << QRectF(r->x / unit, r->y / height, r->width / unit, r->height / height);
  barcode.modules = symbol->width;
  return barcode;
}

void DrawBarcode(QPainter &painter, const Barcode &barcode, const QPointF &left, qreal module, qreal height) {
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  for (const QRectF &bar : barcode.bars)
    painter.drawRect(QRectF(left.x() + bar.x() * module, left.y() + bar.y() * height, bar.width() * module,
                            bar.height() * height));
  painter.restore();
}

}  // namespace maker
