#pragma once
// The document query of the delivery screen, as a pure function of the filter: what the screen's
// fields, combo, check box, options and tab hold in, the statement and the register code out.
#include <QDate>
#include <QString>
#include <array>

#include "currency.h"

namespace delivery {

struct DocumentFilter {
  // Texts as typed; the function trims them (and brings seller codes to their 4-character form).
  QString clienteDesde, clienteHasta;
  QString vendedorDesde, vendedorHasta;
  QString fechaDesde, fechaHasta;
  QString comprobantes;         // the document-type selection, " ('FA','NC')" or empty
  QString caja;                 // the register combo's text; its first 4 characters are the code
  bool registrarCaja = false;   // "Obligatorio registrar la caja"
  std::array<bool, 4> orden{};  // the ordering options; the last one selected wins
  int tab = 0;                  // 0 pending, 1 delivered (2 queries as 1)
};

struct DocumentQuery {
  QString sql;
  // Every listed document's key and packages in one statement: the same source and filter as sql,
  // without its order, the package sum as a correlated subquery.
  QString packagesSql;
  // The embedded engine's one statement for both: the columns the list reads and the package sum
  // (column Paquetes), with sql's source, filter and order. Never sent to a server.
  QString listedWithPackagesSql;
  QString caja;  // the register code the query used; empty when the register takes no part
};

// The SELECT over v_mv_cpte for the filter. Values between apostrophes have theirs doubled.
DocumentQuery BuildDocumentQuery(const DocumentFilter &filter);

// The date-from filter when left empty: the first day of today's month, "01/3/2024".
QString DefaultDateFrom(const QDate &today);

// A double as VB's plain text form shows it: no grouping, the regional decimal character.
QString PlainNumber(double value);
// PlainNumber of an amount's value, written straight from its digits where the regional settings
// write numbers plainly: an amount of four decimals is its own shortest form.
QString PlainAmount(runtime::Currency amount);

// The packages of one document: the sum of its lines' quantities.
QString PackagesQuery(const QString &tc, const QString &idComprobante);

}  // namespace delivery
