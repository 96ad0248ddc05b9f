// The save of delivery marks, one transaction: per document it reads the row, writes the delivery
// date (when marking) and the stamp, so a document gets both or neither; the embedded engine does the
// same in one statement guarded by the stamp. A failure asks retry / next / leave through the dialog
// service.
#include "delivery_save.h"

#include <QDateTime>
#include <optional>

#include "connection.h"
#include "connection_string.h"
#include "db_dll.h"
#include "error_dialog.h"
#include "formatting.h"
#include "ports.h"
#include "recordset.h"
#include "step_runner.h"
#include "transaction_scope.h"
#include "utility_window.h"
#include "variant_util.h"

namespace delivery {

namespace {

// The one place the save reports a failed write and takes the operator's answer (4 retry, 5 next
// document, anything else leave), in the operator's terms where the failure has them.
int AvisarErrorGrabacion(const runtime::RuntimeError &e) {
  maker::SetMousePointer(0);
  return shell::TraducirErrorActualizacion(e, QString());
}

runtime::RuntimeError NoSePudoLeer(const DocumentKey &doc) {
  return runtime::RuntimeError(runtime::err::ObjectClosed, QStringLiteral("No se pudo leer el comprobante ") +
                                                               doc.tc.trimmed() + QStringLiteral(" ") +
                                                               doc.idComprobante.trimmed());
}

}  // namespace

SaveOutcome SaveDeliveries(const QList<DocumentKey> &docs, SaveMode mode, const SaveOptions &options) {
  SaveOutcome out;
  if (docs.isEmpty()) return out;
  out.saved.reserve(docs.size());
  const bool desmarcar = mode == SaveMode::Unmark;

  db::DB_Dll &cnn = db::SharedConnection();
  const db::ConnectionPtr connection = cnn.gCnn();
  const QDateTime sello = QDateTime::currentDateTime();
  const QVariant valorSello =
      desmarcar ? runtime::Null()
                : QVariant(QDateTime(sello.date(), QTime(sello.time().hour(), sello.time().minute(),
                                                         sello.time().second())));
  const QString textoSello = valorSello.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  QString fecha;
  std::optional<ado::TransactionScope> transaccion;
  bool perdida = false;  // the transaction can no longer be trusted: nothing is committed
  bool dejado = false;   // the operator left after a failed write

  auto handler = [&](const runtime::RuntimeError &e) {
    out.failed = true;
    return AvisarErrorGrabacion(e);
  };

  // A document not found: the caller may name another to save in its place.
  auto noEncontrado = [&](const DocumentKey &doc, std::optional<DocumentKey> &enSuLugar) {
    enSuLugar = options.insteadOfMissing ? options.insteadOfMissing(doc) : std::nullopt;
    if (!enSuLugar) out.missing.append(doc);
  };

  // One document: read its row, write the date, then the stamp. Written is set once the date went in
  // and cleared when the stamp joins it: a document left in between breaks the whole transaction.
  auto grabarDocumento = [&](const DocumentKey &doc, std::optional<DocumentKey> &enSuLugar) {
    db::RecordsetPtr rs;
    bool fechaEscrita = false;
    bool grabado = false;
    const runtime::Step paso = [&] {
      if (fechaEscrita) {
        // A retry after a failed stamp: the date is in, only the stamp is missing.
      } else {
        QString sql = StampQuery(doc);
        cnn.AbrirRecordset(sql, rs, connection, 2, 3, -1, true);
        if (!rs || rs->State() == ado::adStateClosed) throw NoSePudoLeer(doc);
        if (rs->Eof()) {
          noEncontrado(doc, enSuLugar);
          throw runtime::ExitRoutine{};
        }
        const bool entregado = !runtime::IsNull(rs->Fields().Item(0).Value());
        if (entregado != desmarcar) {
          // Pending here but delivered meanwhile (or the reverse): someone else got to it.
          out.skipped.append(doc);
          throw runtime::ExitRoutine{};
        }
        if (!desmarcar) {
          QString update = DeliveryDateStatement(fecha, doc);
          long afectados = 0;
          cnn.EjecutaConsultaSQL(update, &afectados);
          db::RaiseReportedError(*connection);
          fechaEscrita = true;
        }
      }
      // A lost link re-opened by the statement runner wrote the date outside the transaction: the
      // stamp completes this document there, and the save stops.
      if (!transaccion->Intact()) perdida = true;
      rs->Fields().Item(0).SetValue(valorSello);
      rs->Update();
      fechaEscrita = false;
      grabado = true;
      if (perdida) throw runtime::ExitRoutine{};
    };
    const runtime::StepsOutcome outcome = runtime::RunSteps({paso}, handler);
    if (rs) cnn.CierraRecordset(rs);
    if (fechaEscrita) perdida = true;  // date without stamp: the transaction must not be kept
    if (grabado) out.saved.append(doc);
    return outcome;
  };

  // One document in one statement guarded by its stamp; the row is read only when nothing changed,
  // to tell a document another workstation got to from one that is gone.
  auto grabarGuardado = [&](const DocumentKey &doc, std::optional<DocumentKey> &enSuLugar) {
    bool grabado = false;
    const runtime::Step paso = [&] {
      QString update = GuardedSaveStatement(fecha, textoSello, doc, desmarcar);
      long afectados = 0;
      cnn.EjecutaConsultaSQL(update, &afectados);
      db::RaiseReportedError(*connection);
      // A lost link re-opened by the statement runner wrote the document outside the transaction.
      if (!transaccion->Intact()) perdida = true;
      if (afectados > 0) {
        grabado = true;
        if (perdida) throw runtime::ExitRoutine{};
        return;
      }
      db::RecordsetPtr rs;
      QString sql = StampQuery(doc);
      cnn.AbrirRecordset(sql, rs, connection, 0, 1, -1, true);
      if (!rs || rs->State() == ado::adStateClosed) throw NoSePudoLeer(doc);
      const bool falta = rs->Eof();
      cnn.CierraRecordset(rs);
      if (falta)
        noEncontrado(doc, enSuLugar);
      else
        out.skipped.append(doc);
      if (perdida) throw runtime::ExitRoutine{};
    };
    const runtime::StepsOutcome outcome = runtime::RunSteps({paso}, handler);
    if (grabado) out.saved.append(doc);
    return outcome;
  };
  // The embedded engine takes the guarded statement; a server gets the statements as it always did.
  const bool guardado =
      !options.serverStatements && ado::ConnectionString(connection->ConnectionString()).isEmbedded();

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
        for (qsizetype i = 0; i < docs.size() && !dejado; ++i) {
          for (std::optional<DocumentKey> doc = docs[i]; doc && !dejado;) {
            std::optional<DocumentKey> enSuLugar;
            const runtime::StepsOutcome outcome =
                guardado ? grabarGuardado(*doc, enSuLugar) : grabarDocumento(*doc, enSuLugar);
            if (perdida) throw runtime::ExitRoutine{};
            dejado = outcome.left;
            doc = enSuLugar;
          }
          if (!dejado)
            db::ReportProgress(long(i + 1), long(docs.size()), QStringLiteral("Grabando entregas"));
        }
      },
      [&] {
        // Leaving with the documents done so far kept, or with nothing kept at all.
        if (!dejado || options.keepDoneOnLeave) transaccion->Commit();
      },
  };
  runtime::RunSteps(steps, handler);
  db::ReportProgress(0, 0, QString());
  out.committed = transaccion && transaccion->Committed();
  transaccion.reset();  // rolls back whatever was not committed
  out.lost = perdida;
  return out;
}

}  // namespace delivery
