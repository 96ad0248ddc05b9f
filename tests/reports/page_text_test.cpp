// A cell's text drawn from its kept layout lands where QPainter::drawText puts it, in every alignment,
// font and cell height the pages use, also the second time (from the kept line) and for texts that
// QPainter lays out itself (spaces at an end, line breaks, too wide).
#include "page_text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

struct Cell {
  QRectF rect;
  QString text;
  Qt::Alignment align;
  int size;
  bool bold;
};

// The cells painted, once through PageText and once straight with QPainter, a too-wide text elided on a page scaled as the reports scale theirs (points to a 300 dpi device).
QImage Paint(const QList<Cell> &cells, bool throughPageText) {
  QImage image(3600, 900, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter p(&image);
  p.scale(300.0 / 72, 300.0 / 72);
  maker::PageText text;
  for (int round = 0; round < 2; ++round)  // the second round draws what the first kept
    for (const Cell &c : cells) {
      if (throughPageText) {
        text.setFont(p, c.size, c.bold);
        text.draw(p, c.rect, c.text, c.align);
      } else {
        p.setFont(maker::PageText::Font(c.size, c.bold));
        const QFontMetricsF metrics(p.font());
        const bool tooWide = metrics.horizontalAdvance(c.text) > c.rect.width();
        p.drawText(c.rect, int(c.align | Qt::AlignVCenter),
                   tooWide ? metrics.elidedText(c.text, Qt::ElideRight, c.rect.width()) : c.text);
      }
    }
  return image;
}

}  // namespace

TEST(PageText, DrawsEachTextWhereQPainterDoes) {
  const QList<Cell> cells = {
      {QRectF(0, 0, 170, 12), QStringLiteral("Polirrubro El Paraíso"), Qt::AlignLeft, 8, false},
      {QRectF(0.5, 12.25, 78, 12), QStringLiteral("37,125.46"), Qt::AlignRight, 8, false},
      {QRectF(300, 24, 500, 20), QStringLiteral("Control de Comprobantes"), Qt::AlignHCenter, 14, true},
      {QRectF(300, 44, 500, 13), QStringLiteral("(Comprobantes Pendientes)"), Qt::AlignHCenter, 9, false},
      {QRectF(0, 44, 120, 14), QStringLiteral("Quorvel S.A."), Qt::AlignLeft, 10, true},
      {QRectF(0, 60, 58, 13), QStringLiteral("Kilos"), Qt::AlignRight, 8, true},
      {QRectF(60, 60, 200, 12), QStringLiteral("Vendedor: 1 - Héctor Díaz (continúa)"), Qt::AlignLeft, 8,
       true},
      {QRectF(0, 75, 80, 12), QStringLiteral("  con espacios  "), Qt::AlignRight, 8, false},
      {QRectF(100, 75, 80, 12), QStringLiteral("dos\nrenglones"), Qt::AlignLeft, 8, false},
      {QRectF(200, 75, 60, 12), QStringLiteral("Cooperativa Agropecuaria del Sur"), Qt::AlignLeft, 8, false},
      {QRectF(300, 75, 60, 8), QStringLiteral("Más alto que su celda"), Qt::AlignLeft, 8, false},
      {QRectF(400, 75, 60, 12), QString(), Qt::AlignLeft, 8, false},
  };
  const QImage expected = Paint(cells, false);
  const QImage drawn = Paint(cells, true);
  ASSERT_EQ(expected.size(), drawn.size());
  int differing = 0;
  for (int y = 0; y < expected.height(); ++y)
    for (int x = 0; x < expected.width(); ++x) differing += expected.pixel(x, y) != drawn.pixel(x, y);
  EXPECT_EQ(differing, 0);
}
