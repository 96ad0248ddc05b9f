#include "embedded_provider.h"

#include <sqlite3.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <optional>
#include <unordered_map>

#include "column_types.h"
#include "database_file.h"
#include "date_columns.h"
#include "lock_wait.h"
#include "program_dir.h"
#include "sql_tokens.h"
#include "sqlite_errors.h"
#include "sqlite_values.h"
#include "statement_cache.h"
#include "statement_shape.h"
#include "tsql_adapter.h"
#include "tsql_functions.h"
#include "variant_util.h"

namespace ado {
namespace {

using namespace embedded;

constexpr int kOpenBusyMilliseconds = 5000;

// INSERT, UPDATE and DELETE count their rows; other statements leave the count alone.
bool changesRows(sqlite3_stmt *stmt) {
  if (sqlite3_stmt_readonly(stmt)) return false;
  const auto tokens = sql::Tokenize(QString::fromUtf8(sqlite3_sql(stmt)));
  if (!tokens) return false;
  for (const sql::Token &t : *tokens) {
    if (!t.significant()) continue;
    return t.isWord(u"insert") || t.isWord(u"update") || t.isWord(u"delete") || t.isWord(u"replace") ||
           t.isWord(u"with");
  }
  return false;
}

QString restriction(const QVariantList &restrictions, int i) {
  if (i >= restrictions.size() || runtime::IsEmpty(restrictions[i]) || runtime::IsNull(restrictions[i]))
    return {};
  return restrictions[i].toString();
}

bool passes(const QString &value, const QString &restriction) {
  return restriction.isEmpty() || value.compare(restriction, Qt::CaseInsensitive) == 0;
}

Column schemaColumn(const QString &name, int type, long size = 0) {
  Column c;
  c.name = name;
  c.type = type;
  c.definedSize = size;
  return c;
}

// The ADO type of a declared column type, falling back on SQLite's affinity rules.
Column declaredColumn(const QString &declared) {
  if (const auto known = ColumnOfDeclaredType(declared)) return *known;
  const QString upper = declared.toUpper();
  if (upper.contains(QLatin1String("INT"))) return schemaColumn({}, adInteger, 4);
  if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB")) ||
      upper.contains(QLatin1String("TEXT")))
    return schemaColumn({}, adLongVarChar, 2147483647);
  if (upper.isEmpty() || upper.contains(QLatin1String("BLOB"))) return schemaColumn({}, adVariant);
  if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA")) ||
      upper.contains(QLatin1String("DOUB")))
    return schemaColumn({}, adDouble, 8);
  return schemaColumn({}, adNumeric, 19);
}

// The savepoint around one located update: kept only once released, rolled back and released on
// every other way out, whatever is thrown. It refers to the provider's handle, which a lost
// connection closes on the way out.
class OneRowSavepoint {
public:
  explicit OneRowSavepoint(sqlite3 *const &db) : db_(db) {}
  OneRowSavepoint(const OneRowSavepoint &) = delete;
  OneRowSavepoint &operator=(const OneRowSavepoint &) = delete;
  ~OneRowSavepoint() {
    if (!kept_ && db_)
      sqlite3_exec(db_, "ROLLBACK TO ado_expecting; RELEASE ado_expecting", nullptr, nullptr, nullptr);
  }
  void released() { kept_ = true; }

private:
  sqlite3 *const &db_;
  bool kept_ = false;
};

class EmbeddedProvider final : public Provider {
public:
  ~EmbeddedProvider() override { close(); }

  void open(const ConnectionString &cs, const QString &, const QString &, int) override {
    openFile(cs.database());
    database_ = cs.database();
  }

  void close() override {
    statements_.clear();  // finalized before the handle closes
    internal_.clear();
    keys_.clear();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    lastCheck_.invalidate();
  }

  bool isOpen() const override { return db_ != nullptr; }

