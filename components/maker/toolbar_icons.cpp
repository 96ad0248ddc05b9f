/*
 * Paints each toolbar picture onto a 32-pixel transparent pixmap with antialiasing. ToolbarIcon
 * upper-cases the key and hands the painter to draw, which picks the shapes for that key and falls
 * back to a grey square. The dark outline pen set at the top of draw outlines every filled shape
 * unless a branch replaces it. sheet draws the shared page with a folded corner, used by NUEVO,
 * BORRAR and HOJA.
 */
#include "toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace maker {
namespace {

constexpr int kSize = 32;

// The page's top-right corner is cut from (20,3) to (26,9), and the two extra lines draw the
// folded flap. It uses whatever pen the caller has set.
void sheet(QPainter &p, const QColor &fill) {
  QPainterPath page;
  page.moveTo(7, 3);
  page.lineTo(20, 3);
  page.lineTo(26, 9);
  page.lineTo(26, 29);
  page.lineTo(7, 29);
  page.closeSubpath();
  p.setBrush(fill);
  p.drawPath(page);
  p.drawLine(20, 3, 20, 9);
  p.drawLine(20, 9, 26, 9);
}

void draw(QPainter &p, const QString &key) {
  const QPen outline(QColor(40, 40, 40), 1.5);
  p.setPen(outline);
  if (key == QLatin1String("NUEVO")) {
    sheet(p, Qt::white);
    p.setPen(QPen(QColor(0, 140, 0), 3));
    p.drawLine(16, 13, 16, 25);
    p.drawLine(10, 19, 22, 19);
  } else if (key == QLatin1String("BORRAR")) {
    sheet(p, Qt::white);
    p.setPen(QPen(QColor(200, 0, 0), 3.5));
    p.drawLine(10, 12, 23, 26);
    p.drawLine(23, 12, 10, 26);
  } else if (key == QLatin1String("GRABAR")) {
    // A diskette.
    p.setBrush(QColor(30, 80, 170));
    p.drawRoundedRect(QRectF(4, 4, 24, 24), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 4, 14, 9));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(8, 18, 16, 10));
  } else if (key == QLatin1String("PLANILLA")) {
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 5, 24, 22));
    p.setBrush(QColor(0, 120, 60));
    p.drawRect(QRectF(4, 5, 24, 5));
    for (int x : {12, 20}) p.drawLine(x, 10, x, 27);
    for (int y : {16, 21}) p.drawLine(4, y, 28, y);
  } else if (key == QLatin1String("HOJA")) {
    // A page with a barcode.
    sheet(p, Qt::white);
    // The bars are filled without an outline, so their widths of 1 to 2 pixels stay as given.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 20));
    const QPointF bars[] = {{10, 1.5}, {13, 1}, {15, 2}, {18.5, 1}, {20.5, 1.5}, {23, 1}};  // x, width
    // Each bar is 10 pixels tall from y 13, and the QPointF holds x and width: {13, 1} is a
    // 1-pixel bar at x 13.
    for (const QPointF &bar : bars) p.drawRect(QRectF(bar.x(), 13, bar.y(), 10));
  } else if (key == QLatin1String("CONSULTAR")) {
    // A magnifying glass.
    p.setBrush(QColor(210, 235, 255));
    p.drawEllipse(QRectF(4, 4, 16, 16));
    p.setPen(QPen(QColor(90, 60, 20), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(18, 18, 27, 27);
  } else if (key == QLatin1String("REPORTE")) {
    // A printer.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(9, 19, 14, 10));
    p.drawLine(12, 23, 20, 23);
    p.drawLine(12, 26, 20, 26);
  } else if (key == QLatin1String("CANCELAR")) {
    // A turning-back arrow.
    p.setPen(QPen(QColor(200, 120, 0), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. The arc starts at 90 degrees (the top) and
    // sweeps 240 degrees clockwise, because a negative span turns clockwise.
    p.drawArc(QRectF(7, 7, 20, 18), 90 * 16, -240 * 16);
    p.setBrush(QColor(200, 120, 0));
    p.setPen(Qt::NoPen);
    const QPointF head[] = {QPointF(17, 2), QPointF(17, 14), QPointF(9, 8)};
    p.drawPolygon(head, 3);
  } else if (key == QLatin1String("CERRAR")) {
    // An open door.
    p.setBrush(QColor(150, 90, 40));
    p.drawRect(QRectF(8, 3, 16, 26));
    p.setBrush(QColor(240, 240, 240));
    // The leaf reaches y 31, two pixels below the frame's bottom at 29, and is painted over the
    // frame.
    const QPointF leaf[] = {QPointF(8, 3), QPointF(17, 7), QPointF(17, 31), QPointF(8, 29)};
    p.drawPolygon(leaf, 4);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QRectF(13, 16, 2.5, 2.5));
  } else {
    p.setBrush(QColor(180, 180, 180));
    p.drawRect(QRectF(6, 6, 20, 20));
  }
}

}  // namespace

QIcon ToolbarIcon(const QString &key) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  draw(p, key.toUpper());
  // The painter must finish before the pixmap is copied into the icon.
  p.end();
  return QIcon(pixmap);
}

}  // namespace maker
