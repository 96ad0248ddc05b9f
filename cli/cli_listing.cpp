/*
 * Builds listar's statement by splicing a package-sum column after the screen query's "SELECT  * "
 * and any zone bounds just before its last " order by ", keeping the rest of the text as it is.
 */
#include "cli_listing.h"

#include "runtime_error.h"
#include "sql_literals.h"

namespace cli {

QString ListingStatement(const QString &documentQuery, const Filters &filters) {
  static const QString kSelect = QStringLiteral("SELECT  * ");
  // The last " order by " is taken, so an earlier one inside a subquery does not split the
  // statement. Example: "SELECT  * FROM t WHERE x order by y" becomes "SELECT a.*, (…) as Cantidad
  // FROM t WHERE x  AND a.Zona >= 'A' order by y".
  const qsizetype order = documentQuery.lastIndexOf(QLatin1String(" order by "), -1, Qt::CaseInsensitive);
  if (!documentQuery.startsWith(kSelect) || order < 0)
    throw runtime::RuntimeError(
        runtime::err::InvalidProcedureCall,
        QStringLiteral("La consulta de comprobantes cambió de forma: ") + documentQuery);
  // Each bound is trimmed and passed through db::QuoteSql; a blank bound adds nothing.
  QString zona;
  if (!filters.zonaDesde.trimmed().isEmpty())
    zona += QStringLiteral(" AND a.Zona >= ") + db::QuoteSql(filters.zonaDesde.trimmed()) + QLatin1Char(' ');
  if (!filters.zonaHasta.trimmed().isEmpty())
    zona += QStringLiteral(" AND a.Zona <= ") + db::QuoteSql(filters.zonaHasta.trimmed()) + QLatin1Char(' ');
  return QStringLiteral(
             "SELECT a.*, (select sum(i.Cantidad) from V_mv_CpteInsumos i where i.tc = a.tc and "
             "i.idcomprobante = a.idcomprobante) as ") +
         QLatin1String(kPackagesColumn) + QLatin1Char(' ') +
         documentQuery.mid(kSelect.size(), order - kSelect.size()) + zona + documentQuery.mid(order);
}

}  // namespace cli
