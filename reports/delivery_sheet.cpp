/*
 * Paints the delivery sheet onto a paged device. SheetPainter::run first encodes every row's
 * barcode, scales the painter so one unit is a point and sizes the columns from the widest
 * barcode. It then groups rows by seller with Groups and cuts the groups into pages of blocks with
 * Paginate. Paginate and the painting loop both add up Block::height(), so each block lands where
 * pagination placed it. WriteDeliverySheet renders through a QSaveFile, so a failed render leaves
 * no file at the path.
 */
#include "delivery_sheet.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <optional>

#include "barcode.h"
#include "page_text.h"
#include "printed_totals.h"

namespace maker {

namespace {

using runtime::Currency;

// Design units are points; the painter is scaled to the device's resolution.
constexpr qreal kPointsPerMm = 72.0 / 25.4;
// 0.30 mm is about 0.850 points, so a 68-module symbol is about 57.8 points wide.
constexpr qreal kModule = kSheetModuleMm * kPointsPerMm;
constexpr qreal kBarHeight = kSheetBarHeightMm * kPointsPerMm;
constexpr qreal kKeyText = 10;                           // the key under the bars
// 9 mm of bars is about 25.5 points, so a row takes about 43.5.
constexpr qreal kRowHeight = kBarHeight + kKeyText + 8;  // bars, key and a little air
constexpr qreal kHeadHeight = 16;                        // a seller's heading
constexpr qreal kSubtotalHeight = 14;
constexpr qreal kSignatureHeight = 46;  // the receiver's box
// The box starts 4 points under the subtotal line and 8 points are left below it: 72 points in
// all.
constexpr qreal kGroupEndHeight = kSubtotalHeight + kSignatureHeight + 12;
constexpr qreal kTotalHeight = 18;
constexpr qreal kPageHeading = 84;
constexpr qreal kFooter = 22;
constexpr qreal kGap = 6;

struct Group {
  QString vendedor;
  QList<int> rows;  // indices into the data's rows
  Totals totals;
};

// Sellers by their stored code, as the list is ordered when loaded (the operator may have sorted
// it otherwise since); a seller's documents together, in their order.
QList<Group> Groups(const DeliverySheetData &data) {
  QList<int> order(data.rows.size());
  for (int i = 0; i < order.size(); ++i) order[i] = i;
  // A stable sort keeps each seller's rows in their loaded order; codes compare as QString text,
  // so "10" comes before "9".
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return data.rows[a].vendedor < data.rows[b].vendedor; });
  QList<Group> groups;
  for (int i : order) {
    const QString v = data.rows[i].vendedor.trimmed();
    // A new group starts each time the trimmed code differs from the previous row's.
    if (groups.isEmpty() || groups.last().vendedor != v) groups.append(Group{v, {}, {}});
    groups.last().rows << i;
    groups.last().totals.add(data.rows[i]);
  }
  return groups;
}

// A fixed-height piece of a page; its height is what both Paginate and the painting loop add up to
// find positions.
struct Block {
  enum Kind { Head, Row, End, Total, Empty } kind;
  int group = 0;
  int row = 0;  // for Row: index into the data's rows
  bool continued = false;
  qreal height() const {
    switch (kind) {
      case Head:
        return kHeadHeight;
      case Row:
        return kRowHeight;
      case End:
        return kGroupEndHeight;
      case Total:
        return kTotalHeight;
      case Empty:
        return kHeadHeight;
    }
    return 0;
  }
};

// Pages of blocks: a seller's heading keeps its first document, a page that goes on with a seller
// repeats the heading, and the signature box takes the group's last document along.
QList<QList<Block>> Paginate(const QList<Group> &groups, qreal body) {
  QList<QList<Block>> pages(1);
  qreal used = 0;
  auto newPage = [&] {
    pages.append(QList<Block>());
    used = 0;
  };
  auto place = [&](const Block &b) {
    pages.last() << b;
    used += b.height();
  };
  for (int g = 0; g < groups.size(); ++g) {
    // A seller's heading only goes on a page with room for it and one row; the used > 0 test keeps
    // an empty page from being swapped for another empty one.
    if (used > 0 && used + kHeadHeight + kRowHeight > body) newPage();
    place(Block{Block::Head, g});
    for (int i = 0; i < groups[g].rows.size(); ++i) {
      // On the A4 landscape page with 10 mm margins the body is about 432.6 points: a heading (16)
      // and nine rows (about 391.6) fill it, and the tenth row opens a new page headed
      // "(continúa)".
      if (used + kRowHeight > body) {
        newPage();
        place(Block{Block::Head, g, 0, true});
      }
      place(Block{Block::Row, g, groups[g].rows[i]});
    }
    // The subtotal and signature box (72 points) do not fit on this page.
    if (used + kGroupEndHeight > body) {
      // The last document goes along when the page keeps another of the seller's.
      QList<Block> &page = pages.last();
      std::optional<Block> last;
      // The last row moves only when another of the seller's rows stays before it, so the old page
      // never ends on a lone heading; with a single row on the page, that row stays and the
      // subtotal and box go over alone.
      if (page.size() >= 3 && page.last().kind == Block::Row && page[page.size() - 2].kind == Block::Row) {
        last = page.takeLast();
        used -= kRowHeight;
      }
      newPage();
      place(Block{Block::Head, g, 0, true});
      if (last) place(*last);
    }
    place(Block{Block::End, g});
  }
  // With no groups the page gets one Empty line before the grand total.
  if (groups.isEmpty()) place(Block{Block::Empty});
  // The grand total goes last, on a new page when it does not fit.
  if (used + kTotalHeight > body) newPage();
  place(Block{Block::Total});
  return pages;
}

