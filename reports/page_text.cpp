#include "page_text.h"

#include <map>
#include <utility>

namespace maker {

namespace {

// A text QPainter lays out as one plain line: no line breaks, tabs or length variants, and no
// spaces at either end (a right-aligned line's trailing spaces move it).
bool OnePlainLine(const QString &s) {
  if (s.isEmpty() || s.front().isSpace() || s.back().isSpace()) return false;
  for (const QChar c : s) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x9c || u == QChar::LineSeparator || u == QChar::ParagraphSeparator) return false;
  }
  return true;
}

}  // namespace

const QFont &PageText::Font(int size, bool bold) {
  static std::map<std::pair<int, bool>, QFont> fonts;
  auto found = fonts.find({size, bold});
  if (found == fonts.end()) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(size);
    f.setBold(bold);
    found = fonts.emplace(std::make_pair(size, bold), f).first;
  }
  return found->second;
}

void PageText::setFont(QPainter &p, int size, bool bold) {
  const QFont &font = Font(size, bold);
  if (p.font() != font) p.setFont(font);
}

PageText::Laid::Laid(const QString &text, const QFont &font) : layout(text, font) {
  layout.setCacheEnabled(true);  // keeps the shaped glyphs after the layout
  layout.beginLayout();
  line = layout.createLine();
  line.setLineWidth(0x01000000);  // QPainter's width for a line that does not wrap
  line.setPosition(QPointF(0, 0));
  layout.endLayout();
}

PageText::Measured &PageText::measured(const QFont &font) {
  // The painter's font is made for its device: laid out as it is drawn.
  if (last_ && font == lastFont_) return *last_;
  std::unique_ptr<Measured> &m = byFont_[font.key()];
  if (!m) m = std::make_unique<Measured>(font);
  lastFont_ = font;
  last_ = m.get();
  return *m;
}

const PageText::Laid &PageText::laidOut(Measured &m, const QString &s) {
  constexpr size_t kMostKept = 4096;  // numbers seldom come back: the kept lines start afresh
  auto found = m.laid.find(s);
  if (found == m.laid.end()) {
    if (m.laid.size() >= kMostKept) m.laid.clear();
    found = m.laid.emplace(s, std::make_unique<Laid>(s, m.font)).first;
  }
  return *found->second;
}

void PageText::draw(QPainter &p, const QRectF &r, const QString &s, Qt::Alignment align) {
  const int flags = int(align | Qt::AlignVCenter);
  Measured &m = measured(p.font());
  if (!OnePlainLine(s)) {
    if (!s.isEmpty() && m.metrics.horizontalAdvance(s) > r.width())
      p.drawText(r, flags, m.metrics.elidedText(s, Qt::ElideRight, r.width()));
    else
      p.drawText(r, flags, s);
    return;
  }
  const QTextLine &line = laidOut(m, s).line;
  const qreal width = line.naturalTextWidth();
  if (width > r.width()) {
    p.drawText(r, flags, m.metrics.elidedText(s, Qt::ElideRight, r.width()));
    return;
  }
  // The line where QPainter puts it in the cell: centred on the cell's height, then aligned.
  const qreal height = line.ascent() + line.descent();
  const qreal top = (r.height() - height) / 2;
  const qreal left = align & Qt::AlignRight     ? r.width() - width
                     : align & Qt::AlignHCenter ? (r.width() - width) / 2
                                                : 0;
  if (!r.contains(QRectF(r.x() + left, r.y() + top, width, height))) {
    p.drawText(r, flags, s);  // sticks out: QPainter clips it to the cell
    return;
  }
  const qreal advance = line.horizontalAdvance();
  const qreal x = align & Qt::AlignRight     ? r.width() - advance
                  : align & Qt::AlignHCenter ? (r.width() - advance) / 2
                                             : 0;
  line.draw(&p, QPointF(r.x() + x, r.y() + top));
}

}  // namespace maker
