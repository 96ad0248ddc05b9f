#pragma once
// The layout of the control reports ("ZDLVcpte", and "ZDLVcpte2" with the cash register of each
// document): page heading (company, print date, title, "parametros", heading, column headings) on
// every page, one line per document grouped by seller with the seller's subtotal, the grand totals,
// and the footer with page numbers. The filter the report was made with goes under the title; the
// delivered documents' report shows each one's delivery date. Lines have one height, so a document is
// never split across pages; a seller's heading never stays alone at the foot of a page, and the
// grand total never stands alone on the last one.
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "currency.h"

class QPagedPaintDevice;

namespace maker {

struct ReportRow {
  QString tc, numero, fecha, cuenta, nombre, localidad, vendedor, caja;
  QString entrega;  // the delivery date, "dd/mm/yyyy"
  runtime::Currency kg, bultos, m3, importe;
};

struct ReportData {
  QString empresa, titulo, parametros, encabezado, piePagina;
  QString filtro;           // the filter in words, under the title
  bool conCaja = false;     // "ZDLVcpte2"
  bool entregados = false;  // the delivered documents: their delivery dates are shown
  QDateTime impreso;
  QList<ReportRow> rows;               // in seller order
  QHash<QString, QString> vendedores;  // seller code (trimmed) -> name, where known
};

// Paints the report on the device (a PDF writer or the preview's printer), one page after another.
// Returns false when the device cannot be painted on (a file that cannot be written).
bool RenderReport(const ReportData &data, QPagedPaintDevice &device);

}  // namespace maker
