/*
 * Turns the command-line filters into what the screen's fields would hold, taking stored
 * configuration for what is not given. SelectedTypeEntries needs the shared connection open and
 * comes first: its list is passed to ScreenFilter and to ReportScreen. ReportScreen calls
 * ScreenFilter itself and adds the zones, company name and saved texts.
 */
#include "cli_filter.h"

#include <QDate>

#include "ado_constants.h"
#include "cash_registers.h"
#include "config_store.h"
#include "db_dll.h"
#include "document_types.h"
#include "filter_description.h"
#include "frm_cec.h"
#include "recordset.h"
#include "settings.h"
#include "utility.h"
#include "variant_util.h"
#include "window_state.h"

namespace cli {

QStringList SelectedTypeEntries(const Filters &filters) {
  QStringList entries;
  // Given codes become entries with no description, four spaces then the code: "FA" gives "
  // FA".
  if (!filters.tipos.isEmpty()) {
    // An entry ends in its code, at most 4 characters.
    for (const QString &code : filters.tipos) entries << QStringLiteral("    ") + code;
    return entries;
  }
  // As CargaCpte2 ticks the settings tab's list.
  db::DB_Dll &cnn = db::SharedConnection();
  const QString guardado = shell::Cfg(QStringLiteral("ZDLV_TC"));
  // With no stored selection the list stays empty and the catalogue is not read.
  if (guardado.trimmed().isEmpty()) return entries;
  QString sentencia = QStringLiteral("SELECT * FROM Vt_TA_CPTE ORDER BY SISTEMA,CODIGO ");
  db::RecordsetPtr rs;
  cnn.AbrirRecordset(sentencia, rs, cnn.gCnn(), 0, 1, -1, true);
  // A query that fails to open gives an empty list, not an error.
  if (!rs || rs->State() == ado::adStateClosed) return entries;
  const bool proforma = shell::CachedSettings().gUsaFacturaProforma;
  for (; !rs->Eof(); rs->MoveNext()) {
    const QString codigo = runtime::TextOf(maker::FieldValue(rs->Fields().Item(QStringLiteral("Codigo"))));
    const QString descripcion =
        runtime::TextOf(maker::FieldValue(rs->Fields().Item(QStringLiteral("Descripcion"))));
    // A type is kept when it is one the screen lists (proforma setting included) and is among the
    // stored ones, as "Descripcion /    CODE".
    if (delivery::ListsType(codigo, proforma) && delivery::TypeWasStored(codigo, guardado))
      entries << descripcion + QStringLiteral(" /    ") + codigo;
  }
  cnn.CierraRecordset(rs);
  return entries;
}

delivery::DocumentFilter ScreenFilter(const Filters &filters, const QStringList &typeEntries) {
  delivery::DocumentFilter f;
  f.clienteDesde = filters.clienteDesde;
  f.clienteHasta = filters.clienteHasta;
  f.vendedorDesde = filters.vendedorDesde;
  f.vendedorHasta = filters.vendedorHasta;
  // Without --desde the date is DefaultDateFrom of today; --hasta stays empty when not given.
  f.fechaDesde = filters.desde.isEmpty() ? delivery::DefaultDateFrom(QDate::currentDate()) : filters.desde;
  f.fechaHasta = filters.hasta;
  f.comprobantes = delivery::TypeSelectionText(typeEntries, false);
  // A given --caja turns the register filter on, whatever the stored check box says.
  if (!filters.caja.isEmpty()) {
    f.caja = filters.caja;
    f.registrarCaja = true;
  } else {
    // As the screen opens: the stored check box and the first register the user may pick.
    f.registrarCaja = shell::Cfg(QStringLiteral("RegistroCajaEntregaCptes"))
                          .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    // value(0) gives an empty text when the user may pick no register.
    if (f.registrarCaja) f.caja = delivery::VisibleRegisters(nullptr).value(0);
  }
  // The first ordering option only, as the screen opens.
  f.orden = {true, false, false, false};
  f.tab = filters.entregados ? FrmCEC::TabEntregados : FrmCEC::TabPendientes;
  return f;
}

delivery::ControlReportScreen ReportScreen(const Filters &filters, const QStringList &typeEntries) {
  const delivery::DocumentFilter f = ScreenFilter(filters, typeEntries);
  delivery::ControlReportScreen s;
  s.empresa = shell::Cfg(QStringLiteral("NOMBRE"));
  // The client, seller and date ranges come from the screen filter; zones are not in it and are
  // set from the arguments.
  delivery::CopyRanges(f, s);
  s.zonaDesde = filters.zonaDesde;
  s.zonaHasta = filters.zonaHasta;
  // The configuration tab's title, heading and footer as the screen restores them for this user;
  // the title box's design text when nothing was saved.
  const QString form = QStringLiteral("FrmCEC");
  // "FrmCEC" is the form name under which the screen's texts are saved for this user.
  s.titulo = shell::TextoGuardado(form, QStringLiteral("TxtTitulo"))
                 .value_or(QStringLiteral("Control de Comprobantes Entregados"));
  s.encabezado = shell::TextoGuardado(form, QStringLiteral("txtFields"), QStringLiteral("Encabezado"))
                     .value_or(QString());
  s.piePagina = shell::TextoGuardado(form, QStringLiteral("txtFields"), QStringLiteral("PiePagina"))
                    .value_or(QString());
  s.tiposSeleccionados = typeEntries;
  s.conCaja = f.registrarCaja;
  s.tab = f.tab;
  return s;
}

}  // namespace cli
