#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "ado_constants.h"
#include "field.h"
#include "provider.h"

namespace ado {

class Connection;
namespace detail {
struct ConnectionCore;
struct UpdateTarget;
}  // namespace detail

// ADO's Recordset with a client-side cursor: all rows are read when it opens. With lock type
// adLockOptimistic or adLockPessimistic on a SELECT from one table or view, records can be
// edited and added: Update writes them at once, through the connection the recordset was
// opened on, changing exactly one row or nothing.
class Recordset {
public:
  Recordset();
  ~Recordset();
  Recordset(const Recordset &) = delete;
  Recordset &operator=(const Recordset &) = delete;

  // 3705 when already open, 3709 when the connection is closed. A statement that gives no rows
  // runs and leaves the recordset closed. `options` is accepted and ignored.
  void Open(const QString &source, Connection &connection, int cursorType = adOpenForwardOnly,
            int lockType = adLockReadOnly, long options = -1);
  void Open(const QString &source, const std::shared_ptr<Connection> &connection,
            int cursorType = adOpenForwardOnly, int lockType = adLockReadOnly, long options = -1);
  void Close();  // 3704 when closed; a pending edit is dropped
  int State() const;

  // Readable at any time, as in ADO; settable only while closed (3705 when open). Open takes the
  // values it is given, and Close keeps them for the next Open.
  int CursorType() const;
  int LockType() const;
  void SetCursorType(int cursorType);
  void SetLockType(int lockType);

  // Everything below raises 3704 while the recordset is closed.
  QString Source() const;
  bool Bof() const;  // before the first record (also when there is none)
  bool Eof() const;  // after the last record (also when there is none)
  // Moving completes a pending edit (Update) first; 3021 when there is no record to go to.
  void MoveFirst();
  void MoveLast();
  void MoveNext();
  void MovePrevious();
  long RecordCount() const;
  long AbsolutePosition() const;  // 1-based; adPosBOF / adPosEOF / adPosUnknown when empty
  // Up to `rows` records (all when negative) from the current one, as [field][record]; moves past
  // them. 3021 at EOF.
  QList<QList<QVariant>> GetRows(long rows = -1);

  ado::Fields &Fields();
  ado::Field &operator()(const QString &name) { return Fields().Item(name); }
  ado::Field &operator()(int index) { return Fields().Item(index); }

  int EditMode() const;  // adEditNone / adEditInProgress / adEditAdd
  // A new record at the end, current, with Null values; 3251 on a read-only recordset.
  void AddNew();
  // Writes the pending edit: INSERT of the assigned fields for a new record, else UPDATE of the
  // changed fields located by the table's primary key when it is known and read, otherwise by
  // the statement's WHERE clause plus the original values read. When that does not change
  // exactly one row: -2147217864 and the database is left as it was.
  void Update();
  void CancelUpdate();

private:
  friend class Connection;
  friend class Field;

  void load(std::shared_ptr<detail::ConnectionCore> core, ResultSet result, const QString &source,
            int cursorType, int lockType);
  void reset();
  void requireOpen() const;
  void requireCurrent() const;
  bool updatable() const;
  void completeEdit();
  const detail::UpdateTarget &updateTarget();

  // Used by Field.
  const Column &column(int index) const;
  QVariant value(int index) const;
  QVariant originalValue(int index) const;
  void setValue(int index, const QVariant &value);

  std::shared_ptr<detail::ConnectionCore> core_;
  bool open_ = false;
  QString source_;
  int cursorType_ = adOpenForwardOnly;
  int lockType_ = adLockReadOnly;
  QList<Column> columns_;
  QList<QList<QVariant>> rows_;
  qsizetype position_ = 0;  // -1 before the first record, rows_.size() after the last
  ado::Fields fields_;
  int editMode_ = adEditNone;
  QList<QVariant> original_;  // the current record as read, while it is edited
  QList<bool> changed_;
  qsizetype positionBeforeAdd_ = 0;
  std::unique_ptr<detail::UpdateTarget> target_;
};

}  // namespace ado
