/*
 * Implements ADO's Connection on a shared ConnectionCore, where every property lives so that
 * recordsets loaded from it keep the same provider and settings. Open builds a provider from the
 * parsed connection string and installs it only once its open succeeds. Later calls fetch the open
 * provider through openProvider, which raises ADO's closed or invalid-connection error, and run
 * the provider step inside guard, which clears Errors and turns a ProviderError into a
 * RuntimeError. Results come back as Recordsets loaded with the core.
 */
#include "connection.h"

#include "ado_error.h"
#include "connection_core.h"
#include "provider_factory.h"
#include "recordset.h"
#include "runtime_error.h"

namespace ado {
namespace {

const QString kSource = QStringLiteral("ADODB.Connection");

}  // namespace

Connection::Connection() : core_(std::make_shared<detail::ConnectionCore>()) {}

Connection::~Connection() = default;

QString Connection::ConnectionString() const {
  return core_->connectionString;
}

void Connection::SetConnectionString(const QString &text) {
  // Raises ObjectOpen (3705) while open; the stored string is what Open falls back to when given
  // an empty one.
  if (State() == adStateOpen) RaiseAdoError(runtime::err::ObjectOpen, kSource);
  core_->connectionString = text;
}

int Connection::CursorLocation() const {
  return core_->cursorLocation;
}
void Connection::SetCursorLocation(int location) {
  core_->cursorLocation = location;
}
int Connection::CommandTimeout() const {
  return core_->commandTimeout;
}
// Timeouts are read from the core at each Open or statement, so a change applies from the next
// call on; no value is checked.
void Connection::SetCommandTimeout(int seconds) {
  core_->commandTimeout = seconds;
}
int Connection::ConnectionTimeout() const {
  return core_->connectionTimeout;
}
void Connection::SetConnectionTimeout(int seconds) {
  core_->connectionTimeout = seconds;
}
long Connection::IsolationLevel() const {
  return core_->isolationLevel;
}
void Connection::SetIsolationLevel(long level) {
  core_->isolationLevel = level;
}

QString Connection::DefaultDatabase() const {
  // While closed this gives an empty text instead of raising, unlike the setter.
  return State() == adStateOpen ? core_->provider->defaultDatabase() : QString();
}

void Connection::SetDefaultDatabase(const QString &name) {
  Provider &provider = core_->openProvider(runtime::err::ObjectClosed, kSource);
  core_->guard([&] { provider.setDefaultDatabase(name); });
}

// Counts successful opens, so comparing two readings tells a re-opened link from the same one.
unsigned long Connection::Session() const {
  return core_->opens;
}

int Connection::State() const {
  return core_->isOpen() ? adStateOpen : adStateClosed;
}

void Connection::Open(const QString &connectionString, const QString &user, const QString &password, long) {
  if (State() == adStateOpen) RaiseAdoError(runtime::err::ObjectOpen, kSource);
  // An empty argument keeps the stored string, so Open() with no arguments reopens with the last
  // one used.
  if (!connectionString.isEmpty()) core_->connectionString = connectionString;
  const ado::ConnectionString cs(core_->connectionString);
  core_->guard([&] {
    // The provider moves into the core only after its open returns, so a failing open leaves the
    // core as it was and State still closed.
    std::unique_ptr<Provider> provider = MakeProvider(cs);
    provider->open(cs, user, password, core_->connectionTimeout);
    core_->provider = std::move(provider);
  });
  // Reached only when guard did not raise, so failed opens are never counted.
  ++core_->opens;
}

void Connection::Close() {
  Provider &provider = core_->openProvider(runtime::err::ObjectClosed, kSource);
  provider.close();
  // Dropping the provider makes State report closed and makes the next Open build a new provider.
  core_->provider.reset();
}

std::shared_ptr<Recordset> Connection::Execute(const QString &sql, long *recordsAffected, long) {
  // Execute and ExecuteEach raise InvalidConnection (3709) when closed; the other calls raise
  // ObjectClosed (3704).
  Provider &provider = core_->openProvider(runtime::err::InvalidConnection, kSource);
  ExecResult result = core_->guard([&] { return provider.execute(sql, {}, core_->commandTimeout); });
  // Warnings of a run that succeeded are added to Errors after guard cleared it.
  core_->warn(result.warnings);
  if (recordsAffected) *recordsAffected = result.recordsAffected;
  auto rs = std::make_shared<Recordset>();
  // Only the first result set is loaded, forward-only and read-only; later sets are dropped, and
  // with none the recordset is returned unloaded.
  if (!result.resultSets.isEmpty())
    rs->load(core_, std::move(result.resultSets.first()), sql, adOpenForwardOnly, adLockReadOnly);
  return rs;
}

void Connection::ExecuteEach(const QString &sql, const Provider::RowVisitor &visit) {
  Provider &provider = core_->openProvider(runtime::err::InvalidConnection, kSource);
  core_->guard([&] { provider.executeEach(sql, core_->commandTimeout, visit); });
}

long Connection::BeginTrans() {
  Provider &provider = core_->openProvider(runtime::err::ObjectClosed, kSource);
  core_->guard([&] { provider.beginTransaction(core_->commandTimeout); });
  // Returns 1 whatever the provider did, so callers cannot read a deeper nesting from it.
  return 1;
}

void Connection::CommitTrans() {
  Provider &provider = core_->openProvider(runtime::err::ObjectClosed, kSource);
  core_->guard([&] { provider.commitTransaction(core_->commandTimeout); });
}

void Connection::RollbackTrans() {
  Provider &provider = core_->openProvider(runtime::err::ObjectClosed, kSource);
  // Unlike begin and commit, rollback hands the provider no timeout.
  core_->guard([&] { provider.rollbackTransaction(); });
}

std::shared_ptr<Recordset> Connection::OpenSchema(int schema, const QVariantList &restrictions) {
  Provider &provider = core_->openProvider(runtime::err::ObjectClosed, kSource);
  ResultSet result = core_->guard([&] { return provider.openSchema(schema, restrictions); });
  auto rs = std::make_shared<Recordset>();
  // Schema rows load as a static, read-only recordset with no source text.
  rs->load(core_, std::move(result), QString(), adOpenStatic, adLockReadOnly);
  return rs;
}

Errors &Connection::Errors() {
  return core_->errors;
}

}  // namespace ado
