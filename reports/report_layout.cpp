/*
 * Lays the control report out on a paged device. Rows are grouped by seller, each group getting a
 * heading, its documents and a subtotal, followed by a grand total, with a heading and a footer on
 * every page. RenderReport hands the data to Painter, which scales the painter so one unit is a
 * point and fits the columns to the page width. It then groups the rows, splits the lines into
 * pages with Paginate and draws each page. Paginate counts lines rather than heights, so every
 * body line, of whatever kind, takes one kLine of 12 points.
 */
#include "report_layout.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>

#include "page_text.h"
#include "printed_totals.h"

namespace maker {

namespace {

using runtime::Currency;

// Design units are points; the painter is scaled to the device's resolution.
constexpr qreal kLine = 12;
// The body starts here, just under the rule that heading draws at 94.
constexpr qreal kHeading = 98;    // company, title, "parametros", filter, heading, column headings
constexpr qreal kRuleDrop = 2.5;  // a totals line's text sits this far under its rule
// Kept free at the page's foot for the footer's rule and text.
constexpr qreal kFooter = 22;
constexpr qreal kGap = 6;  // between columns

// Width is in points. right both right-aligns a column and marks it as one of the four figure
// columns that sums fills.
struct Column {
  QString title;
  qreal width;
  bool right;
  std::function<QString(const ReportRow &)> text;
};

// Text columns come first, then the optional Entrega and Caja, then the four figures. Order
// matters: sums spans its label over the first six columns, and run shrinks the column at index 4.
QList<Column> Columns(bool conCaja, bool entregados) {
  QList<Column> c = {
      {QStringLiteral("TC"), 28, false, [](const ReportRow &r) { return r.tc; }},
      {QStringLiteral("Número"), 78, false, [](const ReportRow &r) { return r.numero; }},
      {QStringLiteral("Fecha"), 54, false, [](const ReportRow &r) { return r.fecha; }},
      {QStringLiteral("Cuenta"), 54, false, [](const ReportRow &r) { return r.cuenta; }},
      {QStringLiteral("Nombre"), 170, false, [](const ReportRow &r) { return r.nombre; }},
      {QStringLiteral("Localidad"), 110, false, [](const ReportRow &r) { return r.localidad; }},
  };
  // After the text columns, so the totals' label keeps its place.
  if (entregados)
    c << Column{QStringLiteral("Entrega"), 54, false, [](const ReportRow &r) { return r.entrega; }};
  if (conCaja) c << Column{QStringLiteral("Caja"), 32, false, [](const ReportRow &r) { return r.caja; }};
  c << Column{QStringLiteral("Kilos"), 58, true, [](const ReportRow &r) { return Amount(r.kg, 2); }}
    << Column{QStringLiteral("Bultos"), 44, true, [](const ReportRow &r) { return Amount(r.bultos, 0); }}
    << Column{QStringLiteral("M3"), 52, true, [](const ReportRow &r) { return Amount(r.m3, 3); }}
    << Column{QStringLiteral("Importe"), 78, true, [](const ReportRow &r) { return Amount(r.importe, 2); }};
  return c;
}

// A run of consecutive rows: first and count index data.rows.
struct Group {
  QString vendedor;
  int first = 0, count = 0;
  Totals totals;
};

struct Line {
  enum Kind { GroupHead, Row, Subtotal, Gap, GrandTotal, Empty } kind;
  int index = 0;  // row index for Row, group index for GroupHead and Subtotal
  // Marks a heading repeated at the top of a page, which is printed with "(continúa)".
  bool continued = false;
};

// Only consecutive rows with the same trimmed seller code are grouped: seller codes A, B, A give
// three groups, so the read order must keep each seller together.
QList<Group> Groups(const ReportData &data) {
  QList<Group> groups;
  for (int i = 0; i < data.rows.size(); ++i) {
    const QString v = data.rows[i].vendedor.trimmed();
    if (groups.isEmpty() || groups.last().vendedor != v) groups.append(Group{v, i, 0, {}});
    ++groups.last().count;
    groups.last().totals.add(data.rows[i]);
  }
  return groups;
}

// The grand total would stand alone on a page of its own: the last seller's subtotal and last
// document go along with it (with the seller's heading, repeated or moved, so none stays last).
QList<Line> CarriedBeforeGrandTotal(QList<Line> &previous, int group) {
  QList<Line> carried;
  while (!previous.isEmpty() && previous.last().kind == Line::Gap) previous.removeLast();
  // Taken from the end in the order subtotal, document, heading, each prepended, so the carried
  // lines keep their page order.
  if (!previous.isEmpty() && previous.last().kind == Line::Subtotal) carried.prepend(previous.takeLast());
  if (!previous.isEmpty() && previous.last().kind == Line::Row) carried.prepend(previous.takeLast());
  if (!previous.isEmpty() && previous.last().kind == Line::GroupHead)
    carried.prepend(previous.takeLast());
  else if (!carried.isEmpty() && group >= 0)
    carried.prepend(Line{Line::GroupHead, group, true});
  return carried;
}

QList<QList<Line>> Paginate(const QList<Group> &groups, qreal bodyHeight) {
  // At least three lines per page, whatever the body's height; e.g. a body 418 points high gives
  // 34 lines.
  const int perPage = qMax(3, int(bodyHeight / kLine));
  QList<Line> lines;
  for (int g = 0; g < groups.size(); ++g) {
    lines << Line{Line::GroupHead, g};
    for (int i = 0; i < groups[g].count; ++i) lines << Line{Line::Row, groups[g].first + i};
    lines << Line{Line::Subtotal, g} << Line{Line::Gap};
  }
  // With no rows, the page shows the empty message and a gap before the grand total.
  if (groups.isEmpty()) lines << Line{Line::Empty} << Line{Line::Gap};
  lines << Line{Line::GrandTotal};

  // Starts with one empty page, which takes the first line whatever its kind.
  QList<QList<Line>> pages(1);
  int group = -1;
  for (int i = 0; i < lines.size(); ++i) {
    const Line &l = lines[i];
    if (l.kind == Line::GroupHead) group = l.index;
    int used = int(pages.last().size());
    // A seller's heading needs its first document on the same page.
    const int needed = l.kind == Line::GroupHead ? 2 : 1;
    // used > 0 lets an empty page take any line, so every line is placed even when a heading alone
    // fills the space.
    if (used + needed > perPage && used > 0) {
      // A gap that would open a page is dropped rather than moved.
      if (l.kind == Line::Gap) continue;  // no blank line at the top of a page
      if (l.kind == Line::GrandTotal) {
        // The grand total moves together with the last lines of the full page; if that page is
        // left empty, it is removed.
        pages.append(CarriedBeforeGrandTotal(pages.last(), group));
        if (pages[pages.size() - 2].isEmpty()) pages.removeAt(pages.size() - 2);
        pages.last() << l;
        continue;
      }
      pages.append(QList<Line>());
      // Documents or a subtotal that continue a seller onto a new page get the seller's heading
      // again, marked as continued.
      if ((l.kind == Line::Row || l.kind == Line::Subtotal) && group >= 0)
        pages.last() << Line{Line::GroupHead, group, true};
    }
    pages.last() << l;
  }
  return pages;
}

class Painter {
public:
  Painter(const ReportData &data, QPagedPaintDevice &device) : data_(data), device_(device) {}

