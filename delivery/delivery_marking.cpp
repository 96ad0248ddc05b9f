// Delivery marking: tick all, untick all, and the save of the ticks. The save itself
// (delivery_save.h) is one transaction: per document its row, the delivery date (pending list) and
// the stamp, so a document gets both or neither. A document another workstation delivered (or
// deleted) since the list was loaded is left as it is and named once the save ends. A failure asks
// retry / next / leave; leaving keeps the documents done so far. Unmarking (delivered tab) only
// clears stamps.
#include "delivery_marking.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringBuilder>
#include <QTabWidget>

#include "delivery_save.h"
#include "dialogs.h"
#include "document_columns.h"
#include "frm_cec.h"
#include "list_view.h"
#include "marked_totals.h"
#include "sql_literals.h"
#include "utility.h"
#include "utility_window.h"

namespace delivery {

// Two statements per document of a save: each built in one piece.
QString StampQuery(const DocumentKey &doc) {
  // The key texts go in untrimmed, as the list holds them.
  return QLatin1StringView("select fechaentcpte from v_mv_cpte where tc = ") % db::QuoteSql(doc.tc) %
         QLatin1StringView(" and idcomprobante = ") % db::QuoteSql(doc.idComprobante);
}

QString DeliveryDateStatement(const QString &fecha, const DocumentKey &doc) {
  return QLatin1StringView("update v_mv_cpte set fechaentrega = ") % db::QuoteSql(fecha) %
         QLatin1StringView(" where tc = ") % db::QuoteSql(doc.tc.trimmed()) %
         QLatin1StringView(" and idcomprobante = ") % db::QuoteSql(doc.idComprobante.trimmed());
}

QString GuardedSaveStatement(const QString &fecha, const QString &sello, const DocumentKey &doc,
                             bool desmarcar) {
  // Both key texts are trimmed before quoting, unlike in StampQuery.
  const QString donde = QLatin1StringView(" where tc = ") % db::QuoteSql(doc.tc.trimmed()) %
                        QLatin1StringView(" and idcomprobante = ") %
                        db::QuoteSql(doc.idComprobante.trimmed());
  // The "is not null" guard makes the update change no row when the document is already pending.
  // The stamp is the only column cleared; the delivery date stays.
  if (desmarcar)
    return QLatin1StringView("update v_mv_cpte set fechaentcpte = null") % donde %
           QLatin1StringView(" and fechaentcpte is not null");
  // The "is null" guard leaves a document another workstation stamped in the meantime untouched:
  // the update then affects no row.
  return QLatin1StringView("update v_mv_cpte set fechaentrega = ") % db::QuoteSql(fecha) %
         QLatin1StringView(", fechaentcpte = ") % db::QuoteSql(sello) % donde %
         QLatin1StringView(" and fechaentcpte is null");
}

QString SavedNotice(int n, bool unmarked) {
  // Singular for exactly one document, the count otherwise, including zero.
  if (unmarked)
    return n == 1 ? QStringLiteral("Se quitó la fecha de entrega a 1 comprobante.")
                  : QStringLiteral("Se quitó la fecha de entrega a %1 comprobantes.").arg(n);
  return n == 1 ? QStringLiteral("Se marcó 1 comprobante como entregado.")
                : QStringLiteral("Se marcaron %1 comprobantes como entregados.").arg(n);
}

QString SkippedNotice(const QString &heading, const QList<DocumentKey> &docs) {
  constexpr int kShown = 10;
  // No documents give empty text, so a notice joined to it in GrabarMarcas adds nothing.
  if (docs.isEmpty()) return {};
  QString text = heading;
  for (int i = 0; i < docs.size() && i < kShown; ++i)
    text += QStringLiteral("\r\n  ") + docs[i].tc.trimmed() + QStringLiteral(" ") +
            docs[i].idComprobante.trimmed();
  // For example, 13 documents list the first 10 and end with "... y 3 más".
  if (docs.size() > kShown) text += QStringLiteral("\r\n  ... y %1 más").arg(docs.size() - kShown);
  return text;
}

}  // namespace delivery

namespace {

using delivery::Col;
using delivery::DocumentColumn;
using delivery::DocumentKey;

// Keys come from the TC and IdComprobante columns as displayed, untrimmed; `ticked` chooses the
// checked or the unchecked rows.
QList<DocumentKey> Documents(const ui::ListView *lv, bool ticked) {
  QList<DocumentKey> docs;
  const ui::ListModel *model = lv->items();
  for (int i = 0; i < model->count(); ++i)
    if (model->checked(i) == ticked)
      docs.append(
          {model->text(i, Col(DocumentColumn::TC)), model->text(i, Col(DocumentColumn::IdComprobante))});
  return docs;
}

}  // namespace

