#pragma once
// The statements and texts of the delivery marking, as pure functions: the document's row opened for
// its stamp, the delivery-date update and the notice of documents another workstation got to first.
#include <QHashFunctions>
#include <QList>
#include <QString>

namespace delivery {

// A document by its type and number.
struct DocumentKey {
  QString tc;
  QString idComprobante;
  friend bool operator==(const DocumentKey &, const DocumentKey &) = default;
};
inline size_t qHash(const DocumentKey &key, size_t seed = 0) noexcept {
  return qHashMulti(seed, key.tc, key.idComprobante);
}

// The row whose stamp is written, opened updatable: "select fechaentcpte from v_mv_cpte where tc = 'FA'
// and idcomprobante = '...'" with the texts as the list shows them.
QString StampQuery(const DocumentKey &doc);

// "update v_mv_cpte set fechaentrega = 'dd/mm/yyyy' where tc = 'FA' and idcomprobante = '...'", the
// key texts trimmed.
QString DeliveryDateStatement(const QString &fecha, const DocumentKey &doc);

// The whole save of one document in one statement that changes it only when it is still in the state
// the save expects: "update v_mv_cpte set fechaentrega = 'dd/mm/yyyy', fechaentcpte = 'dd/mm/yyyy
// hh:mm:ss' where tc = 'FA' and idcomprobante = '...' and fechaentcpte is null", or for un-marking
// "update v_mv_cpte set fechaentcpte = null where ... and fechaentcpte is not null". `sello` is the
// stamp's text, written once for the whole save.
QString GuardedSaveStatement(const QString &fecha, const QString &sello, const DocumentKey &doc,
                             bool desmarcar);

// What the status bar says after a save wrote `n` documents (marked, or un-marked).
QString SavedNotice(int n, bool unmarked);

// The notice for documents that were skipped (already delivered by another workstation, or gone),
// listing at most a few of them; empty text when none.
QString SkippedNotice(const QString &heading, const QList<DocumentKey> &docs);

}  // namespace delivery
