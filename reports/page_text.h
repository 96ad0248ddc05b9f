#pragma once
// Text on printed pages: the pages' fonts, each made once, and a cell's text drawn whole or, when
// wider than its cell, elided. A text's width is measured once per font: names, towns and dates come
// back on every page.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QString>
#include <memory>

namespace maker {

class PageText {
public:
  // DejaVu Sans at `size` pixels; points on the pages' scaled painter.
  static const QFont &Font(int size, bool bold = false);

  // Sets the font unless the painter has it already.
  void setFont(QPainter &p, int size, bool bold = false);
  void draw(QPainter &p, const QRectF &r, const QString &s, Qt::Alignment align);

private:
  struct Measured {
    explicit Measured(const QFont &font) : metrics(font) {}
    QFontMetricsF metrics;
    QHash<QString, qreal> widths;
  };
  Measured &measured(const QFont &font);

  QHash<QString, std::shared_ptr<Measured>> byFont_;  // by the font's key
  QFont lastFont_;
  Measured *last_ = nullptr;
};

}  // namespace maker
