#pragma once
// The filter a list, report or sheet was made with, in words, for the line under a printed title
// and a spreadsheet's properties: "Fecha: 01/12/2025 a 31/12/2025; Vendedor: desde 1; Tipos: FA, NC".
#include <QString>
#include <QStringList>

namespace delivery {

struct ControlReportScreen;
struct DocumentFilter;

struct FilterWords {
  QString fechaDesde, fechaHasta, clienteDesde, clienteHasta, vendedorDesde, vendedorHasta, zonaDesde,
      zonaHasta;
  QStringList tipos;  // document-type codes
  QString caja;       // the register the documents were booked through; empty when any
};

// The date, customer and seller bounds, which every filter type holds under the same names.
template <class From, class To>
void CopyRanges(const From &from, To &to) {
  to.fechaDesde = from.fechaDesde;
  to.fechaHasta = from.fechaHasta;
  to.clienteDesde = from.clienteDesde;
  to.clienteHasta = from.clienteHasta;
  to.vendedorDesde = from.vendedorDesde;
  to.vendedorHasta = from.vendedorHasta;
}

FilterWords WordsOf(const DocumentFilter &filter);
FilterWords WordsOf(const ControlReportScreen &screen);

// The bounds given, each as "Nombre: a a b", "Nombre: desde a" or "Nombre: hasta b", joined by "; ";
// "Sin filtros" when none was given.
QString DescribeFilter(const FilterWords &words);

}  // namespace delivery
