#pragma once
#include <QString>
#include <QVariantList>
#include <memory>

#include "ado_constants.h"
#include "errors.h"
#include "provider.h"

namespace ado {

class Recordset;
namespace detail {
struct ConnectionCore;
}

// ADO's Connection. The provider is chosen from the connection string when it opens (embedded
// engine for Server=SQLITE, ODBC otherwise). A provider failure fills Errors and raises the
// matching runtime::RuntimeError; losing the link (native error 11) leaves the connection closed.
class Connection {
public:
  Connection();
  ~Connection();
  Connection(const Connection &) = delete;
  Connection &operator=(const Connection &) = delete;

  QString ConnectionString() const;
  void SetConnectionString(const QString &text);  // 3705 while open
  int CursorLocation() const;
  void SetCursorLocation(int location);
  int CommandTimeout() const;
  void SetCommandTimeout(int seconds);  // 0: no limit
  int ConnectionTimeout() const;
  void SetConnectionTimeout(int seconds);
  long IsolationLevel() const;
  void SetIsolationLevel(long level);
  QString DefaultDatabase() const;               // empty while closed
  void SetDefaultDatabase(const QString &name);  // 3704 while closed
  int State() const;                             // adStateClosed / adStateOpen
  // Changes with every successful Open: work begun before a re-open (a transaction) is gone.
  unsigned long Session() const;

  // An empty connection string uses ConnectionString; user and password, when given, replace
  // the string's. 3705 when already open. `options` is accepted and ignored.
  void Open(const QString &connectionString = {}, const QString &user = {}, const QString &password = {},
            long options = -1);
  void Close();  // 3704 when closed

  // Runs the text (one or several statements). Returns the rows of the first statement that
  // gives rows, or a closed recordset when none does. 3709 when closed. `options` is ignored.
  std::shared_ptr<Recordset> Execute(const QString &sql, long *recordsAffected = nullptr, long options = -1);

  // Runs a text that gives rows and hands each row to `visit` as it is read, never holding the
  // result whole (the embedded engine; ODBC reads it whole first). Fails as Execute does; what
  // `visit` raises passes through untouched.
  void ExecuteEach(const QString &sql, const Provider::RowVisitor &visit);

  long BeginTrans();  // returns the nesting level, 1
  void CommitTrans();
  void RollbackTrans();

  // adSchemaTables (20) or adSchemaColumns (4); restrictions in ADO's order.
  std::shared_ptr<Recordset> OpenSchema(int schema, const QVariantList &restrictions = {});

  ado::Errors &Errors();

private:
  friend class Recordset;
  std::shared_ptr<detail::ConnectionCore> core_;
};

}  // namespace ado
