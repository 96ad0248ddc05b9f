/*
 * Draws each frame into a transparent 32 x 32 image centred on the origin, then converts the
 * frames to pixmaps in order; frames differ only in which of the 12 spokes is brightest.
 */
#include "banner_frames.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

namespace banner {

namespace {
QImage drawFrame(int frame) {
  QImage image(kFrameSize, kFrameSize, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.translate(kFrameSize / 2.0, kFrameSize / 2.0);
  const QColor bright(0, 70, 160);
  const QColor dim(205, 210, 220);
  for (int spoke = 0; spoke < kFrameCount; ++spoke) {
    // The bright spoke leaves a short fading trail behind it.
    const int behind = (frame - spoke + kFrameCount) % kFrameCount;
    const double weight = behind < 4 ? 1.0 - behind * 0.25 : 0.0;
    QColor colour;
    colour.setRgbF(dim.redF() + (bright.redF() - dim.redF()) * weight,
                   dim.greenF() + (bright.greenF() - dim.greenF()) * weight,
                   dim.blueF() + (bright.blueF() - dim.blueF()) * weight);
    p.save();
    p.rotate(spoke * 360.0 / kFrameCount);
    p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -7), QPointF(0, -14));
    p.restore();
  }
  return image;
}
}  // namespace

QList<QPixmap> AnimationFrames() {
  QList<QPixmap> frames;
  for (int i = 0; i < kFrameCount; ++i) frames.append(QPixmap::fromImage(drawFrame(i)));
  return frames;
}

}  // namespace banner
