#include "transaction_scope.h"

namespace ado {

TransactionScope::TransactionScope(Connection &connection)
    : connection_(connection), session_(connection.Session()) {
  connection_.BeginTrans();
}

bool TransactionScope::Intact() const {
  return connection_.State() == adStateOpen && connection_.Session() == session_;
}

TransactionScope::~TransactionScope() {
  if (committed_) return;
  // The failure that brought us here stays readable in Errors after the rollback.
  const Errors kept = connection_.Errors();
  try {
    if (Intact()) connection_.RollbackTrans();
  } catch (...) {
  }
  connection_.Errors() = kept;
}

void TransactionScope::Commit() {
  connection_.CommitTrans();
  committed_ = true;
}

}  // namespace ado
