// Work the operator has not saved yet: ticked pending rows and unticked delivered rows. Nothing
// drops them without a question, a delivered document can be un-ticked on its own (behind a
// question), and the status bar says what a save did.
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "dialogs.h"
#include "document_columns.h"
#include "frm_cec.h"
#include "list_view.h"
#include "marked_totals.h"
#include "style_flags.h"

namespace {
const QString kAtencion = QStringLiteral("Atención");

QString Documento(const ui::ListView *lv, int row) {
  return lv->SubItems(row, delivery::Col(delivery::DocumentColumn::TC)).trimmed() + QLatin1Char(' ') +
         lv->SubItems(row, delivery::Col(delivery::DocumentColumn::IdComprobante)).trimmed();
}

// "Hay 3 comprobantes marcados sin grabar. ¿Desea descartarlos?", singular for one.
QString PreguntaDescarte(int marcados, int desmarcados) {
  const int total = marcados + desmarcados;
  QString que;
  if (marcados > 0 && desmarcados > 0)
    que = QStringLiteral("%1 marcados y %2 desmarcados").arg(marcados).arg(desmarcados);
  else if (marcados > 0)
    que = marcados == 1 ? QStringLiteral("marcado") : QStringLiteral("marcados");
  else
    que = desmarcados == 1 ? QStringLiteral("desmarcado") : QStringLiteral("desmarcados");
  if (marcados > 0 && desmarcados > 0)
    return QStringLiteral("Hay %1 comprobantes (%2) sin grabar. ¿Desea descartarlos?").arg(total).arg(que);
  if (total == 1) return QStringLiteral("Hay 1 comprobante %1 sin grabar. ¿Desea descartarlo?").arg(que);
  return QStringLiteral("Hay %1 comprobantes %2 sin grabar. ¿Desea descartarlos?").arg(total).arg(que);
}
}  // namespace

int FrmCEC::MarcasSinGrabar(bool ambasListas) const {
  const int tab = SSTab1->currentIndex();
  int n = 0;
  // A pending tick is unsaved by nature: the save re-initialises the screen.
  if (ambasListas || tab == TabPendientes) n += ListView1->items()->checkedCount();
  // The delivered list comes ticked whole; an unticked row is an un-marking not yet saved.
  if (ambasListas || tab == TabEntregados) n += ListView2->Count() - ListView2->items()->checkedCount();
  return n;
}

bool FrmCEC::DescartarMarcas(bool ambasListas) {
  const int tab = SSTab1->currentIndex();
  const int marcados = ambasListas || tab == TabPendientes ? ListView1->items()->checkedCount() : 0;
  const int desmarcados =
      ambasListas || tab == TabEntregados ? ListView2->Count() - ListView2->items()->checkedCount() : 0;
  if (marcados + desmarcados == 0) return true;
  return ui::MsgBox(PreguntaDescarte(marcados, desmarcados),
                    ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kAtencion) == ui::vbYes;
}

bool FrmCEC::DesmarcarEntregado(int row) {
  if (row < 0 || row >= ListView2->Count()) return false;
  if (!ListView2->Checked(row)) return false;
  if (ui::MsgBox(QStringLiteral("¿Desea quitarle la fecha de entrega al comprobante %1?")
                     .arg(Documento(ListView2, row)),
                 ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, kAtencion) != ui::vbYes)
    return false;
  ListView2->SetChecked(row, false);
  marcados2_->rowTicked(row, false);
  ActualizarMarcados();
  Avisar(Documento(ListView2, row) + QStringLiteral(" desmarcado: al grabar pierde la fecha de entrega"));
  return true;
}

void FrmCEC::EspacioEnEntregados() {
  const int row = ListView2->currentIndex().isValid() ? ListView2->currentIndex().row() : -1;
  if (row < 0) return;
  if (ListView2->Checked(row)) {
    DesmarcarEntregado(row);
    return;
  }
  ListView2->SetChecked(row, true);
  marcados2_->rowTicked(row, true);
  ActualizarMarcados();
  Avisar(Documento(ListView2, row) + QStringLiteral(" vuelve a quedar entregado"));
}

void FrmCEC::CmdGenerar_Click() {
  if (!FechasValidas() || !DescartarMarcas(false)) return;
  sbStatusBar->clearMessage();
  CargarCPTE();
}

void FrmCEC::Avisar(const QString &texto, bool error) {
  delivery::SetStyleText(sbStatusBar, "aviso", error ? QStringLiteral("error") : QString());
  sbStatusBar->showMessage(texto);
}
