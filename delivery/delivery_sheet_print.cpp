// "Hoja de reparto" from the screen: the pending list's ticked documents, or all of them when none
// is ticked, printed with the filter they were listed with.
#include "delivery_sheet_rows.h"
#include "dialogs.h"
#include "filter_description.h"
#include "frm_cec.h"
#include "list_model.h"
#include "list_view.h"
#include "report_engine.h"
#include "runtime_error.h"

QString FrmCEC::ImprimirHojaReparto() {
  const QString titulo = QStringLiteral("Hoja de reparto");
  const ui::ListModel &model = *ListView1->items();
  if (model.count() == 0) {
    ui::MsgBox(QStringLiteral("No hay comprobantes pendientes en la lista. Cárguelos con \"Cargar "
                              "Comprobantes\" y vuelva a pedir la hoja."),
               ui::vbInformation, titulo);
    return {};
  }
  delivery::DocumentFilter filtro = FiltroActual();
  filtro.tab = TabPendientes;
  QList<maker::DeliverySheetRow> rows = delivery::SheetRowsFromList(model, BultosPorRenglones);
  QString texto = delivery::DescribeFilter(delivery::WordsOf(filtro));
  if (rows.size() < model.count()) texto += QStringLiteral("; sólo los %1 marcados").arg(rows.size());
  try {
    return maker::Reports().PrintDeliverySheet(delivery::SheetData(std::move(rows), texto));
  } catch (const runtime::RuntimeError &e) {
    ui::MsgBox(QStringLiteral("No se pudo imprimir la hoja de reparto.\n%1").arg(e.description),
               ui::vbExclamation, titulo);
    return {};
  }
}
