#pragma once
// The control report of the delivery screen as a pure function of what the screen holds: the
// report's name, the formula assignments, the criteria records, the delivery condition and the
// document-type clause. Values placed between apostrophes have theirs doubled.
#include <QList>
#include <QString>
#include <QStringList>

#include "report_formula.h"

namespace delivery {

struct ControlReportScreen {
  QString empresa;                        // the company name setting, untrimmed
  QString encabezado, piePagina, titulo;  // as typed; trimmed here
  QString fechaDesde, fechaHasta;         // the filter fields, as typed
  QString clienteDesde, clienteHasta;
  QString vendedorDesde, vendedorHasta;  // as typed; filled to their stored 4-character form here
  QString zonaDesde, zonaHasta;
  QStringList tiposSeleccionados;               // the selected document-type entries, first to last
  bool conCaja = false;                         // the register check box
  int tab = 0;                                  // 0 pending, anything else delivered
  QString vista = QStringLiteral("V_MV_CPTE");  // the screen's active view
};

struct ControlReport {
  QString nombre;                                     // "ZDLVcpte" or "ZDLVcpte2"
  QString empresa, encabezado, piePagina, nombreRep;  // "empresa = '…'" and the others
  QList<maker::SelectionCriterion> criterios;         // element 0 empty, 1 to 4 filled
  QString condicionEntrega;  // " AND isnull({v_mv_cpte.fechaentcpte})" or the not form
  QStringList formulas;      // five: the "parametros" and "filtro" assignments, then empty
  QString tipos;             // " and ({v_mv_cpte.tc}= 'FA' or …)"; empty when none

  // The final selection formula from what the engine built of the criteria.
  QString Seleccion(const QString &formulaCriterios) const {
    return formulaCriterios + condicionEntrega + tipos;
  }
};

ControlReport BuildControlReport(const ControlReportScreen &screen);

}  // namespace delivery
