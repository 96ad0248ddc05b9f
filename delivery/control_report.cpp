// The print procedure of the delivery screen: the request built by BuildControlReport, the
// selection formula of the report engine, a message for bad bounds, and the print. A failure of
// the engine is shown to the operator and the screen goes on working.
#include "control_report.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>

#include "config_store.h"
#include "db_dll.h"
#include "dialogs.h"
#include "filter_description.h"
#include "frm_cec.h"
#include "report_engine.h"
#include "runtime_error.h"
#include "sheet.h"
#include "sql_literals.h"
#include "startup.h"
#include "utility.h"

namespace delivery {

namespace {
// The width of the stored seller codes used in the seller criterion.
constexpr int kCodeWidth = 4;

QString Assignment(const QString &name, const QString &value) {
  // For example, ("Encabezado", "Dia 'A'") gives "Encabezado = 'Dia ''A'''".
  return name + QStringLiteral(" = ") + db::QuoteSql(value);
}
}  // namespace

ControlReport BuildControlReport(const ControlReportScreen &s) {
  ControlReport r;
  // The register check box chooses between the two report definitions.
  r.nombre = s.conCaja ? QStringLiteral("ZDLVcpte2") : QStringLiteral("ZDLVcpte");
  r.empresa = Assignment(QStringLiteral("empresa"), s.empresa);
  r.encabezado = Assignment(QStringLiteral("Encabezado"), s.encabezado.trimmed());
  r.piePagina = Assignment(QStringLiteral("PiePagina"), s.piePagina.trimmed());
  r.nombreRep = Assignment(QStringLiteral("NombreRep"), s.titulo.trimmed());

  auto criterion = [&s](const QString &desde, const QString &hasta, const char *column, qint16 tipo) {
    maker::SelectionCriterion c;
    c.desde = desde;
    c.hasta = hasta;
    // Field names are built on the screen's view, as "{V_MV_CPTE.Fecha}".
    c.campo = QLatin1Char('{') + s.vista + QLatin1Char('.') + QLatin1String(column) + QLatin1Char('}');
    c.tipo = tipo;
    return c;
  };
  // The list starts with an empty record, so the date, customer, seller and zone ranges sit at
  // positions 1 to 4.
  r.criterios = {
      maker::SelectionCriterion{},
      criterion(s.fechaDesde.trimmed(), s.fechaHasta.trimmed(), "Fecha", maker::kCriterioFecha),
      criterion(s.clienteDesde.trimmed(), s.clienteHasta.trimmed(), "Cuenta", maker::kCriterioTexto),
      // Seller codes are stored filled to 4 characters; "1" as typed would match none.
      criterion(maker::FillToWidth(s.vendedorDesde.trimmed(), kCodeWidth),
                maker::FillToWidth(s.vendedorHasta.trimmed(), kCodeWidth), "IdVendedor",
                maker::kCriterioTexto),
      criterion(s.zonaDesde.trimmed(), s.zonaHasta.trimmed(), "Zona", maker::kCriterioTexto)};

  // The pending tab (index 0) asks for documents with no delivery stamp; every other tab asks for
  // stamped ones.
  const bool pendientes = s.tab == 0;
  r.condicionEntrega = pendientes ? QStringLiteral(" AND isnull({v_mv_cpte.fechaentcpte})")
                                  : QStringLiteral(" AND not isnull({v_mv_cpte.fechaentcpte})");
  // Five entries, the count handed to SetFormulas: the tab's caption, the described filter, then
  // three empty ones.
  r.formulas = {pendientes ? QStringLiteral("parametros= '(Comprobantes Pendientes)'")
                           : QStringLiteral("parametros= '(Comprobantes Entregados)'"),
                Assignment(QStringLiteral("filtro"), DescribeFilter(WordsOf(s))), QString(), QString(),
                QString()};

  for (const QString &entry : s.tiposSeleccionados) {
    // The type code is taken from the last four characters of the list entry.
    const QString code = db::QuoteSql(entry.right(4).trimmed());
    // The first code opens the clause and later ones join with "or". For example, entries ending
    // in "FA" and "RM" give " and ({v_mv_cpte.tc}= 'FA' or {v_mv_cpte.tc}= 'RM')".
    r.tipos += r.tipos.isEmpty() ? QStringLiteral(" and ({v_mv_cpte.tc}= ") + code
                                 : QStringLiteral(" or {v_mv_cpte.tc}= ") + code;
  }
  // With no type selected, tipos stays empty and no type condition is added to the selection.
  if (!r.tipos.isEmpty()) r.tipos += QLatin1Char(')');
  return r;
}

}  // namespace delivery

