// Delivery marking: tick all, untick all, and the save of the ticks. The save is one transaction:
// per document it reads the row, writes the delivery date (pending list) and the stamp, so a
// document gets both or neither. A document another workstation delivered (or deleted) since the
// list was loaded is left as it is and named once the save ends. A failure asks retry / next /
// leave; leaving keeps the documents done so far. Unmarking (delivered tab) only clears stamps.
#include "delivery_marking.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <optional>

#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "document_columns.h"
#include "error_dialog.h"
#include "formatting.h"
#include "frm_cec.h"
#include "list_view.h"
#include "marked_totals.h"
#include "ports.h"
#include "recordset.h"
#include "sql_literals.h"
#include "step_runner.h"
#include "transaction_scope.h"
#include "utility.h"
#include "utility_window.h"
#include "variant_util.h"

namespace delivery {

QString StampQuery(const DocumentKey &doc) {
  return QStringLiteral("select fechaentcpte from v_mv_cpte where tc = ") + db::QuoteSql(doc.tc) +
         QStringLiteral(" and idcomprobante = ") + db::QuoteSql(doc.idComprobante);
}

QString DeliveryDateStatement(const QString &fecha, const DocumentKey &doc) {
  return QStringLiteral("update v_mv_cpte set fechaentrega = ") + db::QuoteSql(fecha) +
         QStringLiteral(" where tc = ") + db::QuoteSql(doc.tc.trimmed()) +
         QStringLiteral(" and idcomprobante = ") + db::QuoteSql(doc.idComprobante.trimmed());
}

QString SkippedNotice(const QString &heading, const QList<DocumentKey> &docs) {
  constexpr int kShown = 10;
  if (docs.isEmpty()) return {};
  QString text = heading;
  for (int i = 0; i < docs.size() && i < kShown; ++i)
    text += QStringLiteral("\r\n  ") + docs[i].tc.trimmed() + QStringLiteral(" ") +
            docs[i].idComprobante.trimmed();
  if (docs.size() > kShown) text += QStringLiteral("\r\n  ... y %1 más").arg(docs.size() - kShown);
  return text;
}

}  // namespace delivery

namespace {

using delivery::Col;
using delivery::DocumentColumn;
using delivery::DocumentKey;

// The one place the save reports a failed write and takes the operator's answer (4 retry, 5 next
// document, anything else leave), in the operator's terms where the failure has them.
int AvisarErrorGrabacion(const runtime::RuntimeError &e) {
  maker::SetMousePointer(0);
  return shell::TraducirErrorActualizacion(e, QString());
}

QList<DocumentKey> Documents(const ui::ListView *lv, bool ticked) {
  QList<DocumentKey> docs;
  const ui::ListModel *model = lv->items();
  for (int i = 0; i < model->count(); ++i)
    if (model->checked(i) == ticked)
      docs.append(
          {model->text(i, Col(DocumentColumn::TC)), model->text(i, Col(DocumentColumn::IdComprobante))});
  return docs;
}

// A failure the statement runner reported through the connection's Errors instead of raising it.
void RaiseReportedError(ado::Connection &cn) {
  if (cn.Errors().Count() < 1) return;
  const ado::ErrorItem item = cn.Errors().Item(0);
  throw runtime::RuntimeError(item.number ? item.number : runtime::err::Unspecified, item.description,
                              item.source);
}

}  // namespace

void FrmCEC::CmdDesmarcar_Click() {
  switch (SSTab1->currentIndex()) {
    case TabPendientes:
      ListView1->items()->setAllChecked(false);
      marcados1_->allTicked(false);
      break;
    case TabEntregados:
      if (ListView2->Count() == 0) break;
      if (ui::MsgBox(QStringLiteral("Esta seguro que desea quitarle la fecha de Entrega de los comprobantes "
                                    "seleccionados?"),
                     ui::vbYesNo + ui::vbQuestion, QStringLiteral("Atención")) == ui::vbYes) {
        ListView2->items()->setAllChecked(false);
        marcados2_->allTicked(false);
      }
      break;
    default:
      LstCpte->clearSelection();
      break;
  }
  ActualizarMarcados();
}

