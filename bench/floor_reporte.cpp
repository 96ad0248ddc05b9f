// zdlv-floor-reporte FILE SELECT.sql OUT.pdf: the control report's rows (the SELECT, already in
// SQLite's dialect, ordered by seller) read straight from the file and written by a minimal
// QPdfWriter program on the same page, in the same font and columns, grouped by seller with
// subtotals, a grand total and page numbers. The floor of the report.
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <vector>

#include "floor.h"

namespace {

struct Row {
  QString cells[10];  // TC, number, date, account, name, town, kilos, packages, m3, amount
  QString seller;
  double figures[4] = {};
};

// The widths of the report's columns (points) and which of them align right.
constexpr double kWidths[10] = {28, 78, 54, 54, 170, 110, 58, 44, 52, 78};
constexpr double kGap = 6, kLine = 12, kHeading = 86, kFooter = 22;

QString Text(sqlite3_stmt *st, int i) {
  return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                           sqlite3_column_bytes(st, i));
}

QFont Font(int pixels, bool bold) {
  QFont f(QStringLiteral("DejaVu Sans"));
  f.setPixelSize(pixels);
  f.setBold(bold);
  return f;
}

}  // namespace

int main(int argc, char **argv) {
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "uso: zdlv-floor-reporte ARCHIVO.db SELECT.sql SALIDA.pdf\n");
    return 2;
  }
  const std::string select = floors::ReadWhole(argv[2]);
  // The fonts found before the clock starts, as the program has them from its first report on.
  for (const bool bold : {false, true}) QFontMetricsF(Font(8, bold)).height();
  const floors::Stopwatch watch;
  sqlite3 *db = floors::Open(argv[1], false);
  sqlite3_stmt *st = nullptr;
  if (!db || sqlite3_prepare_v2(db, select.c_str(), int(select.size()), &st, nullptr) != SQLITE_OK) {
    if (db) std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  // TC, IdComprobante, Fecha, Cuenta, Nombre, Localidad, IdVendedor, Kg, BL, M3, Importe
  std::vector<Row> rows;
  while (sqlite3_step(st) == SQLITE_ROW) {
    Row r;
    for (int i = 0; i < 6; ++i) r.cells[i] = Text(st, i);
    r.cells[2] = r.cells[2].left(10);
    r.seller = Text(st, 6).trimmed();
    const int decimals[4] = {2, 0, 3, 2};
    for (int k = 0; k < 4; ++k) {
      r.figures[k] = sqlite3_column_double(st, 7 + k);
      r.cells[6 + k] = QString::number(r.figures[k], 'f', decimals[k]);
    }
    rows.push_back(std::move(r));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);

  QPdfWriter writer(QString::fromLocal8Bit(argv[3]));
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                   QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
  QPainter p(&writer);
  const double scale = writer.logicalDpiX() / 72.0;
  p.scale(scale, scale);
  const double width = writer.width() / scale, height = writer.height() / scale;
  const int perPage = int((height - kHeading - kFooter) / kLine);
  const QFont plain = Font(8, false), bold = Font(8, true);
  int page = 0, line = perPage;
  auto footer = [&] {
    p.setFont(plain);
    p.drawLine(QPointF(0, height - kFooter + 4), QPointF(width, height - kFooter + 4));
    p.drawText(QRectF(width * 0.75, height - kFooter + 6, width * 0.25, 14), Qt::AlignRight,
               QStringLiteral("Página %1").arg(page));
  };
  auto next = [&] {
    if (line < perPage) return;
    if (page > 0) {
      footer();
      writer.newPage();
    }
    ++page;
    line = 0;
    p.setFont(Font(14, true));
    p.drawText(QRectF(0, 16, width, 20), Qt::AlignHCenter, QStringLiteral("Control"));
    p.setFont(bold);
    p.drawLine(QPointF(0, 82), QPointF(width, 82));
  };
  auto sums = [&](const QString &label, const double *t) {
    next();
    p.setFont(bold);
    const double y = kHeading + line++ * kLine;
    p.drawText(QRectF(0, y, 500, kLine), Qt::AlignRight, label);
    double x = 520;
    for (int k = 0; k < 4; ++k) {
      p.drawText(QRectF(x, y, kWidths[6 + k], kLine), Qt::AlignRight, QString::number(t[k], 'f', 2));
      x += kWidths[6 + k] + kGap;
    }
  };
  double group[4] = {}, grand[4] = {};
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row &r = rows[i];
    if (i == 0 || r.seller != rows[i - 1].seller) {
      next();
      p.setFont(bold);
      p.drawText(QRectF(0, kHeading + line++ * kLine, width, kLine), Qt::AlignLeft,
                 QStringLiteral("Vendedor: ") + r.seller);
    }
    next();
    p.setFont(plain);
    const double y = kHeading + line++ * kLine;
    double x = 0;
    for (int c = 0; c < 10; ++c) {
      p.drawText(QRectF(x, y, kWidths[c], kLine),
                 int(c >= 6 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, r.cells[c]);
      x += kWidths[c] + kGap;
    }
    for (int k = 0; k < 4; ++k) group[k] += r.figures[k], grand[k] += r.figures[k];
    if (i + 1 == rows.size() || rows[i + 1].seller != r.seller) {
      sums(QStringLiteral("Subtotal vendedor ") + r.seller, group);
      std::fill(group, group + 4, 0.0);
    }
  }
  sums(QStringLiteral("Total general"), grand);
  footer();
  p.end();
  floors::Report(watch, long(rows.size()));
  return 0;
}
