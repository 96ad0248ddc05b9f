#pragma once
// The layout of the control reports ("ZDLVcpte", and "ZDLVcpte2" with the cash register of each
// document): page heading (company, print date, title, "parametros", heading, column headings) on
// every page, one line per document grouped by seller with the seller's subtotal, the grand totals,
// and the footer with page numbers. Lines have one height, so a document is never split across
// pages; a seller's heading never stays alone at the foot of a page.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "currency.h"

class QPagedPaintDevice;

namespace maker {

struct ReportRow {
  QString tc, numero, fecha, cuenta, nombre, localidad, vendedor, caja;
  runtime::Currency kg, bultos, m3, importe;
};

struct ReportData {
  QString empresa, titulo, parametros, encabezado, piePagina;
  bool conCaja = false;  // "ZDLVcpte2"
  QDateTime impreso;
  QList<ReportRow> rows;               // in seller order
  QHash<QString, QString> vendedores;  // seller code (trimmed) -> name, where known
};

// Paints the report on the device (a PDF writer or the preview's printer), one page after another.
// Returns false when the device cannot be painted on (a file that cannot be written).
bool RenderReport(const ReportData &data, QPagedPaintDevice &device);

}  // namespace maker
