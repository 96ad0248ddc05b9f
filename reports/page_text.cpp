#include "page_text.h"

#include <map>
#include <utility>

namespace maker {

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

PageText::Measured &PageText::measured(const QFont &font) {
  // The painter's font is made for its device: measured as it is drawn.
  if (last_ && font == lastFont_) return *last_;
  std::shared_ptr<Measured> &m = byFont_[font.key()];
  if (!m) m = std::make_shared<Measured>(font);
  lastFont_ = font;
  last_ = m.get();
  return *m;
}

void PageText::draw(QPainter &p, const QRectF &r, const QString &s, Qt::Alignment align) {
  constexpr qsizetype kMostKept = 20000;  // a report of unique texts stops filling it
  Measured &m = measured(p.font());
  auto width = m.widths.constFind(s);
  if (width == m.widths.cend()) {
    if (m.widths.size() >= kMostKept) m.widths.clear();
    width = m.widths.insert(s, m.metrics.horizontalAdvance(s));
  }
  const bool tooWide = *width > r.width();
  p.drawText(r, int(align | Qt::AlignVCenter),
             tooWide ? m.metrics.elidedText(s, Qt::ElideRight, r.width()) : s);
}

}  // namespace maker
