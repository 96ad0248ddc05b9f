#pragma once
// The save of delivery marks without the window: the given documents get stamp and delivery date
// (or lose their stamp) in one transaction on the shared connection. A document another workstation
// got to first, or that is gone, is left as it is and named in the outcome. A failed write asks the
// operator through the dialog service (retry, next document, leave).
#include <QList>
#include <functional>
#include <optional>

#include "delivery_marking.h"

namespace delivery {

enum class SaveMode {
  Mark,    // pending documents get the stamp and the server's date
  Unmark,  // delivered documents lose the stamp; their date stays
};

struct SaveOptions {
  // Leaving after a failed write commits the documents done so far (the screen); otherwise nothing
  // of the save is kept.
  bool keepDoneOnLeave = true;
  // Each document's row read, then written, as a server gets it, also on the embedded engine, which
  // otherwise writes each document in one statement guarded by its stamp.
  bool serverStatements = false;
  // Asked, inside the save's transaction, about a document the save did not find: another document
  // to save in its place, or none (the document is then missing).
  std::function<std::optional<DocumentKey>(const DocumentKey &missing)> insteadOfMissing;
};

struct SaveOutcome {
  QList<DocumentKey> saved;    // written (in the database once committed)
  QList<DocumentKey> skipped;  // already in the wanted state: delivered (mark) or pending (unmark)
  QList<DocumentKey> missing;  // no longer exist
  bool committed = false;      // the transaction was committed
  bool lost = false;           // the transaction could not be trusted: nothing was committed
  bool failed = false;         // a write failed at least once (whatever the answer)
};

SaveOutcome SaveDeliveries(const QList<DocumentKey> &docs, SaveMode mode, const SaveOptions &options = {});

}  // namespace delivery