class SheetPainter {
public:
  SheetPainter(const DeliverySheetData &data, QPagedPaintDevice &device) : data_(data), device_(device) {}

  // Barcodes are encoded before the painter begins, so a key Zint refuses ends the run before the
  // device is opened.
  bool run(QString *error) {
    groups_ = Groups(data_);
    for (const DeliverySheetRow &r : data_.rows) {
      QString why;
      Barcode b = EncodeCode128(r.clave, &why);
      if (b.bars.isEmpty()) {
        if (error) *error = QStringLiteral("%1: no se pudo hacer su código de barras (%2)").arg(r.clave, why);
        return false;
      }
      // The widest symbol sets the width of the whole barcode column.
      barcodeModules_ = qMax(barcodeModules_, b.modules);
      barcodes_ << std::move(b);
    }
    QPainter p;
    if (!p.begin(&device_)) {
      if (error) *error = QStringLiteral("no se pudo abrir la hoja para escribir");
      return false;
    }
    // Scaling by dpi/72 makes one painter unit a point; at 600 dpi sx is about 8.33, and width_
    // and height_ become the page's size in points.
    const qreal sx = device_.logicalDpiX() / 72.0, sy = device_.logicalDpiY() / 72.0;
    p.scale(sx, sy);
    width_ = device_.width() / sx;
    height_ = device_.height() / sy;
    layoutColumns();
    for (const Group &g : groups_) grand_ += g.totals;
    const QList<QList<Block>> pages = Paginate(groups_, height_ - kPageHeading - kFooter);
    for (int n = 0; n < pages.size(); ++n) {
      // The painter already stands on the first page, so a new page is only asked for from the
      // second on.
      if (n > 0) device_.newPage();
      heading(p);
      qreal y = kPageHeading;
      for (const Block &b : pages[n]) {
        block(p, b, y);
        y += b.height();
      }
      footer(p, n + 1, int(pages.size()));
    }
    if (!p.end()) {
      if (error) *error = QStringLiteral("no se pudo terminar la hoja");
      return false;
    }
    return true;
  }

private:
  enum Col { Comprobante, Cliente, Domicilio, Bultos, Kilos, M3, Importe, Codigo, Count };

  void layoutColumns() {
    // The barcode column holds the widest symbol and a quiet zone on each side: 68 modules plus 20
    // gives about 74.8 points.
    const qreal barcode = (barcodeModules_ + 2 * kQuietModules) * kModule;
    // Cliente and Domicilio count as 0 here and share what is left.
    const qreal fixed[Count] = {92, 0, 0, 38, 52, 46, 64, barcode};
    qreal rest = width_ - kGap * (Count - 1);
    for (qreal w : fixed) rest -= w;
    for (int c = 0; c < Count; ++c) width_of_[c] = fixed[c];
    // Example: 785.2 points wide, less 42 for seven gaps and 366.8 fixed, leaves 376.4; Cliente
    // gets 195.7 and Domicilio 180.7, each at least 60.
    width_of_[Cliente] = qMax<qreal>(60, rest * 0.52);
    width_of_[Domicilio] = qMax<qreal>(60, rest - width_of_[Cliente]);
    qreal x = 0;
    for (int c = 0; c < Count; ++c) {
      x_of_[c] = x;
      x += width_of_[c] + kGap;
    }
  }

  QRectF cell(Col c, qreal y, qreal h) const { return QRectF(x_of_[c], y, width_of_[c], h); }