  ExecResult execute(const QString &sql, const QVariantList &params, int timeoutSeconds) override {
    startCall(timeoutSeconds);
    const auto endCall = qScopeGuard([this] { endOfCall(); });
    rejectNul(sql);
    return run(adapt(sql), params);
  }

  void executeEach(const QString &sql, int timeoutSeconds, const RowVisitor &visit) override {
    {
      startCall(timeoutSeconds);
      const auto endCall = qScopeGuard([this] { deadline_ = QDeadlineTimer::Forever; });
      rejectNul(sql);
      const QByteArray text = adapt(sql).toUtf8();
      sqlite3_stmt *raw = nullptr;
      const char *tail = nullptr;
      const int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &raw, &tail);
      const Statement stmt(raw);
      if (rc != SQLITE_OK) fail();
      const bool oneReading = raw && sqlite3_stmt_readonly(raw) && sqlite3_column_count(raw) > 0 &&
                              QByteArray(tail).trimmed().isEmpty();
      if (oneReading) {
        ResultReader reader(raw, false);  // each row is let go once visited
        int step;
        while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
          visit(reader.columns(), reader.currentRow());
          // The time-out bounds the engine, not a slow reader of the rows.
          if (timeoutSeconds > 0) deadline_ = QDeadlineTimer(qint64(timeoutSeconds) * 1000);
        }
        if (step != SQLITE_DONE) fail();
        return;
      }
    }
    // Several statements, or one that writes: the ordinary way, with its checks.
    Provider::executeEach(sql, timeoutSeconds, visit);
  }

  long executeExpecting(const QString &sql, const QVariantList &params, long expected,
                        int timeoutSeconds) override {
    startCall(timeoutSeconds);
    const auto endCall = qScopeGuard([this] { endOfCall(); });
    rejectNul(sql);
    // Outside a transaction the savepoint's release is the commit.
    if (sqlite3_get_autocommit(db_)) checkFile();
    runInternal("SAVEPOINT ado_expecting");
    OneRowSavepoint savepoint(db_);
    // Ends the time-out before the savepoint is rolled back.
    const auto endBeforeRollback = qScopeGuard([this] { endOfCall(); });
    const long changed = std::max(0L, run(adapt(sql), params).recordsAffected);
    if (changed == expected) {
      runInternal("RELEASE ado_expecting");
      savepoint.released();
    }
    return changed;
  }

  void beginTransaction(int timeoutSeconds) override {
    startCall(timeoutSeconds);
    const auto endCall = qScopeGuard([this] { endOfCall(); });
    checkFile();
    runInternal("BEGIN IMMEDIATE");
  }
  void commitTransaction(int timeoutSeconds) override {
    startCall(timeoutSeconds);
    const auto endCall = qScopeGuard([this] { endOfCall(); });
    checkFile();
    runInternal("COMMIT");
  }
  void rollbackTransaction() override {
    checkFile();
    runInternal("ROLLBACK");
  }

  ResultSet openSchema(int schema, const QVariantList &restrictions) override {
    checkFileBeforeRead();
    const QString table = restriction(restrictions, 2);
    const QString fourth = restriction(restrictions, 3);  // table type or column name
    ResultSet out;
    out.columns = {schemaColumn("TABLE_CATALOG", adVarWChar, 128),
                   schemaColumn("TABLE_SCHEMA", adVarWChar, 128),
                   schemaColumn("TABLE_NAME", adVarWChar, 128)};
    if (schema == adSchemaTables) {
      out.columns.append(schemaColumn("TABLE_TYPE", adVarWChar, 32));
    } else if (schema == adSchemaColumns) {
      out.columns +=
          {schemaColumn("COLUMN_NAME", adVarWChar, 128), schemaColumn("ORDINAL_POSITION", adInteger, 4),
           schemaColumn("IS_NULLABLE", adBoolean, 2), schemaColumn("DATA_TYPE", adSmallInt, 2),
           schemaColumn("CHARACTER_MAXIMUM_LENGTH", adInteger, 4)};
    } else {
      raise(ErrorItem{3251,
                      QStringLiteral("Object or provider is not capable of performing requested operation."),
                      EmbeddedErrorSource(), QStringLiteral("HYC00"), 0});
    }
    const ResultSet objects = query(
        "SELECT name, upper(type) FROM sqlite_schema WHERE type IN ('table', 'view') "
        "AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name COLLATE NOCASE",
        {});
    for (const auto &object : objects.rows) {
      const QString name = object[0].toString();
      if (!passes(name, table)) continue;
      const QList<QVariant> prefix = {database_, QStringLiteral("dbo"), name};
      if (schema == adSchemaTables) {
        if (passes(object[1].toString(), fourth)) out.rows.append(prefix + QList<QVariant>{object[1]});
        continue;
      }
      const ResultSet columns =
          query("SELECT name, type, \"notnull\", cid + 1 FROM pragma_table_info(?1) ORDER BY cid", {name});
      for (const auto &col : columns.rows) {
        if (!passes(col[0].toString(), fourth)) continue;
        const Column type = declaredColumn(col[1].toString());
        const QVariant length =
            IsTextType(type.type) ? QVariant(qlonglong(type.definedSize)) : runtime::Null();
        out.rows.append(
            prefix + QList<QVariant>{col[0], col[3], col[2].toLongLong() == 0, qlonglong(type.type), length});
      }
    }
    return out;
  }

  // Asked for every recordset that writes: read once per table, until the schema changes.
  QStringList primaryKey(const QString &table) override {
    checkFileBeforeRead();
    const QString name = table.toLower();
    if (const auto known = keys_.constFind(name); known != keys_.constEnd()) return *known;
    QStringList key;
    for (const auto &row :
         query("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk", {table}).rows)
      key.append(row[0].toString());
    keys_.insert(name, key);
    return key;
  }

  QString defaultDatabase() const override { return database_; }

  void setDefaultDatabase(const QString &name) override {
    // The file open under that name stays open, as long as it is still there whole: opening it
    // again would only read its schema again.
    const auto sameFile = [&] {
      return QFile::encodeName(EmbeddedDatabaseFile(name)) == file_.path() &&
             file_.check() == DatabaseFile::State::Intact;
    };
    if (db_ && !sameFile()) openFile(name);
    database_ = name;
  }