delivery::ControlReportScreen FrmCEC::PantallaReporte() const {
  auto text = [this](const char *name) {
    // A field missing from the form reads as empty text.
    const QLineEdit *box = Campo(QLatin1String(name));
    return box ? box->text() : QString();
  };
  delivery::ControlReportScreen s;
  s.empresa = shell::Cfg(QStringLiteral("NOMBRE"));
  s.encabezado = text("Encabezado");
  s.piePagina = text("PiePagina");
  s.titulo = TxtTitulo->text();
  s.fechaDesde = text("FECHA_DESDE");
  s.fechaHasta = text("FECHA_HASTA");
  s.clienteDesde = text("CLIENTE_DESDE");
  s.clienteHasta = text("CLIENTE_HASTA");
  s.vendedorDesde = text("VENDEDOR_DESDE");
  s.vendedorHasta = text("VENDEDOR_HASTA");
  s.zonaDesde = text("ZONA_DESDE");
  s.zonaHasta = text("ZONA_HASTA");
  for (int i = 0; i < LstCpte->count(); ++i)
    if (LstCpte->item(i)->isSelected()) s.tiposSeleccionados << LstCpte->item(i)->text();
  s.conCaja = chkcaja->isChecked();
  s.tab = SSTab1->currentIndex();
  // Without an active view the screen keeps the default V_MV_CPTE.
  if (!VistaActiva.isEmpty()) s.vista = VistaActiva;
  return s;
}

QString FrmCEC::ImprimirReporte() {
  const delivery::ControlReport r = delivery::BuildControlReport(PantallaReporte());
  const maker::SelectionFormula built = maker::BuildSelectionFormula(r.criterios);
  // A message from the criteria builder (for instance bad bounds) is shown, and nothing is
  // printed; the result is empty text.
  if (!built.mensaje.trimmed().isEmpty()) {
    ui::MsgBox(built.mensaje, ui::vbOKOnly);
    return {};
  }
  QString empresa = r.empresa, encabezado = r.encabezado, piePagina = r.piePagina, nombreRep = r.nombreRep;
  try {
    maker::ReportEngine &engine = maker::Reports();
    // The formulas are set on the shared engine before the print that reads them.
    engine.SetFormulas(r.formulas, 5);
    // The selection is the built criteria formula, then the delivery condition, then the type
    // clause.
    return engine.PrintReport(r.nombre, QStringList{QString()}, r.Seleccion(built.formula),
                              shell::G().gCadenaODBC, empresa, encabezado, piePagina, nombreRep, QVariant(),
                              QString(), QString(), QString());
  } catch (const runtime::RuntimeError &e) {
    // Only the runtime's own errors are caught here. The message names the report and gives the
    // error's description, and the screen goes on working.
    ui::MsgBox(QStringLiteral("No se pudo imprimir el reporte %1.\n%2").arg(r.nombre, e.description),
               ui::vbExclamation, QStringLiteral("Reporte"));
    return {};
  }
}

maker::SheetWindow *FrmCEC::MostrarPlanilla() {
  // The sheet falls back to V_MV_CPTE when no view is active.
  QString vista = VistaActiva.isEmpty() ? QStringLiteral("V_MV_CPTE") : VistaActiva;
  return maker::ShowSheet(vista, db::SharedConnection().gConnString, QStringLiteral("Repartos"));
}