  bool run() {
    QPainter p;
    if (!p.begin(&device_)) return false;
    // 72 points per inch: at 1200 dpi the scale is about 16.67, so every coordinate below is in
    // points.
    const qreal scale = device_.logicalDpiX() / 72.0;
    p.scale(scale, device_.logicalDpiY() / 72.0);
    width_ = device_.width() / scale;
    height_ = device_.height() / (device_.logicalDpiY() / 72.0);
    columns_ = Columns(data_.conCaja, data_.entregados);
    // The name gives up what the page lacks (the register column takes room).
    qreal total = -kGap;
    for (const Column &c : columns_) total += c.width + kGap;
    // Only the Nombre column shrinks, by the whole excess: columns totalling 900 points on an
    // 800-point page leave Nombre 70 wide.
    if (total > width_) columns_[4].width -= total - width_;
    const QList<Group> groups = Groups(data_);
    Totals grand;
    // The grand total adds the groups' totals, so it counts the same documents the subtotals do.
    for (const Group &g : groups) grand += g.totals;
    const QList<QList<Line>> pages = Paginate(groups, height_ - kHeading - kFooter);
    for (int n = 0; n < pages.size(); ++n) {
      // A new page comes before every page but the first.
      if (n > 0) device_.newPage();
      heading(p);
      qreal y = kHeading;
      for (const Line &l : pages[n]) {
        body(p, l, y, groups, grand);
        y += kLine;
      }
      footer(p, n + 1, int(pages.size()));
    }
    // False when the device cannot be painted on; otherwise the result of ending the painter.
    return p.end();
  }

private:
  void text(QPainter &p, const QRectF &r, const QString &s, Qt::Alignment align) {
    // Goes through PageText, which keeps each text's layout so repeated texts on later pages are
    // not shaped again.
    text_.draw(p, r, s, align);
  }
  void font(QPainter &p, int size, bool bold = false) { text_.setFont(p, size, bold); }

  // Each heading line is drawn at a fixed place. The filter line appears only when there is a
  // filter; the other lines are drawn even when empty.
  void heading(QPainter &p) {
    font(p, 10, true);
    text(p, QRectF(0, 0, width_ * 0.6, 14), data_.empresa, Qt::AlignLeft);
    font(p, 8);
    text(p, QRectF(width_ * 0.6, 0, width_ * 0.4, 14),
         QStringLiteral("Impreso: ") + data_.impreso.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
         Qt::AlignRight);
    font(p, 14, true);
    text(p, QRectF(0, 16, width_, 20), data_.titulo, Qt::AlignHCenter);
    font(p, 9);
    text(p, QRectF(0, 38, width_, 13), data_.parametros, Qt::AlignHCenter);
    font(p, 8);
    if (!data_.filtro.isEmpty())
      text(p, QRectF(0, 51, width_, 12), QStringLiteral("Filtro: ") + data_.filtro, Qt::AlignHCenter);
    font(p, 9);
    text(p, QRectF(0, 64, width_, 13), data_.encabezado, Qt::AlignHCenter);
    font(p, 8, true);
    qreal x = 0;
    for (const Column &c : columns_) {
      text(p, QRectF(x, 80, c.width, 13), c.title, c.right ? Qt::AlignRight : Qt::AlignLeft);
      x += c.width + kGap;
    }
    p.drawLine(QPointF(0, 94), QPointF(width_, 94));
  }