void FrmCEC::CmdDesmarcar_Click() {
  switch (SSTab1->currentIndex()) {
    // The pending tab unticks every row and tells its totals in one call, instead of one notice
    // per row.
    case TabPendientes:
      ListView1->items()->setAllChecked(false);
      marcados1_->allTicked(false);
      break;
    case TabEntregados:
      // An empty delivered list asks nothing; otherwise the rows are unticked only after a Yes.
      if (ListView2->Count() == 0) break;
      if (ui::MsgBox(QStringLiteral("Esta seguro que desea quitarle la fecha de Entrega de los comprobantes "
                                    "seleccionados?"),
                     ui::vbYesNo + ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes) {
        ListView2->items()->setAllChecked(false);
        marcados2_->allTicked(false);
      }
      break;
    default:
      // Any other tab clears the document-type selection.
      LstCpte->clearSelection();
      break;
  }
  // Runs on every path, including a No, so the counters always match the lists.
  ActualizarMarcados();
}

void FrmCEC::GrabarMarcas() {
  // Keeps the wait cursor for the whole save and its messages.
  const maker::WaitCursor espera;
  const bool desmarcar = SSTab1->currentIndex() == TabEntregados;
  // From the delivered tab the unticked rows lose their stamp; otherwise the pending list's ticked
  // rows get stamp and delivery date.
  const QList<DocumentKey> docs = desmarcar ? Documents(ListView2, false) : Documents(ListView1, true);
  // An empty selection writes nothing and only says so on the status bar.
  if (docs.isEmpty()) {
    Avisar(desmarcar ? QStringLiteral("No había comprobantes desmarcados: no se grabó nada.")
                     : QStringLiteral("No había comprobantes marcados: no se grabó nada."));
    return;
  }

  const delivery::SaveOutcome out =
      delivery::SaveDeliveries(docs, desmarcar ? delivery::SaveMode::Unmark : delivery::SaveMode::Mark);
  // A failure marks the session's error flag even when part of the save was committed.
  if (out.failed) HuboError = true;

  // Checked first: a lost save reports that nothing was saved and asks the operator to reload
  // before anything else is said.
  if (out.lost) {
    HuboError = true;
    Avisar(QStringLiteral("La grabación no pudo completarse: no se grabó ningún comprobante."), true);
    // The pointer is reset before each modal box, while the wait cursor object is still alive.
    maker::SetMousePointer(0);
    ui::MsgBox(QStringLiteral("La grabación no pudo completarse y las entregas no quedaron grabadas. Vuelva "
                              "a cargar los comprobantes para ver cuáles figuran entregados y grabe "
                              "nuevamente."),
               ui::vbCritical, QStringLiteral("Atención"));
    return;
  }
  // A save that was not committed (the operator chose to leave, or nothing was written) reports
  // that nothing was saved and names no skipped documents.
  if (!out.committed) {
    Avisar(QStringLiteral("Grabación anulada: no se grabó ningún comprobante."), true);
    return;
  }
  // The count is the documents actually written. After an interrupted save the notice adds that
  // the rest were not saved and is shown as an error.
  Avisar(delivery::SavedNotice(int(out.saved.size()), desmarcar) +
             (out.failed ? QStringLiteral(" La grabación se interrumpió: los demás no se grabaron.")
                         : QString()),
         out.failed);
  // Un-marking says nothing of documents found pending already.
  const QList<DocumentKey> yaEntregados = desmarcar ? QList<DocumentKey>() : out.skipped;
  const QList<DocumentKey> &inexistentes = out.missing;
  // A blank line goes between the two lists only when both are present; with neither, aviso is
  // empty and no box appears.
  const QString aviso =
      delivery::SkippedNotice(QStringLiteral("Estos comprobantes ya fueron entregados desde otro puesto y no "
                                             "se modificaron:"),
                              yaEntregados) +
      (yaEntregados.isEmpty() || inexistentes.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) +
      delivery::SkippedNotice(QStringLiteral("Estos comprobantes ya no existen y no se grabaron:"),
                              inexistentes);
  if (!aviso.isEmpty()) {
    maker::SetMousePointer(0);
    ui::MsgBox(aviso, ui::vbExclamation, QStringLiteral("Atención"));
  }
}

void FrmCEC::connectMarking() {
  // Each list gets its own running totals. The models must already exist, and the lambdas below
  // keep raw pointers to these members.
  marcados1_ = std::make_unique<delivery::MarkedTotals>(ListView1->items());
  marcados2_ = std::make_unique<delivery::MarkedTotals>(ListView2->items());
  connect(CmdDesmarcar, &QPushButton::clicked, this, [this] { CmdDesmarcar_Click(); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { ActualizarMarcados(); });
  const std::pair<ui::ListView *, delivery::MarkedTotals *> lists[] = {{ListView1, marcados1_.get()},
                                                                       {ListView2, marcados2_.get()}};
  for (const auto &list : lists) {
    delivery::MarkedTotals *totals = list.second;  // a variable the lambdas may capture (clang 14)
    ui::ListModel *model = list.first->items();
    // Resets, inserts and removals may change any row, so the totals are rebuilt rather than
    // adjusted.
    auto changed = [this, totals] {
      totals->invalidate();
      ActualizarMarcados();
    };
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    // A tick by the operator changes one row, so the totals are adjusted by that row alone.
    connect(model, &ui::ListModel::checkedByOperator, this, [this, totals](int row, bool on) {
      totals->rowTicked(row, on);
      ActualizarMarcados();
    });
  }
}