void FrmCEC::GrabarMarcas() {
  const maker::WaitCursor espera;
  const bool desmarcar = SSTab1->currentIndex() == TabEntregados;
  // From the delivered tab the unticked rows lose their stamp; otherwise the pending list's ticked
  // rows get stamp and delivery date.
  const QList<DocumentKey> docs = desmarcar ? Documents(ListView2, false) : Documents(ListView1, true);
  if (docs.isEmpty()) return;

  db::DB_Dll &cnn = db::SharedConnection();
  const db::ConnectionPtr connection = cnn.gCnn();
  const QDateTime sello = QDateTime::currentDateTime();
  const QVariant valorSello =
      desmarcar ? runtime::Null()
                : QVariant(QDateTime(sello.date(), QTime(sello.time().hour(), sello.time().minute(),
                                                         sello.time().second())));
  QString fecha;
  std::optional<ado::TransactionScope> transaccion;
  QList<DocumentKey> yaEntregados, inexistentes;
  bool perdida = false;  // the transaction can no longer be trusted: nothing is committed

  auto handler = [&](const runtime::RuntimeError &e) {
    HuboError = true;
    return AvisarErrorGrabacion(e);
  };

  // One document: read its row, write the date, then the stamp. Written is set once the date went in
  // and cleared when the stamp joins it: a document left in between breaks the whole transaction.
  auto grabarDocumento = [&](const DocumentKey &doc) {
    db::RecordsetPtr rs;
    bool fechaEscrita = false;
    const runtime::Step paso = [&] {
      if (fechaEscrita) {
        // A retry after a failed stamp: the date is in, only the stamp is missing.
      } else {
        QString sql = delivery::StampQuery(doc);
        cnn.AbrirRecordset(sql, rs, connection, 2, 3, -1, true);
        if (!rs || rs->State() == ado::adStateClosed)
          throw runtime::RuntimeError(runtime::err::ObjectClosed,
                                      QStringLiteral("No se pudo leer el comprobante ") + doc.tc.trimmed() +
                                          QStringLiteral(" ") + doc.idComprobante.trimmed());
        if (rs->Eof()) {
          inexistentes.append(doc);
          throw runtime::ExitRoutine{};
        }
        const bool entregado = !runtime::IsNull(rs->Fields().Item(0).Value());
        if (entregado != desmarcar) {
          // Pending here but delivered meanwhile (or the reverse): someone else got to it.
          if (!desmarcar) yaEntregados.append(doc);
          throw runtime::ExitRoutine{};
        }
        if (!desmarcar) {
          QString update = delivery::DeliveryDateStatement(fecha, doc);
          long afectados = 0;
          cnn.EjecutaConsultaSQL(update, &afectados);
          RaiseReportedError(*connection);
          fechaEscrita = true;
        }
      }
      // A lost link re-opened by the statement runner wrote the date outside the transaction: the
      // stamp completes this document there, and the save stops.
      if (!transaccion->Intact()) perdida = true;
      rs->Fields().Item(0).SetValue(valorSello);
      rs->Update();
      fechaEscrita = false;
      if (perdida) throw runtime::ExitRoutine{};
    };
    const runtime::StepsOutcome outcome = runtime::RunSteps({paso}, handler);
    if (rs) cnn.CierraRecordset(rs);
    if (fechaEscrita) perdida = true;  // date without stamp: the transaction must not be kept
    return outcome;
  };

  const std::vector<runtime::Step> steps = {
      [&] {
        if (desmarcar) return;
        // The server's date, once for the whole save.
        const QDateTime servidor = shell::FechaServidor();
        if (!servidor.isValid())
          throw runtime::RuntimeError(runtime::err::Unspecified,
                                      QStringLiteral("No se pudo leer la fecha del servidor"));
        fecha = servidor.date().toString(QStringLiteral("dd/MM/yyyy"));
      },
      [&] { transaccion.emplace(*connection); },
      [&] {
        for (qsizetype i = 0; i < docs.size(); ++i) {
          const runtime::StepsOutcome outcome = grabarDocumento(docs[i]);
          if (perdida) throw runtime::ExitRoutine{};
          if (outcome.left) break;  // the documents done so far are kept
          db::ReportProgress(long(i + 1), long(docs.size()), QStringLiteral("Grabando entregas"));
        }
      },
      [&] { transaccion->Commit(); },
  };
  runtime::RunSteps(steps, handler);
  db::ReportProgress(0, 0, QString());
  const bool grabado = transaccion && transaccion->Committed();
  transaccion.reset();  // rolls back whatever was not committed

  if (perdida) {
    HuboError = true;
    maker::SetMousePointer(0);
    ui::MsgBox(QStringLiteral("La grabación no pudo completarse y las entregas no quedaron grabadas. Vuelva "
                              "a cargar los comprobantes para ver cuáles figuran entregados y grabe "
                              "nuevamente."),
               ui::vbCritical, QStringLiteral("Atención"));
    return;
  }
  if (!grabado) return;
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
  marcados1_ = std::make_unique<delivery::MarkedTotals>(ListView1->items());
  marcados2_ = std::make_unique<delivery::MarkedTotals>(ListView2->items());
  connect(CmdDesmarcar, &QPushButton::clicked, this, [this] { CmdDesmarcar_Click(); });
  connect(SSTab1, &QTabWidget::currentChanged, this, [this] { ActualizarMarcados(); });
  const std::pair<ui::ListView *, delivery::MarkedTotals *> lists[] = {{ListView1, marcados1_.get()},
                                                                       {ListView2, marcados2_.get()}};
  for (const auto &[lv, totals] : lists) {
    ui::ListModel *model = lv->items();
    auto changed = [this, totals] {
      totals->invalidate();
      ActualizarMarcados();
    };
    connect(model, &QAbstractItemModel::modelReset, this, changed);
    connect(model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(model, &ui::ListModel::checkedByOperator, this, [this, totals](int row, bool on) {
      totals->rowTicked(row, on);
      ActualizarMarcados();
    });
  }
}