  // Drawn at fixed offsets from each page's top: company and print time at 0, title at 16, filter
  // at 38, column titles at 64 and a rule at 79, all inside kPageHeading.
  void heading(QPainter &p) {
    text_.setFont(p, 10, true);
    text_.draw(p, QRectF(0, 0, width_ * 0.6, 14), data_.empresa, Qt::AlignLeft);
    text_.setFont(p, 8);
    text_.draw(p, QRectF(width_ * 0.6, 0, width_ * 0.4, 14),
               QStringLiteral("Impreso: ") + data_.impreso.toString(QStringLiteral("dd/MM/yyyy hh:mm")),
               Qt::AlignRight);
    text_.setFont(p, 14, true);
    text_.draw(p, QRectF(0, 16, width_, 20), data_.titulo, Qt::AlignHCenter);
    text_.setFont(p, 9);
    text_.draw(p, QRectF(0, 38, width_, 13), data_.filtro, Qt::AlignHCenter);
    text_.setFont(p, 8, true);
    const QString titles[Count] = {
        QStringLiteral("Comprobante"), QStringLiteral("Cliente"), QStringLiteral("Domicilio / Localidad"),
        QStringLiteral("Bultos"),      QStringLiteral("Kilos"),   QStringLiteral("M³"),
        QStringLiteral("Importe"),     QStringLiteral("Código")};
    for (int c = 0; c < Count; ++c)
      text_.draw(p, cell(Col(c), 64, 13), titles[c],
                 c >= Bultos && c <= Importe ? Qt::AlignRight : Qt::AlignLeft);
    p.drawLine(QPointF(0, 79), QPointF(width_, 79));
  }

  QString sellerName(const QString &code) const {
    const QString name = data_.vendedores.value(code);
    return name.isEmpty() ? code : code + QStringLiteral(" - ") + name;
  }

  void figures(QPainter &p, qreal y, qreal h, const Totals &t) {
    text_.draw(p, cell(Bultos, y, h), Amount(t.bultos, 0), Qt::AlignRight);
    text_.draw(p, cell(Kilos, y, h), Amount(t.kg, 2), Qt::AlignRight);
    text_.draw(p, cell(M3, y, h), Amount(t.m3, 3), Qt::AlignRight);
    text_.draw(p, cell(Importe, y, h), Amount(t.importe, 2), Qt::AlignRight);
  }

  void row(QPainter &p, int index, qreal y) {
    const DeliverySheetRow &r = data_.rows[index];
    // Two text lines of 11 points each start 3 points under the row's top; the bars start at the
    // same top.
    const qreal line = 11, top = y + 3;
    text_.setFont(p, 8, true);
    text_.draw(p, cell(Comprobante, top, line), r.tc.trimmed() + QLatin1Char(' ') + r.numero.trimmed(),
               Qt::AlignLeft);
    text_.draw(p, cell(Cliente, top, line), r.nombre.trimmed(), Qt::AlignLeft);
    text_.setFont(p, 8);
    text_.draw(p, cell(Comprobante, top + line, line), r.fecha.trimmed(), Qt::AlignLeft);
    text_.draw(p, cell(Cliente, top + line, line), QStringLiteral("Cuenta ") + r.cuenta.trimmed(),
               Qt::AlignLeft);
    text_.draw(p, cell(Domicilio, top, line), r.domicilio.trimmed(), Qt::AlignLeft);
    text_.draw(p, cell(Domicilio, top + line, line), r.localidad.trimmed(), Qt::AlignLeft);
    Totals one;
    one.add(r);
    figures(p, top, line, one);
    // The bars start after the left quiet zone that layoutColumns left room for inside the Codigo
    // column.
    const qreal left = x_of_[Codigo] + kQuietModules * kModule;
    DrawBarcode(p, barcodes_[index], QPointF(left, top), kModule, kBarHeight);
    text_.setFont(p, 8);
    // The key is centred under the bars' own width, not the column's.
    text_.draw(p, QRectF(left, top + kBarHeight, barcodes_[index].modules * kModule, kKeyText), r.clave,
               Qt::AlignHCenter);
    p.save();
    p.setPen(QPen(QColor(190, 190, 190), 0.5));
    // The grey separator is drawn half a point inside the row's height so it stays within the
    // row's block.
    p.drawLine(QPointF(0, y + kRowHeight - 0.5), QPointF(width_, y + kRowHeight - 0.5));
    p.restore();
  }

