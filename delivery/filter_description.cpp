/*
 * Turns the filter a list or report was made with into one line of text. Each WordsOf overload
 * copies the date, customer and seller bounds through CopyRanges, then adds what its own source
 * holds. The DocumentFilter overload adds type codes parsed from its quoted list and the register
 * when one is required. The report-screen overload adds zone bounds and codes cut from list
 * entries. DescribeFilter then renders the FilterWords, skipping every empty piece.
 */
#include "filter_description.h"

#include <QRegularExpression>

#include "control_report.h"
#include "query_documents.h"

namespace delivery {

namespace {

// Both bounds are trimmed first. Example with seller bounds "1" and "9": "Vendedor: 1 a 9". Only
// "1": "Vendedor: desde 1". "5" and "5": "Vendedor: 5". Two blanks give an empty string, which
// DescribeFilter drops.
QString Range(const QString &name, const QString &desde, const QString &hasta) {
  const QString d = desde.trimmed(), h = hasta.trimmed();
  if (d.isEmpty() && h.isEmpty()) return {};
  if (h.isEmpty()) return QStringLiteral("%1: desde %2").arg(name, d);
  if (d.isEmpty()) return QStringLiteral("%1: hasta %2").arg(name, h);
  if (d == h) return QStringLiteral("%1: %2").arg(name, d);
  return QStringLiteral("%1: %2 a %3").arg(name, d, h);
}

}  // namespace

FilterWords WordsOf(const DocumentFilter &f) {
  FilterWords w;
  CopyRanges(f, w);
  // " ('FA','NC')": the codes between apostrophes (doubled ones are part of a code).
  static const QRegularExpression code(QStringLiteral("'((?:[^']|'')*)'"));
  // For " ('FA','NC')" this yields FA and NC. For "'O''X'" the doubled apostrophe stays inside the
  // match and becomes O'X.
  for (auto m = code.globalMatch(f.comprobantes); m.hasNext();)
    w.tipos << m.next().captured(1).replace(QStringLiteral("''"), QStringLiteral("'")).trimmed();
  // The register counts only when registration is required. It is cut to its first four
  // characters.
  if (f.registrarCaja) w.caja = f.caja.left(4).trimmed();
  return w;
}

FilterWords WordsOf(const ControlReportScreen &s) {
  FilterWords w;
  CopyRanges(s, w);
  w.zonaDesde = s.zonaDesde;
  w.zonaHasta = s.zonaHasta;
  // The code is the last four characters of each selected entry, trimmed. An entry ending in "
  // FA" gives "FA".
  for (const QString &entry : s.tiposSeleccionados) w.tipos << entry.right(4).trimmed();
  return w;
}

QString DescribeFilter(const FilterWords &w) {
  QStringList parts;
  for (const QString &part : {Range(QStringLiteral("Fecha"), w.fechaDesde, w.fechaHasta),
                              Range(QStringLiteral("Cliente"), w.clienteDesde, w.clienteHasta),
                              Range(QStringLiteral("Vendedor"), w.vendedorDesde, w.vendedorHasta),
                              Range(QStringLiteral("Zona"), w.zonaDesde, w.zonaHasta)})
    if (!part.isEmpty()) parts << part;
  QStringList tipos;
  for (const QString &t : w.tipos)
    if (!t.isEmpty()) tipos << t;
  if (!tipos.isEmpty()) parts << QStringLiteral("Tipos: ") + tipos.join(QStringLiteral(", "));
  if (!w.caja.trimmed().isEmpty()) parts << QStringLiteral("Caja: ") + w.caja.trimmed();
  // The pieces always run in the order dates, customer, seller, zone, types, register.
  return parts.isEmpty() ? QStringLiteral("Sin filtros") : parts.join(QStringLiteral("; "));
}

}  // namespace delivery
