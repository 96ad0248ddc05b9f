/*
 * Reads and writes the per-table column widths of the list picker, and sizes the picker from them.
 * LeerAnchos finds the current table's line, applies each numeric width to ListView1 and lines up
 * the search combo of that column under its header. CalcularAncho then sizes the list, the field
 * strip, the scroll bar and the window from the column widths. GrabarAnchos rewrites the whole
 * file, keeping every other table's line and replacing the current one. Widths are twips,
 * converted through the widget's logical DPI, and tablaActual_ is shared by the read and the save.
 */
#include "column_layout.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <cmath>

#include "file_lookup.h"
#include "lib_frm_cons3.h"
#include "list_view.h"
#include "regional_settings.h"
#include "runtime_error.h"
#include "twips.h"
#include "utility.h"
#include "whole_file_write.h"

namespace lookup {

namespace {

// Error number raised by Fallo when the layout file cannot be written.
constexpr long kPathFileAccess = 75;

QString Comillas(const QString &campo) {
  return QLatin1Char('"') + campo + QLatin1Char('"');
}

// One quoted field from `pos`; the position after its closing quote.
std::optional<QString> CampoEntreComillas(const QString &linea, qsizetype &pos) {
  while (pos < linea.size() && linea.at(pos) == QLatin1Char(' ')) ++pos;
  // A field ends at the next quote, so a stored text can never hold a quote; on failure pos may
  // already have moved past the blanks.
  if (pos >= linea.size() || linea.at(pos) != QLatin1Char('"')) return std::nullopt;
  const qsizetype cierre = linea.indexOf(QLatin1Char('"'), pos + 1);
  if (cierre < 0) return std::nullopt;
  const QString campo = linea.mid(pos + 1, cierre - pos - 1);
  pos = cierre + 1;
  return campo;
}

void Fallo(const QString &ruta) {
  throw runtime::RuntimeError(kPathFileAccess, QStringLiteral("Path/File access error: ") + ruta,
                              QStringLiteral("GrabarAnchos"));
}

}  // namespace

// Example: "VT_CLIENTES" , "1440|4000|" gives {VT_CLIENTES, 1440|4000|}; anything after the second
// field is ignored, and a missing comma between the fields gives nullopt.
std::optional<LineaAnchos> LeerLineaAnchos(const QString &linea) {
  qsizetype pos = 0;
  const auto tabla = CampoEntreComillas(linea, pos);
  if (!tabla) return std::nullopt;
  while (pos < linea.size() && linea.at(pos) == QLatin1Char(' ')) ++pos;
  if (pos >= linea.size() || linea.at(pos) != QLatin1Char(',')) return std::nullopt;
  ++pos;
  const auto anchos = CampoEntreComillas(linea, pos);
  if (!anchos) return std::nullopt;
  return LineaAnchos{*tabla, *anchos};
}

QString EscribirLineaAnchos(const LineaAnchos &linea) {
  return Comillas(linea.tabla) + QLatin1Char(',') + Comillas(linea.anchos);
}

QString TextoAncho(float twips) {
  // Seven significant digits: 1440 gives "1440" and 1234.5 gives "1234.5", which becomes "1234,5"
  // under a comma locale; from 1e7 up 'g' switches to exponent form, so the value is rewritten as
  // a whole number.
  QString t = QString::number(double(twips), 'g', 7);
  if (t.contains(QLatin1Char('e'))) t = QString::number(double(twips), 'f', 0);
  return t.replace(QLatin1Char('.'), maker::RegionalLocale().decimalPoint());
}

QList<std::optional<double>> AnchosDeLinea(const QString &anchos) {
  QList<std::optional<double>> lista;
  QString resto = anchos;
  // Each entry is taken up to its "|": "1440|abc|0|12" yields 1440, nullopt, 0, and the trailing
  // "12" is dropped.
  for (qsizetype p = resto.indexOf(QLatin1Char('|')); p >= 0; p = resto.indexOf(QLatin1Char('|'))) {
    const QString entrada = resto.left(p).trimmed();
    // Only a number counts: 0 hides the column (another program hid it), while a damaged entry
    // (text, a sign) must never hide one.
    std::optional<double> ancho;
    // A leading minus or letter fails the digit test, so "-5" reads as nullopt and does not hide
    // the column.
    if (!entrada.isEmpty() && entrada.at(0).isDigit()) {
      // A number too long to be an amount overflows: as damaged as any width past 1e6.
      try {
        const double w = maker::TextToAmount(entrada).toDouble();
        // Narrowed to float, the same precision TextoAncho writes with.
        if (w < 1e6) ancho = float(w);
      } catch (const runtime::RuntimeError &) {
      }
    }
    lista << ancho;
    resto = resto.mid(p + 1);
  }
  return lista;
}

QList<LineaAnchos> LeerTextoAnchos(const QByteArray &texto) {
  QList<LineaAnchos> lineas;
  for (QByteArray cruda : texto.split('\n')) {
    // Accepts both LF and CR LF line ends; bytes are decoded one to one as Latin-1.
    if (cruda.endsWith('\r')) cruda.chop(1);
    if (const auto l = LeerLineaAnchos(QString::fromLatin1(cruda))) lineas << *l;
  }
  return lineas;
}

QList<LineaAnchos> LeerArchivoAnchos(const QString &ruta) {
  QFile f(ruta);
  // An unreadable file is treated like a missing one.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return LeerTextoAnchos(f.readAll());
}

QString RutaArchivoAnchos() {
  return maker::ProgramFileToRead(QStringLiteral("CONSULTASLEN.QVL"));
}

void Lib_FrmCons3::LeerAnchos() {
  const QString ruta = RutaArchivoAnchos();
  if (!QFile::exists(ruta)) return;
  // The name is changed in tablaActual_ itself, so GrabarAnchos later saves under VT_MA_ARTICULOS
  // too.
  if (tablaActual_.compare(QStringLiteral("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
    tablaActual_ = QStringLiteral("VT_MA_ARTICULOS");
  const double dpi = logicalDpiX();
  for (const LineaAnchos &linea : LeerArchivoAnchos(ruta)) {
    if (linea.tabla.compare(tablaActual_, Qt::CaseInsensitive) != 0) continue;
    const QList<std::optional<double>> anchos = AnchosDeLinea(linea.anchos);
    for (int i = 0; i < ListView1->ColumnHeaderCount(); ++i) {
      // A line with fewer entries than columns ends the reading, as a torn line would.
      if (i >= anchos.size()) return;
      if (!anchos.at(i)) continue;
      const double w = *anchos.at(i);
      ListView1->SetColumnWidth(i, w);
      if (i < CmbSearch.size()) {
        // The combo keeps its vertical position and takes the column's left edge and width.
        CmbSearch.at(i)->move(ListView1->header()->sectionPosition(i), CmbSearch.at(i)->y());
        CmbSearch.at(i)->resize(ui::TwipsToPixels(w, dpi), CmbSearch.at(i)->height());
      }
    }
  }
}

// Example: columns of 1440 and 4000 twips give total 5440; the list gets 5800, the strip
// round(5440) + 360, the scroll bar 5440. Each combo is 50 twips narrower than its column, never
// below 0 pixels.
void Lib_FrmCons3::CalcularAncho() {
  const double dpi = logicalDpiX();
  double total = 0;
  for (int i = 0; i < ListView1->ColumnHeaderCount(); ++i) {
    const int ancho = ListView1->ColumnWidth(i);
    if (i < CmbSearch.size()) {
      CmbSearch.at(i)->move(ListView1->header()->sectionPosition(i), 0);
      CmbSearch.at(i)->resize(std::max(ui::TwipsToPixels(ancho - 50, dpi), 0), CmbSearch.at(i)->height());
    }
    total += ancho;
  }
  const double listaAncho = total + 360;
  ListView1->resize(ui::TwipsToPixels(listaAncho, dpi), ListView1->height());
  const double picAncho = std::nearbyint(total) + 360;
  picFields->resize(ui::TwipsToPixels(picAncho, dpi), picFields->height());
  HScroll1->resize(ui::TwipsToPixels(total, dpi), HScroll1->height());
  // The strip width is read back in twips, so pixel rounding can differ from picAncho: 5800 read
  // back gives a maximum of round(6280 × 0.6) = 3768, and anything above 32700 caps the maximum at
  // 32700.
  const int picLeido = ui::PixelsToTwips(picFields->width(), dpi);
  HScroll1->setMaximum(picLeido > 32700 ? 32700 : static_cast<int>(std::nearbyint((picLeido + 480) * 0.6)));
  // Falls back to 1024 pixels when the widget has no screen.
  const int pantalla = ui::PixelsToTwips(screen() ? screen()->geometry().width() : 1024, dpi);
  // If list width + 360 fits the screen the window is the list + 280; otherwise it is the screen −
  // 480.
  const double ventana = listaAncho + 360 < pantalla ? listaAncho + 280 : pantalla - 480;
  resize(ui::TwipsToPixels(ventana, dpi), height());
}

void Lib_FrmCons3::GrabarAnchos() {
  // With GrabarCfg false nothing is written and the file stays as it is.
  if (!GrabarCfg) return;
  const QString ruta = maker::ProgramFileToWrite(QStringLiteral("CONSULTASLEN.QVL"));
  QList<LineaAnchos> lineas;
  // The other tables' widths as they are read (a site-wide file the first time), kept as they were.
  for (const LineaAnchos &l : LeerArchivoAnchos(RutaArchivoAnchos()))
    if (l.tabla.compare(tablaActual_, Qt::CaseInsensitive) != 0) lineas << l;
  QString anchos;
  for (int i = 0; i < ListView1->ColumnHeaderCount(); ++i)
    anchos += TextoAncho(float(ListView1->ColumnWidth(i))) + QLatin1Char('|');
  lineas << LineaAnchos{tablaActual_, anchos};

  QByteArray texto;
  for (const LineaAnchos &l : lineas) texto += EscribirLineaAnchos(l).toLatin1() + "\r\n";
  // Written whole or not at all: the other tables' widths survive a failed write.
  if (!runtime::WriteWholeFile(ruta, texto).isEmpty()) Fallo(ruta);
}

}  // namespace lookup