private:
  sqlite3 *db_ = nullptr;
  QString database_;
  DatabaseFile file_;  // the file opened, watched for moves and cuts
  DeclaredDateColumns dates_{nullptr};
  StatementCache statements_;
  std::unordered_map<const char *, Statement> internal_;  // by the address of their literal text
  QHash<QString, QStringList> keys_;                      // primary keys by lower-case table name
  QElapsedTimer lastCheck_;                               // since the file was last found in its place
  QDeadlineTimer deadline_{QDeadlineTimer::Forever};      // of the running call: its command time-out
  int lockLimitSeconds_ = 0;                              // the most a call waits for a lock; 0: no limit
  QElapsedTimer lockWait_;                                // since the running call began to wait
  int lockWaitTold_ = 0;                                  // whole seconds of the wait told so far
  bool lockTimedOut_ = false;                             // the wait ended at the limit

  // Called by SQLite every few thousand steps of a statement: a statement that runs past the
  // command time-out stops, as it would on the server.
  static int pastDeadline(void *self) {
    return static_cast<EmbeddedProvider *>(self)->deadline_.hasExpired();
  }

  void openFile(const QString &database) {
    if (database.trimmed().isEmpty())
      raise(CannotOpenError(database, QStringLiteral("no database name given")));
    const QString path = EmbeddedDatabaseFile(database);
    // SQLite takes an empty file for an empty database and writes a new one over it: a company
    // file is checked before SQLite sees it, and is never written unless it is a database.
    if (const QString wrong = NotADatabase(path); !wrong.isEmpty())
      raise(CannotOpenError(database, path + QStringLiteral(": ") + wrong));
    sqlite3 *db = nullptr;
    int rc = openHandle(QFile::encodeName(path), SQLITE_OPEN_READWRITE,
                        "PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON", &db);
    if (rc != SQLITE_OK && inReadOnlyPlace(path)) {
      // WAL keeps its -shm beside the file, which a read-only file or folder cannot have: the
      // lists are read from the file as it is, and every write fails as read-only.
      sqlite3_close_v2(db);
      db = nullptr;
      rc = openHandle(QUrl::fromLocalFile(path).toEncoded() + "?immutable=1",
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, "PRAGMA foreign_keys=ON", &db);
    }
    if (rc == SQLITE_OK) rc = RegisterTsqlFunctions(db);
    if (rc == SQLITE_OK) sqlite3_progress_handler(db, 10000, &EmbeddedProvider::pastDeadline, this);
    if (rc == SQLITE_OK) sqlite3_busy_handler(db, &EmbeddedProvider::onBusy, this);
    DatabaseFile file;
    if (rc == SQLITE_OK && !file.take(QFile::encodeName(path))) rc = SQLITE_CANTOPEN;
    if (rc != SQLITE_OK) {
      const QString reason =
          db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
      sqlite3_close_v2(db);
      raise(CannotOpenError(database, path + QStringLiteral(": ") + reason));
    }
    close();
    db_ = db;
    dates_ = DeclaredDateColumns(db);
    file_ = file;
    lockLimitSeconds_ = kOpenBusyMilliseconds / 1000;
    lastCheck_.start();
  }

  static int openHandle(const QByteArray &name, int flags, const char *firstStatements, sqlite3 **db) {
    // A connection is used by one thread at a time: SQLite need not lock it on every call.
    int rc = sqlite3_open_v2(name.constData(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return rc;
    sqlite3_extended_result_codes(*db, 1);
    // An unknown "name" must be an unknown column, never a text constant.
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_busy_timeout(*db, kOpenBusyMilliseconds);
    // The first statement reads the file: one that is no database fails here.
    return sqlite3_exec(*db, firstStatements, nullptr, nullptr, nullptr);
  }

  static bool inReadOnlyPlace(const QString &path) {
    const QFileInfo file(path);
    return file.exists() && (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable());
  }

  // The path must still name the open file, whole (database_file.h). It is checked at every point
  // where something would be kept: a writing statement outside a transaction, every statement
  // without rows (BEGIN, COMMIT, SAVEPOINT and the like), the transaction calls. Statements inside a
  // transaction are not checked one by one: what they write is kept only by the COMMIT, which is.
  // A statement that only reads checks again only when the last check is older than
  // kLostFileRecheckMilliseconds: a burst of reads pays one stat, and the next statement the
  // operator runs still finds the file gone.
  void checkFile() {
    const DatabaseFile::State state = db_ ? file_.check() : DatabaseFile::State::Gone;
    if (state == DatabaseFile::State::Intact) {
      lastCheck_.start();
      return;
    }
    // Closing the last connection copies the log into the file: never into one cut short (the log
    // stays beside it, with what was committed).
    if (state == DatabaseFile::State::CutShort)
      sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    raise(LostConnectionError());
  }

  void checkFileBeforeRead() {
    if (db_ && lastCheck_.isValid() && !lastCheck_.hasExpired(kLostFileRecheckMilliseconds)) return;
    checkFile();
  }

  // Statements that would keep something: writes on their own, and transaction statements
  // (read-only for SQLite, without rows).
  bool needsFreshCheck(sqlite3_stmt *stmt) const {
    if (sqlite3_stmt_readonly(stmt)) return sqlite3_column_count(stmt) == 0;
    return sqlite3_get_autocommit(db_) != 0;
  }

  void startCall(int timeoutSeconds) {
    checkFileBeforeRead();
    deadline_ = timeoutSeconds > 0 ? QDeadlineTimer(qint64(timeoutSeconds) * 1000) : QDeadlineTimer::Forever;
    lockLimitSeconds_ = std::max(0, timeoutSeconds);
  }

  void endOfCall() {
    deadline_ = QDeadlineTimer::Forever;
    if (lockWaitTold_ > 0) ReportLockWait(LockWait{int(lockWait_.elapsed() / 1000), lockLimitSeconds_, true});
    lockWaitTold_ = 0;
    lockWait_.invalidate();
    lockTimedOut_ = false;
  }

  // SQLite's busy handler: another connection holds the lock this statement needs. It waits in
  // short sleeps up to the call's command time-out, telling the wait once a second.
  static int onBusy(void *self, int attempts) {
    return static_cast<EmbeddedProvider *>(self)->waitForLock(attempts);
  }

  int waitForLock(int attempts) {
    static constexpr int kSleeps[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50};
    if (attempts == 0 || !lockWait_.isValid()) {
      lockWait_.start();
      lockTimedOut_ = false;
    }
    const qint64 waited = lockWait_.elapsed();
    if (lockLimitSeconds_ > 0 && waited >= qint64(lockLimitSeconds_) * 1000) {
      lockTimedOut_ = true;
      return 0;
    }
    if (const int seconds = int(waited / 1000); seconds > lockWaitTold_) {
      lockWaitTold_ = seconds;
      if (!ReportLockWait(LockWait{seconds, lockLimitSeconds_, false})) {
        lockTimedOut_ = true;
        return 0;
      }
    }
    sqlite3_sleep(attempts < int(std::size(kSleeps)) ? kSleeps[attempts] : 100);
    return 1;
  }

  [[noreturn]] void raise(const ErrorItem &item) {
    if (item.nativeError == 11) close();
    throw ProviderError(item.number, {item});
  }

  [[noreturn]] void fail() {
    const int code = sqlite3_extended_errcode(db_);
    if ((code & 0xff) == SQLITE_BUSY && lockTimedOut_ && lockWait_.isValid())
      raise(LockTimeoutError(int((lockWait_.elapsed() + 500) / 1000)));
    raise(ErrorOfSqlite(code, QString::fromUtf8(sqlite3_errmsg(db_))));
  }

  QString adapt(const QString &sql) {
    try {
      return AdaptTsql(sql, &dates_);
    } catch (const NotADate &) {
      raise(ErrorOfSqlite(
          SQLITE_ERROR,
          QStringLiteral("Conversion failed when converting date and/or time from character string.")));
    }
  }

  // SQLite stops reading at a NUL and would be handed the same text again and again.
  void rejectNul(const QString &sql) {
    if (sql.contains(QChar(0))) raise(NulCharacterError());
  }

  // The provider's own one-statement texts, prepared once each: the savepoint of every located
  // update would otherwise be parsed twice per row.
  void runInternal(const char *sql) {
    Statement &stmt = internal_[sql];
    if (!stmt) {
      sqlite3_stmt *raw = nullptr;
      const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
      stmt.reset(raw);
      if (rc != SQLITE_OK || !raw) fail();
    }
    const int rc = sqlite3_step(stmt.get());
    sqlite3_reset(stmt.get());  // keeps the error for fail()
    if (rc != SQLITE_DONE) fail();
  }

  ResultSet query(const char *sql, const QVariantList &params) {
    return run(QString::fromUtf8(sql), params).resultSets.value(0);
  }

  // Runs every statement of the text in order; parameters are taken in order by the statements' markers.
  // Statements with a shape run on the cached statement of that shape, their literals bound; the
  // rest, and a text whose shape SQLite does not take, run as written.
  ExecResult run(const QString &sql, const QVariantList &params) {
    ExecResult result;
    qsizetype used = 0;
    const auto statements = ShapeStatements(sql);
    if (!statements) {
      runAsWritten(sql, params, used, result);
      return result;
    }
    for (qsizetype i = 0; i < statements->size(); ++i) {
      const ShapedStatement &st = (*statements)[i];
      if (!st.hasSignificantText) continue;
      if (st.shape.isEmpty()) {
        runAsWritten(st.text, params, used, result);
        continue;
      }
      Statement stmt;
      if (statements_.take(db_, st.shape, stmt) != SQLITE_OK) {
        // SQLite's message names the text as written: the rest runs that way.
        QString rest;
        for (qsizetype j = i; j < statements->size(); ++j) rest += (*statements)[j].text;
        runAsWritten(rest, params, used, result);
        return result;
      }
      if (used + st.userMarkers > params.size()) raise(MissingParameterError());
      for (int m = 1; m <= st.userMarkers; ++m)
        if (BindValue(stmt.get(), m, params[used + m - 1]) != SQLITE_OK) fail();
      used += st.userMarkers;
      for (qsizetype l = 0; l < st.literals.size(); ++l) {
        const Literal &literal = st.literals[l];
        const int index = st.userMarkers + int(l) + 1;
        const int rc = literal.isText ? sqlite3_bind_text(stmt.get(), index, literal.text.constData(),
                                                          int(literal.text.size()), SQLITE_TRANSIENT)
                                      : sqlite3_bind_int64(stmt.get(), index, literal.integer);
        if (rc != SQLITE_OK) fail();
      }
      try {
        step(stmt.get(), result, st.changesRows);
      } catch (const ProviderError &) {
        // A statement that failed is as good as new once reset; not so after a lost connection.
        if (db_) statements_.put(st.shape, std::move(stmt));
        throw;
      }
      statements_.put(st.shape, std::move(stmt));
    }
    return result;
  }

  void runAsWritten(const QString &sql, const QVariantList &params, qsizetype &used, ExecResult &result) {
    const QByteArray text = sql.toUtf8();
    const char *tail = text.constData();
    const char *const end = tail + text.size();
    while (tail < end) {
      sqlite3_stmt *raw = nullptr;
      const char *const from = tail;
      const int rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &raw, &tail);
      const Statement stmt(raw);
      if (rc != SQLITE_OK) fail();
      if (!raw) {  // blanks or a comment
        if (tail <= from) raise(NulCharacterError());
        continue;
      }
      const int markers = sqlite3_bind_parameter_count(raw);
      if (used + markers > params.size()) raise(MissingParameterError());
      for (int i = 1; i <= markers; ++i)
        if (BindValue(raw, i, params[used + i - 1]) != SQLITE_OK) fail();
      used += markers;
      step(raw, result, changesRows(raw));
    }
  }

  void step(sqlite3_stmt *stmt, ExecResult &result, bool countsRows) {
    if (needsFreshCheck(stmt)) checkFile();
    const int totalBefore = sqlite3_total_changes(db_);
    std::optional<ResultReader> reader;
    if (sqlite3_column_count(stmt) > 0) reader.emplace(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
      if (reader) reader->readRow();
    if (rc != SQLITE_DONE) fail();
    if (reader) {
      result.resultSets.append(reader->finish());
    } else if (!sqlite3_stmt_readonly(stmt) && !countsRows) {
      // CREATE, ALTER, DROP: declared types may have changed, and cached plans go with them.
      dates_.clear();
      statements_.clear();
      keys_.clear();
    } else if (!sqlite3_stmt_readonly(stmt)) {
      // Rows changed through a view's INSTEAD OF trigger are not direct changes; they show
      // only in the connection's running total.
      const int direct = sqlite3_changes(db_);
      const long changed = direct > 0 ? direct : sqlite3_total_changes(db_) - totalBefore;
      result.recordsAffected = std::max(0L, result.recordsAffected) + changed;
    }
  }
};

}  // namespace

std::unique_ptr<Provider> MakeEmbeddedProvider() {
  return std::make_unique<EmbeddedProvider>();
}

QString EmbeddedDatabaseFile(const QString &database) {
  QString name = database.trimmed();
  if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".db");
  return QDir::isAbsolutePath(name) ? name : runtime::FileToRead(name);
}

}  // namespace ado
