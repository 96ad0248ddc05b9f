#pragma once
// Text on printed pages: the pages' fonts, each made once, and a cell's text drawn whole or, when
// wider than its cell, elided. A text is laid out once per font and kept: names, towns, dates and
// headings come back on every page and are drawn again without being shaped anew.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <unordered_map>

namespace maker {

class PageText {
public:
  // DejaVu Sans at `size` pixels; points on the pages' scaled painter.
  static const QFont &Font(int size, bool bold = false);

  // Sets the font unless the painter has it already.
  void setFont(QPainter &p, int size, bool bold = false);
  // Where and as QPainter::drawText(r, align | Qt::AlignVCenter, s) draws it, elided when too wide.
  void draw(QPainter &p, const QRectF &r, const QString &s, Qt::Alignment align);

private:
  // One line of text laid out in one font, ready to be drawn anywhere.
  struct Laid {
    Laid(const QString &text, const QFont &font);
    QTextLayout layout;
    QTextLine line;
  };
  struct Measured {
    explicit Measured(const QFont &f) : font(f), metrics(f) {}
    QFont font;
    QFontMetricsF metrics;
    std::unordered_map<QString, std::unique_ptr<Laid>> laid;
  };
  Measured &measured(const QFont &font);
  const Laid &laidOut(Measured &m, const QString &s);

  std::unordered_map<QString, std::unique_ptr<Measured>> byFont_;  // by the font's key
  QFont lastFont_;
  Measured *last_ = nullptr;
};

}  // namespace maker