  void groupEnd(QPainter &p, const Group &g, qreal y) {
    text_.setFont(p, 8, true);
    // The label ends one gap before the Bultos column, so it reads right beside the subtotal
    // figures.
    text_.draw(p, QRectF(0, y + 2, x_of_[Bultos] - kGap, kSubtotalHeight - 2),
               QStringLiteral("Vendedor %1: %2 comprobantes").arg(g.vendedor).arg(g.totals.documentos),
               Qt::AlignRight);
    figures(p, y + 2, kSubtotalHeight - 2, g.totals);
    // The receiver signs and dates the group's delivery.
    const QRectF box(0, y + kSubtotalHeight + 4, width_, kSignatureHeight);
    p.save();
    p.setPen(QPen(Qt::black, 0.8));
    p.drawRect(box);
    const qreal third = box.width() / 3;
    p.drawLine(QPointF(box.left() + third, box.top()), QPointF(box.left() + third, box.bottom()));
    p.drawLine(QPointF(box.left() + 2 * third, box.top()), QPointF(box.left() + 2 * third, box.bottom()));
    text_.setFont(p, 8);
    text_.draw(p, QRectF(box.left() + 4, box.top() + 2, third - 8, 11), QStringLiteral("Firma del receptor"),
               Qt::AlignLeft);
    text_.draw(p, QRectF(box.left() + third + 4, box.top() + 2, third - 8, 11), QStringLiteral("Aclaración"),
               Qt::AlignLeft);
    text_.draw(p, QRectF(box.left() + 2 * third + 4, box.top() + 2, third - 8, 11),
               QStringLiteral("Fecha de entrega"), Qt::AlignLeft);
    text_.draw(p, QRectF(box.left() + 2 * third + 4, box.bottom() - 16, third - 8, 12),
               QStringLiteral("______ / ______ / __________"), Qt::AlignLeft);
    p.restore();
  }

  void block(QPainter &p, const Block &b, qreal y) {
    switch (b.kind) {
      case Block::Head:
        text_.setFont(p, 9, true);
        text_.draw(p, QRectF(0, y + 2, width_, kHeadHeight - 2),
                   QStringLiteral("Vendedor: ") + sellerName(groups_[b.group].vendedor) +
                       (b.continued ? QStringLiteral(" (continúa)") : QString()),
                   Qt::AlignLeft);
        break;
      case Block::Row:
        row(p, b.row, y);
        break;
      case Block::End:
        groupEnd(p, groups_[b.group], y);
        break;
      case Block::Total:
        text_.setFont(p, 8, true);
        p.drawLine(QPointF(0, y + 2), QPointF(width_, y + 2));
        text_.draw(p, QRectF(0, y + 4, x_of_[Bultos] - kGap, kTotalHeight - 4),
                   QStringLiteral("Total: %1 comprobantes").arg(grand_.documentos), Qt::AlignRight);
        figures(p, y + 4, kTotalHeight - 4, grand_);
        break;
      case Block::Empty:
        text_.setFont(p, 8);
        text_.draw(p, QRectF(0, y, width_, kHeadHeight), QStringLiteral("No hay comprobantes para repartir."),
                   Qt::AlignLeft);
        break;
    }
  }

  void footer(QPainter &p, int page, int pages) {
    // The footer rule lies 4 points below the top of the 22-point footer band, and the page number
    // 2 points under it.
    const qreal y = height_ - kFooter + 6;
    p.drawLine(QPointF(0, y - 2), QPointF(width_, y - 2));
    text_.setFont(p, 8);
    text_.draw(p, QRectF(width_ * 0.75, y, width_ * 0.25, 14),
               QStringLiteral("Página %1 de %2").arg(page).arg(pages), Qt::AlignRight);
  }

  // References: the data and the device must outlive the painter, which RenderDeliverySheet keeps
  // by using it as a temporary.
  const DeliverySheetData &data_;
  QPagedPaintDevice &device_;
  QList<Group> groups_;
  QList<Barcode> barcodes_;  // one per row, in the data's order
  int barcodeModules_ = 0;
  Totals grand_;
  qreal width_ = 0, height_ = 0;
  qreal x_of_[Count] = {}, width_of_[Count] = {};
  PageText text_;
};

}  // namespace

QPageLayout DeliverySheetPage() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

bool RenderDeliverySheet(const DeliverySheetData &data, QPagedPaintDevice &device, QString *error) {
  return SheetPainter(data, device).run(error);
}

bool WriteDeliverySheet(const DeliverySheetData &data, const QString &path, QString *error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    if (error) *error = file.errorString();
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setPageLayout(DeliverySheetPage());
    writer.setResolution(600);
    writer.setTitle(data.titulo);
    writer.setCreator(QStringLiteral("ZDLVcpte"));
    if (!RenderDeliverySheet(data, writer, error)) {
      file.cancelWriting();
      return false;
    }
  }
  // The file at path is only replaced here, once the whole sheet has been written.
  if (!file.commit()) {
    if (error) *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace maker