  // The four sums under their columns, and a label across the text columns.
  void sums(QPainter &p, qreal y, const QString &label, const Totals &t) {
    // Each figure column gets the value whose title matches its own, so the figures follow their
    // columns wherever Entrega and Caja shift them.
    qreal x = 0;
    for (int i = 0; i < columns_.size(); ++i) {
      const Column &c = columns_[i];
      if (c.right) {
        const QString titles[] = {QStringLiteral("Kilos"), QStringLiteral("Bultos"), QStringLiteral("M3"),
                                  QStringLiteral("Importe")};
        const QString values[] = {Amount(t.kg, 2), Amount(t.bultos, 0), Amount(t.m3, 3),
                                  Amount(t.importe, 2)};
        for (int k = 0; k < 4; ++k)
          if (c.title == titles[k]) text(p, QRectF(x, y, c.width, kLine), values[k], Qt::AlignRight);
      }
      x += c.width + kGap;
    }
    // The label spans the first six columns and their five gaps, and is right-aligned against the
    // figures.
    const qreal labelWidth = columns_[0].width + columns_[1].width + columns_[2].width + columns_[3].width +
                             columns_[4].width + columns_[5].width + 5 * kGap;
    text(p, QRectF(0, y, labelWidth, kLine), label, Qt::AlignRight);
  }

  // The code alone when the catalogue has no name for it, e.g. "12" rather than "12 - name".
  QString sellerName(const QString &code) const {
    const QString name = data_.vendedores.value(code);
    return name.isEmpty() ? code : code + QStringLiteral(" - ") + name;
  }

  void body(QPainter &p, const Line &l, qreal y, const QList<Group> &groups, const Totals &grand) {
    switch (l.kind) {
      case Line::GroupHead:
        font(p, 8, true);
        text(p, QRectF(0, y, width_, kLine),
             QStringLiteral("Vendedor: ") + sellerName(groups[l.index].vendedor) +
                 (l.continued ? QStringLiteral(" (continúa)") : QString()),
             Qt::AlignLeft);
        break;
      case Line::Row: {
        font(p, 8);
        const ReportRow &r = data_.rows[l.index];
        qreal x = 0;
        for (const Column &c : columns_) {
          text(p, QRectF(x, y, c.width, kLine), c.text(r), c.right ? Qt::AlignRight : Qt::AlignLeft);
          x += c.width + kGap;
        }
        break;
      }
      case Line::Subtotal: {
        const Group &g = groups[l.index];
        font(p, 8, true);
        // The rule keeps clear of the document above and of its own figures.
        p.drawLine(QPointF(width_ * 0.55, y + 1), QPointF(width_, y + 1));
        // The text drops kRuleDrop points so it clears the rule drawn one point below the line's
        // top.
        sums(p, y + kRuleDrop,
             QStringLiteral("Subtotal vendedor %1: %2 comprobantes").arg(g.vendedor).arg(g.totals.documentos),
             g.totals);
        break;
      }
      case Line::GrandTotal:
        font(p, 8, true);
        p.drawLine(QPointF(0, y + 1), QPointF(width_, y + 1));
        sums(p, y + kRuleDrop, QStringLiteral("Total general: %1 comprobantes").arg(grand.documentos), grand);
        break;
      case Line::Empty:
        font(p, 8);
        text(p, QRectF(0, y, width_, kLine),
             QStringLiteral("No hay comprobantes para los criterios elegidos."), Qt::AlignLeft);
        break;
      case Line::Gap:
        break;
    }
  }

  void footer(QPainter &p, int page, int pages) {
    // The footer text starts 6 points into the footer space, with its rule 2 points above it.
    const qreal y = height_ - kFooter + 6;
    p.drawLine(QPointF(0, y - 2), QPointF(width_, y - 2));
    font(p, 8);
    text(p, QRectF(0, y, width_ * 0.75, 14), data_.piePagina, Qt::AlignLeft);
    text(p, QRectF(width_ * 0.75, y, width_ * 0.25, 14),
         QStringLiteral("Página %1 de %2").arg(page).arg(pages), Qt::AlignRight);
  }

  const ReportData &data_;
  QPagedPaintDevice &device_;
  QList<Column> columns_;
  qreal width_ = 0, height_ = 0;
  // One PageText per render, so its kept layouts and fonts last only for this report.
  PageText text_;
};

}  // namespace

bool RenderReport(const ReportData &data, QPagedPaintDevice &device) {
  return Painter(data, device).run();
}

}  // namespace maker
