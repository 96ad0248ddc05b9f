#pragma once
// A transaction that lives as long as the scope object: it begins when made and commits only when
// told. Whatever way the scope is left without Commit() (an exception, an early return, a handler's
// "leave", which the step runner turns into a normal return) rolls everything back, so a write that
// touches several rows never stays half done. Scopes do not nest: one per connection at a time.
#include "connection.h"

namespace ado {

class TransactionScope {
public:
  // Begins the transaction; raises as BeginTrans does (closed connection, busy database).
  explicit TransactionScope(Connection &connection);
  // Rolls back unless committed. A failing rollback (the link was lost, which already undid the
  // transaction on the server) is swallowed: a destructor must not throw.
  ~TransactionScope();
  TransactionScope(const TransactionScope &) = delete;
  TransactionScope &operator=(const TransactionScope &) = delete;

  // Commits; raises as CommitTrans does, and then the destructor still rolls back.
  void Commit();
  bool Committed() const { return committed_; }
  // The connection is still open on the session the transaction began on. After a lost link was
  // re-opened, statements run outside the transaction: a write that finds this false must stop.
  bool Intact() const;

private:
  Connection &connection_;
  unsigned long session_;
  bool committed_ = false;
};

}  // namespace ado
