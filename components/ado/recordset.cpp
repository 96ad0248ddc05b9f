/*
 * Implements ADO's Recordset as a client-side cursor over a ResultSet read whole from the
 * provider. Open runs the statement through the connection core, and load copies its columns and
 * rows in; navigation then only moves position_ over rows_. An edit keeps the record as read in
 * original_ and a changed_ flag per column. Update turns these into an INSERT or UPDATE through
 * the update-target analysis and insists on exactly one changed row. Moves, GetRows and AddNew
 * complete any pending edit first.
 */
#include "recordset.h"

#include "ado_error.h"
#include "connection.h"
#include "connection_core.h"
#include "field_value.h"
#include "recordset_update.h"
#include "runtime_error.h"
#include "variant_util.h"

namespace ado {
namespace {

using namespace runtime::err;

const QString kSource = QStringLiteral("ADODB.Recordset");
const QString kCursorEngine = QStringLiteral("Microsoft Cursor Engine");

// Long text and binary values cannot be compared in a WHERE clause.
bool comparable(int type) {
  // Changed fields of these types are still written; they are only left out of the WHERE that
  // locates a row by its original values.
  return type != adLongVarChar && type != adLongVarWChar && type != adLongVarBinary && type != adVarBinary &&
         type != adBinary;
}

const QString kInsufficientBaseTable =
    QStringLiteral("Insufficient base table information for updating or refreshing.");

// The cursor engine's own failures go into the connection's Errors like the provider's.
[[noreturn]] void cursorEngineError(detail::ConnectionCore &core, long number, const QString &text) {
  core.raise(ProviderError(number, {ErrorItem{number, text, kCursorEngine, {}, 0}}));
}

}  // namespace

Recordset::Recordset() = default;
Recordset::~Recordset() = default;

void Recordset::Open(const QString &source, Connection &connection, int cursorType, int lockType, long) {
  if (open_) RaiseAdoError(ObjectOpen, kSource);
  const std::shared_ptr<detail::ConnectionCore> core = connection.core_;
  Provider &provider = core->openProvider(InvalidConnection, kSource);
  // Only the first result set is kept. A statement with none leaves the recordset closed, though
  // its warnings still go to Errors.
  ExecResult result = core->guard([&] { return provider.execute(source, {}, core->commandTimeout); });
  core->warn(result.warnings);
  if (!result.resultSets.isEmpty())
    load(core, std::move(result.resultSets.first()), source, cursorType, lockType);
}

void Recordset::Open(const QString &source, const std::shared_ptr<Connection> &connection, int cursorType,
                     int lockType, long options) {
  if (!connection) RaiseAdoError(InvalidConnection, kSource);
  Open(source, *connection, cursorType, lockType, options);
}

void Recordset::load(std::shared_ptr<detail::ConnectionCore> core, ResultSet result, const QString &source,
                     int cursorType, int lockType) {
  // reset runs first, so the previous connection, edit state, update target and fields are dropped
  // before the new result is taken.
  reset();
  core_ = std::move(core);
  open_ = true;
  source_ = source;
  cursorType_ = cursorType;
  lockType_ = lockType;
  columns_ = std::move(result.columns);
  rows_ = std::move(result.rows);
  // Each Field holds this recordset and its column index, so fields_ must be rebuilt whenever
  // columns_ changes.
  for (int i = 0; i < columns_.size(); ++i) fields_.fields_.push_back(Field(this, i));
}

void Recordset::reset() {
  core_.reset();
  open_ = false;
  source_.clear();
  columns_.clear();
  rows_.clear();
  position_ = 0;
  fields_.fields_.clear();
  editMode_ = adEditNone;
  original_.clear();
  changed_.clear();
  target_.reset();
}

void Recordset::Close() {
  requireOpen();
  reset();
}

int Recordset::State() const {
  return open_ ? adStateOpen : adStateClosed;
}

QString Recordset::Source() const {
  requireOpen();
  return source_;
}

int Recordset::CursorType() const {
  return cursorType_;
}

int Recordset::LockType() const {
  return lockType_;
}

void Recordset::SetCursorType(int cursorType) {
  if (open_) RaiseAdoError(ObjectOpen, kSource);
  cursorType_ = cursorType;
}

void Recordset::SetLockType(int lockType) {
  if (open_) RaiseAdoError(ObjectOpen, kSource);
  lockType_ = lockType;
}

bool Recordset::Bof() const {
  requireOpen();
  // Example: with 3 rows, MovePrevious at position 0 goes to -1 and Bof becomes true. With no
  // rows, position_ stays 0, so Bof and Eof are both true.
  return position_ < 0 || rows_.isEmpty();
}

bool Recordset::Eof() const {
  requireOpen();
  return position_ >= rows_.size();
}

void Recordset::MoveFirst() {
  requireOpen();
  if (rows_.isEmpty()) RaiseAdoError(NoCurrentRecord, kSource);
  // The pending edit is written before moving, so Update writes the record still current; if it
  // raises, the position is unchanged.
  completeEdit();
  position_ = 0;
}

void Recordset::MoveLast() {
  requireOpen();
  if (rows_.isEmpty()) RaiseAdoError(NoCurrentRecord, kSource);
  completeEdit();
  position_ = rows_.size() - 1;
}

void Recordset::MoveNext() {
  // Eof checks that the recordset is open, so a closed one raises ObjectClosed rather than
  // NoCurrentRecord.
  if (Eof()) RaiseAdoError(NoCurrentRecord, kSource);
  completeEdit();
  ++position_;
}

void Recordset::MovePrevious() {
  if (Bof()) RaiseAdoError(NoCurrentRecord, kSource);
  completeEdit();
  --position_;
}

long Recordset::RecordCount() const {
  requireOpen();
  return long(rows_.size());
}

long Recordset::AbsolutePosition() const {
  requireOpen();
  // Emptiness is checked first, so an empty recordset gives adPosUnknown although Bof and Eof are
  // both true.
  if (rows_.isEmpty()) return adPosUnknown;
  if (position_ < 0) return adPosBOF;
  if (position_ >= rows_.size()) return adPosEOF;
  return long(position_ + 1);
}

QList<QList<QVariant>> Recordset::GetRows(long rows) {
  requireCurrent();
  completeEdit();
  const qsizetype available = rows_.size() - position_;
  // Example: with 10 rows and position_ 7, GetRows(5) copies rows 7 to 9 (count 3) and leaves
  // position_ at 10, which is EOF.
  const qsizetype count = rows < 0 ? available : std::min<qsizetype>(rows, available);
  QList<QList<QVariant>> out(columns_.size());
  for (qsizetype f = 0; f < columns_.size(); ++f) {
    out[f].reserve(count);
    for (qsizetype r = 0; r < count; ++r) out[f].append(rows_[position_ + r][f]);
  }
  position_ += count;
  return out;
}

Fields &Recordset::Fields() {
  requireOpen();
  return fields_;
}

int Recordset::EditMode() const {
  requireOpen();
  return editMode_;
}

void Recordset::AddNew() {
  requireOpen();
  if (!updatable()) RaiseAdoError(3251, kSource);
  completeEdit();
  // Lets CancelUpdate return to the record that was current, which may be EOF, after it removes
  // the appended row.
  positionBeforeAdd_ = position_;
  rows_.append(QList<QVariant>(columns_.size(), runtime::Null()));
  position_ = rows_.size() - 1;
  original_ = rows_.last();
  changed_ = QList<bool>(columns_.size(), false);
  editMode_ = adEditAdd;
}

void Recordset::Update() {
  requireOpen();
  if (editMode_ == adEditNone) return;
  const detail::UpdateTarget &target = updateTarget();
  QList<detail::FieldWrite> writes;
  for (qsizetype i = 0; i < columns_.size(); ++i) {
    // A changed field with no source column behind it stops the whole Update before any SQL runs.
    // Unchanged fields of that kind are passed on and skipped by the builders.
    if (changed_[i] && target.sourceColumns[i].isEmpty())
      cursorEngineError(*core_, Unspecified, kInsufficientBaseTable);
    writes.append({original_[i], rows_[position_][i], changed_[i], comparable(columns_[i].type)});
  }
  const detail::WriteStatement st =
      editMode_ == adEditAdd ? detail::BuildInsert(target, writes) : detail::BuildUpdate(target, writes);
  Provider &provider = core_->openProvider(InvalidConnection, kSource);
  // If the row count is not 1, the provider undoes the write and RowNotLocated is raised before
  // the edit state is cleared, so the edit stays pending with its values.
  const long changed =
      core_->guard([&] { return provider.executeExpecting(st.sql, st.params, 1, core_->commandTimeout); });
  if (changed != 1) cursorEngineError(*core_, RowNotLocated, AdoErrorText(RowNotLocated));
  editMode_ = adEditNone;
  original_.clear();
  changed_.clear();
}

void Recordset::CancelUpdate() {
  requireOpen();
  if (editMode_ == adEditInProgress) {
    // Restores the whole record, undoing every field assigned since the edit began.
    rows_[position_] = original_;
  } else if (editMode_ == adEditAdd) {
    rows_.removeAt(position_);
    position_ = positionBeforeAdd_;
  }
  editMode_ = adEditNone;
  original_.clear();
  changed_.clear();
}

void Recordset::requireOpen() const {
  if (!open_) RaiseAdoError(ObjectClosed, kSource);
}

void Recordset::requireCurrent() const {
  if (Bof() || Eof()) RaiseAdoError(NoCurrentRecord, kSource);
}

bool Recordset::updatable() const {
  return lockType_ == adLockOptimistic || lockType_ == adLockPessimistic;
}

void Recordset::completeEdit() {
  if (editMode_ != adEditNone) Update();
}

const detail::UpdateTarget &Recordset::updateTarget() {
  // The target is analysed on the first Update after an open and then reused; reset clears it.
  if (!target_) {
    QStringList names;
    for (const Column &c : columns_) names.append(c.name);
    auto target = detail::AnalyzeSelect(source_, names);
    if (!target) cursorEngineError(*core_, Unspecified, kInsufficientBaseTable);
    Provider &provider = core_->openProvider(InvalidConnection, kSource);
    // The primary key is asked for by the last part of the table name. An empty key makes
    // BuildUpdate locate the row by the WHERE clause and the original values.
    target->key = core_->guard([&] { return provider.primaryKey(target->tableName); });
    target_ = std::make_unique<detail::UpdateTarget>(std::move(*target));
  }
  return *target_;
}

const Column &Recordset::column(int index) const {
  requireOpen();
  return columns_[index];
}

QVariant Recordset::value(int index) const {
  requireCurrent();
  return rows_[position_][index];
}

QVariant Recordset::originalValue(int index) const {
  requireCurrent();
  return editMode_ == adEditNone ? rows_[position_][index] : original_[index];
}

void Recordset::setValue(int index, const QVariant &value) {
  requireOpen();
  // The lock type is checked before the current record, so a read-only recordset raises 3251 even
  // at EOF.
  if (!updatable()) RaiseAdoError(3251, kSource);
  requireCurrent();
  const QVariant coerced = CoerceToFieldType(value, columns_[index].type);
  // The first assignment on an unedited record copies it into original_ and starts an in-progress
  // edit. Later assignments only change the row and mark the column.
  if (editMode_ == adEditNone) {
    original_ = rows_[position_];
    changed_ = QList<bool>(columns_.size(), false);
    editMode_ = adEditInProgress;
  }
  rows_[position_][index] = coerced;
  changed_[index] = true;
}

}  // namespace ado
