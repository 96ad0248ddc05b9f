/*
 * Implements the ODBC-backed Provider: open builds a connect string from the connection settings,
 * connects through environment and connection handles, reads the driver's search-pattern escape
 * and then runs per-dialect setup. Each execute allocates a fresh statement and binds parameters
 * into ParamSlot buffers that live until the call returns. It walks every result the statement
 * yields, collecting row sets through fetchAll and summing row counts. fetchAll describes the
 * columns and readValue reads each cell, choosing its C type from the column's ADO type.
 * Transactions are tracked with inTransaction_ and driven through autocommit, and openSchema and
 * primaryKey wrap catalog calls around the same fetch path.
 */
#include "odbc_provider.h"

#include <QDateTime>
#include <QFileInfo>
#include <vector>

#include "currency.h"
#include "odbc_connect_string.h"
#include "odbc_diagnostics.h"
#include "odbc_handle.h"
#include "odbc_types.h"
#include "runtime_error.h"
#include "variant_util.h"

namespace ado {

namespace {

using odbc::Dialect;
using odbc::FailureKind;
using odbc::FromWide;
using odbc::Handle;
using odbc::Wide;

// Seconds used for both the login and connection time-outs when open is given zero or a negative
// value.
constexpr SQLULEN kDefaultLoginTimeout = 15;
// Characters read per SQLGetData call for text; the buffer holds one more for the terminator the
// driver appends.
constexpr SQLLEN kTextChunkChars = 4096;
// Bytes read per SQLGetData call for binary data, which gets no terminator, so the whole buffer
// carries data.
constexpr SQLLEN kBinaryChunkBytes = 8192;

// Buffers of one bound parameter; they must outlive the statement's execution.
struct ParamSlot {
  QString text;
  QByteArray bytes;
  SQLINTEGER int32 = 0;
  SQLBIGINT int64 = 0;
  double real = 0;
  unsigned char bit = 0;
  SQL_TIMESTAMP_STRUCT stamp{};
  // Byte length of the bound text or bytes, or SQL_NULL_DATA; the driver reads it at execution, so
  // it lives in the slot and not on the stack.
  SQLLEN indicator = 0;
};

// True when every UTF-16 unit fits in one Latin-1 byte: "ñ" (0xF1) passes and "€" (0x20AC) fails,
// as does any surrogate pair; empty text passes.
bool IsLatin1(const QString &text) {
  for (QChar c : text)
    if (c.unicode() > 0xFF) return false;
  return true;
}

// The ODBC fraction field counts nanoseconds, so 250 ms becomes 250000000.
SQL_TIMESTAMP_STRUCT StampOf(const QDate &date, const QTime &time) {
  SQL_TIMESTAMP_STRUCT stamp{};
  stamp.year = SQLSMALLINT(date.year());
  stamp.month = SQLUSMALLINT(date.month());
  stamp.day = SQLUSMALLINT(date.day());
  stamp.hour = SQLUSMALLINT(time.hour());
  stamp.minute = SQLUSMALLINT(time.minute());
  stamp.second = SQLUSMALLINT(time.second());
  stamp.fraction = SQLUINTEGER(time.msec()) * 1000000u;
  return stamp;
}

// Reverses StampOf; nanoseconds below a millisecond are dropped, so 123456789 becomes 123 ms.
QVariant StampValue(const SQL_TIMESTAMP_STRUCT &s) {
  return QDateTime(QDate(s.year, s.month, s.day),
                   QTime(s.hour, s.minute, s.second, int(s.fraction / 1000000u)));
}

// The text of a restriction entry; empty when there is none.
QString Restriction(const QVariantList &restrictions, int index) {
  // Missing, invalid and null entries all read as empty, which openSchema treats as no
  // restriction.
  if (index >= restrictions.size()) return {};
  const QVariant &v = restrictions.at(index);
  if (!v.isValid() || runtime::IsNull(v)) return {};
  return v.toString();
}

// An empty restriction matches every row; otherwise the whole text must be equal, ignoring case,
// so pattern matches the driver returns that are not exact names are rejected.
bool Matches(const QString &restriction, const QVariant &value) {
  return restriction.isEmpty() || restriction.compare(runtime::TextOf(value), Qt::CaseInsensitive) == 0;
}

// Describes one column of the fixed result sets that openSchema builds.
Column SchemaColumn(const char *name, int type, long size) {
  Column c;
  c.name = QLatin1String(name);
  c.type = type;
  c.definedSize = size;
  return c;
}

// One connection per object; connected_ is set only after a successful connect and setup, and
// every operation except the database name accessors calls requireOpen first.
class OdbcProvider final : public Provider {
public:
  // Releases the handles in the same order as an explicit close.
  ~OdbcProvider() override { close(); }

  void open(const ConnectionString &cs, const QString &user, const QString &password,
            int loginTimeoutSeconds) override;
  void close() override;
  bool isOpen() const override { return connected_; }
  ExecResult execute(const QString &sql, const QVariantList &params, int timeoutSeconds) override;
  long executeExpecting(const QString &sql, const QVariantList &params, long expected,
                        int timeoutSeconds) override;
  // The server waits for its locks as its own settings say.
  void beginTransaction(int) override;
  void commitTransaction(int) override;
  void rollbackTransaction() override;
  ResultSet openSchema(int schema, const QVariantList &restrictions) override;
  QStringList primaryKey(const QString &table) override;
  QString defaultDatabase() const override;
  void setDefaultDatabase(const QString &name) override;

private:
  // Throws a single-item error built from the given number, text and optional SQLSTATE.
  [[noreturn]] void fail(long number, const QString &description, const QString &state = {}) const;
  // Throws an error built from the driver's diagnostics on the given handle.
  [[noreturn]] void failOn(SQLSMALLINT type, SQLHANDLE handle, FailureKind kind) const;
  bool connectionDead() const;
  void requireOpen() const;
  bool driverInstalled(SQLHENV env, const QString &driver) const;
  Handle newStatement();
  ExecResult run(const QString &sql, const QVariantList &params, int timeoutSeconds);
  void bindParameter(SQLHSTMT stmt, SQLUSMALLINT number, const QVariant &value, ParamSlot &slot);
  ResultSet fetchAll(SQLHSTMT stmt, SQLSMALLINT columns);
  QVariant readValue(SQLHSTMT stmt, SQLUSMALLINT column, int adoType);
  QVariant readText(SQLHSTMT stmt, SQLUSMALLINT column);
  QVariant readBinary(SQLHSTMT stmt, SQLUSMALLINT column);
  void setAutocommit(bool on);
  void endTransaction(bool commit);
  QString pattern(const QString &name) const;
  template <typename Call>
  ResultSet catalog(Call call);

  odbc::OdbcTarget target_;
  Handle env_;  // declared before dbc_: the connection goes first
  Handle dbc_;
  bool connected_ = false;
  // Set by beginTransaction and cleared by commit, rollback, open and close; executeExpecting
  // picks its undo strategy from it.
  bool inTransaction_ = false;
  // The driver's escape for search patterns, read at open; empty makes pattern return names
  // unchanged.
  QString searchEscape_;
  // Database name given while closed; open applies it after connecting and clears it.
  QString pendingDatabase_;
};

void OdbcProvider::fail(long number, const QString &description, const QString &state) const {
  ErrorItem item;
  item.number = number;
  item.description = description;
  item.source = target_.source;
  item.sqlState = state;
  throw ProviderError(number, {item});
}

// A statement failure on a connection the driver reports dead is marked and raised as a connection
// failure instead.
void OdbcProvider::failOn(SQLSMALLINT type, SQLHANDLE handle, FailureKind kind) const {
  QList<ErrorItem> items = odbc::DiagnosticItems(type, handle, kind, target_.source);
  if (kind == FailureKind::Statement && connectionDead()) {
    odbc::MarkConnectionFailure(items);
    kind = FailureKind::Connect;
  }
  throw odbc::MakeError(items, kind, target_.source);
}

// A driver that cannot report SQL_ATTR_CONNECTION_DEAD fails the call, which counts as alive; a
// closed provider is never reported dead.
bool OdbcProvider::connectionDead() const {
  if (!connected_) return false;
  SQLUINTEGER dead = SQL_CD_FALSE;
  const SQLRETURN rc =
      SQLGetConnectAttrW(dbc_.get(), SQL_ATTR_CONNECTION_DEAD, &dead, SQL_IS_UINTEGER, nullptr);
  return SQL_SUCCEEDED(rc) && dead == SQL_CD_TRUE;
}

void OdbcProvider::requireOpen() const {
  if (!connected_)
    fail(runtime::err::ObjectClosed, QStringLiteral("No se permite la operación si el objeto está cerrado."));
}

// The driver manager lists the drivers registered in odbcinst.ini; a path names a library.
bool OdbcProvider::driverInstalled(SQLHENV env, const QString &driver) const {
  // Any slash makes the name a library path, checked only for existence on disk.
  if (driver.contains(QLatin1Char('/'))) return QFileInfo::exists(driver);
  SQLWCHAR name[256];
  SQLWCHAR attributes[2048];
  SQLSMALLINT nameLength = 0;
  SQLSMALLINT attributesLength = 0;
  // The first call starts the driver list and later calls step through it; the SQL_NO_DATA at the
  // end is not a success, so an unlisted driver returns false.
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  for (;;) {
    const SQLRETURN rc =
        SQLDriversW(env, direction, name, 256, &nameLength, attributes, 2048, &attributesLength);
    if (!SQL_SUCCEEDED(rc)) return false;
    // nameLength counts characters and is clamped to 255 because a longer name comes back
    // truncated in the 256-unit buffer.
    if (FromWide(name, qMin<SQLSMALLINT>(nameLength, 255)).compare(driver, Qt::CaseInsensitive) == 0)
      return true;
    direction = SQL_FETCH_NEXT;
  }
}

void OdbcProvider::open(const ConnectionString &cs, const QString &user, const QString &password,
                        int loginTimeoutSeconds) {
  // Closing first frees any earlier connection; pendingDatabase_ is not touched by close and
  // survives into this open.
  close();
  target_ = odbc::BuildOdbcTarget(cs, user, password, CurrentOdbcSettings());

  // The handles stay local until the connect succeeds, so any throw before the move leaves the
  // members empty and connected_ false.
  Handle env;
  if (!SQL_SUCCEEDED(env.allocate(SQL_HANDLE_ENV, SQL_NULL_HANDLE)))
    fail(runtime::err::Unspecified,
         QStringLiteral("No se pudo iniciar el administrador de controladores ODBC."));
  // ODBC 3 behaviour must be requested on the environment before a connection handle is allocated
  // from it.
  if (!SQL_SUCCEEDED(
          SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
    failOn(SQL_HANDLE_ENV, env.get(), FailureKind::Connect);
  Handle dbc;
  if (!SQL_SUCCEEDED(dbc.allocate(SQL_HANDLE_DBC, env.get())))
    failOn(SQL_HANDLE_ENV, env.get(), FailureKind::Connect);

  // Without a login time-out FreeTDS waits forever on a server that accepts and never answers.
  const SQLULEN timeout = loginTimeoutSeconds > 0 ? SQLULEN(loginTimeoutSeconds) : kDefaultLoginTimeout;
  // Both attributes get the same value and their return codes are ignored; a timeout of 0 passed
  // to open becomes 15 seconds.
  SQLSetConnectAttrW(dbc.get(), SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout),
                     SQL_IS_UINTEGER);
  SQLSetConnectAttrW(dbc.get(), SQL_ATTR_CONNECTION_TIMEOUT, reinterpret_cast<SQLPOINTER>(timeout),
                     SQL_IS_UINTEGER);

  SQLSMALLINT outLength = 0;
  // NOPROMPT forbids any dialog; no output connect string is requested.
  const SQLRETURN rc = SQLDriverConnectW(dbc.get(), nullptr, Wide(target_.connectString), SQL_NTS, nullptr, 0,
                                         &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    QList<ErrorItem> items =
        odbc::DiagnosticItems(SQL_HANDLE_DBC, dbc.get(), FailureKind::Connect, target_.source);
    // A driver absent from the list, or IM002/IM003 from the driver manager, puts first an item
    // naming the INI key that chose the driver.
    bool missing = !driverInstalled(env.get(), target_.driver);
    for (const ErrorItem &item : items)
      if (item.sqlState == QLatin1String("IM002") || item.sqlState == QLatin1String("IM003")) missing = true;
    if (missing) {
      ErrorItem item;
      item.number = runtime::err::Unspecified;
      item.description = QStringLiteral(
                             "El controlador ODBC \"%1\" no está instalado. Revise la clave %2 de la "
                             "sección [Conexion] de CN000pr.INI.")
                             .arg(target_.driver, target_.driverKey);
      item.source = target_.source;
      item.sqlState = QStringLiteral("IM002");
      items.prepend(item);
    }
    throw odbc::MakeError(items, FailureKind::Connect, target_.source);
  }
  // Members take the handles only now, so the connection handle is stored with the environment it
  // came from.
  env_ = std::move(env);
  dbc_ = std::move(dbc);
  connected_ = true;
  inTransaction_ = false;

  SQLWCHAR escape[8] = {};
  SQLSMALLINT escapeLength = 0;
  // escapeLength is in bytes, so it is divided by the unit size and clamped to 7 units inside the
  // 8-unit buffer.
  if (SQL_SUCCEEDED(SQLGetInfoW(dbc_.get(), SQL_SEARCH_PATTERN_ESCAPE, escape, sizeof escape, &escapeLength)))
    searchEscape_ = FromWide(escape, qMin<qsizetype>(escapeLength / qsizetype(sizeof(SQLWCHAR)), 7));

  // Setup goes through run because connected_ is already true; if any step throws, the connection
  // is closed so the object is never left half open.
  try {
    // The statements write dates as "dd/mm/yyyy" whatever the login's language.
    if (target_.dialect == Dialect::SqlServer) run(QStringLiteral("SET DATEFORMAT dmy"), {}, 0);
    // std::exchange empties pendingDatabase_ before the call, and since connected_ is now true,
    // setDefaultDatabase sets the attribute directly.
    if (!pendingDatabase_.isEmpty()) setDefaultDatabase(std::exchange(pendingDatabase_, QString()));
  } catch (...) {
    close();
    throw;
  }
}

// The connection handle goes before the environment it was allocated from; no commit or rollback
// is issued for an open transaction.
void OdbcProvider::close() {
  dbc_.reset();
  env_.reset();
  connected_ = false;
  inTransaction_ = false;
}

// Allocation failures are diagnosed on the connection handle, as the statement handle does not
// exist yet.
Handle OdbcProvider::newStatement() {
  Handle stmt;
  if (!SQL_SUCCEEDED(stmt.allocate(SQL_HANDLE_STMT, dbc_.get())))
    failOn(SQL_HANDLE_DBC, dbc_.get(), FailureKind::Statement);
  return stmt;
}

// Chooses the C and SQL types from the variant's type, fills the slot and binds it; any type not
// handled below is bound as text.
void OdbcProvider::bindParameter(SQLHSTMT stmt, SQLUSMALLINT number, const QVariant &value, ParamSlot &slot) {
  SQLSMALLINT cType = SQL_C_WCHAR;
  SQLSMALLINT sqlType = SQL_VARCHAR;
  SQLULEN size = 1;
  SQLSMALLINT digits = 0;
  SQLPOINTER data = nullptr;
  SQLLEN bufferLength = 0;

  // Text goes as UTF-16; declared varchar when Latin-1 covers it, so SQL Server compares it
  // with varchar columns without converting them.
  auto bindText = [&](const QString &text) {
    slot.text = text;
    const bool narrow = IsLatin1(text);
    // Column limits are 8000 for Latin-1 and 4000 otherwise, beyond which the long types are
    // declared: 5000 Latin-1 characters give SQL_VARCHAR, 5000 with a Greek letter give
    // SQL_WLONGVARCHAR.
    const qsizetype limit = narrow ? 8000 : 4000;
    sqlType = narrow ? (text.size() > limit ? SQL_LONGVARCHAR : SQL_VARCHAR)
                     : (text.size() > limit ? SQL_WLONGVARCHAR : SQL_WVARCHAR);
    cType = SQL_C_WCHAR;
    // The declared size is at least 1 even for empty text, whose indicator then reports 0 bytes.
    size = SQLULEN(qMax<qsizetype>(text.size(), 1));
    // Points into slot.text, so the slot must not move or be freed until execution ends; the
    // buffer length counts the terminator and the indicator does not.
    data = Wide(slot.text);
    bufferLength = SQLLEN(slot.text.size() + 1) * SQLLEN(sizeof(SQLWCHAR));
    slot.indicator = SQLLEN(slot.text.size()) * SQLLEN(sizeof(SQLWCHAR));
  };

  const int typeId = value.typeId();
  // Nulls are declared varchar and point at slot.bit only so the data pointer is not null; the
  // indicator marks the value as null.
  if (!value.isValid() || runtime::IsNull(value)) {
    cType = SQL_C_CHAR;
    sqlType = SQL_VARCHAR;
    data = &slot.bit;
    slot.indicator = SQL_NULL_DATA;
  } else if (typeId == QMetaType::Bool) {
    slot.bit = value.toBool() ? 1 : 0;
    cType = SQL_C_BIT;
    sqlType = SQL_BIT;
    data = &slot.bit;
  } else if (typeId == QMetaType::Int || typeId == QMetaType::UInt || typeId == QMetaType::Short ||
             typeId == QMetaType::UShort || typeId == QMetaType::Long || typeId == QMetaType::ULong ||
             typeId == QMetaType::LongLong || typeId == QMetaType::ULongLong || typeId == QMetaType::Char ||
             typeId == QMetaType::SChar || typeId == QMetaType::UChar) {
    const qlonglong n = value.toLongLong();
    // Values in the 32-bit range bind as INTEGER, others as BIGINT: 3000000000 goes as BIGINT.
    if (n >= -2147483648LL && n <= 2147483647LL) {
      slot.int32 = SQLINTEGER(n);
      cType = SQL_C_SLONG;
      sqlType = SQL_INTEGER;
      size = 10;
      data = &slot.int32;
    } else {
      slot.int64 = n;
      cType = SQL_C_SBIGINT;
      sqlType = SQL_BIGINT;
      size = 19;
      data = &slot.int64;
    }
  } else if (typeId == QMetaType::Double || typeId == QMetaType::Float) {
    slot.real = value.toDouble();
    cType = SQL_C_DOUBLE;
    sqlType = SQL_DOUBLE;
    size = 15;
    data = &slot.real;
  } else if (value.metaType() == QMetaType::fromType<runtime::Currency>()) {
    // Bound as the text of the value with 4 decimals and declared DECIMAL(19,4), so no binary
    // rounding occurs.
    bindText(value.value<runtime::Currency>().toText(4));  // exact, as decimal text
    sqlType = SQL_DECIMAL;
    size = 19;
    digits = 4;
  } else if (typeId == QMetaType::QDate || typeId == QMetaType::QDateTime) {
    // A date alone becomes midnight; size 23 with 3 digits matches "yyyy-mm-dd hh:mm:ss.fff".
    const QDateTime when =
        typeId == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0)) : value.toDateTime();
    slot.stamp = StampOf(when.date(), when.time());
    cType = SQL_C_TYPE_TIMESTAMP;
    sqlType = SQL_TYPE_TIMESTAMP;
    size = 23;
    digits = 3;
    data = &slot.stamp;
  } else if (typeId == QMetaType::QByteArray) {
    slot.bytes = value.toByteArray();
    cType = SQL_C_BINARY;
    // More than 8000 bytes are declared LONGVARBINARY; the indicator carries the exact byte count.
    sqlType = slot.bytes.size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
    size = SQLULEN(qMax<qsizetype>(slot.bytes.size(), 1));
    data = slot.bytes.data();
    bufferLength = SQLLEN(slot.bytes.size());
    slot.indicator = SQLLEN(slot.bytes.size());
  } else {
    bindText(value.toString());
  }

  const SQLRETURN rc = SQLBindParameter(stmt, number, SQL_PARAM_INPUT, cType, sqlType, size, digits, data,
                                        bufferLength, &slot.indicator);
  if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt, FailureKind::Statement);
}

// Checks the connection, then hands the work to run.
ExecResult OdbcProvider::execute(const QString &sql, const QVariantList &params, int timeoutSeconds) {
  requireOpen();
  return run(sql, params, timeoutSeconds);
}

// Each call gets its own statement, freed when stmt leaves scope; a timeout of zero or less leaves
// the driver's default.
ExecResult OdbcProvider::run(const QString &sql, const QVariantList &params, int timeoutSeconds) {
  Handle stmt = newStatement();
  if (timeoutSeconds > 0)
    SQLSetStmtAttrW(stmt.get(), SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(timeoutSeconds)),
                    SQL_IS_UINTEGER);
  // Sized once and never resized, so the addresses bound into each slot stay valid; ODBC parameter
  // numbers start at 1.
  std::vector<ParamSlot> slots(size_t(params.size()));
  for (qsizetype i = 0; i < params.size(); ++i)
    bindParameter(stmt.get(), SQLUSMALLINT(i + 1), params.at(i), slots[size_t(i)]);

  ExecResult result;
  // A negative count is treated as 0 before adding, so counts of 3 then 2 give 5, and a statement
  // that reports no count leaves the result as it was.
  auto addCount = [&result](SQLLEN rows) {
    result.recordsAffected = qMax(0L, result.recordsAffected) + long(rows);
  };

  // Warnings must be read before the next call on the statement clears them.
  auto keepWarnings = [&](SQLRETURN rc) {
    if (rc == SQL_SUCCESS_WITH_INFO)
      result.warnings += odbc::WarningItems(SQL_HANDLE_STMT, stmt.get(), target_.source);
    return rc;
  };

  SQLRETURN rc = keepWarnings(SQLExecDirectW(stmt.get(), Wide(sql), SQL_NTS));
  // SQL_NO_DATA here means the first result produced no rows to read; its count is taken before
  // moving on to any further results.
  if (rc == SQL_NO_DATA) {
    // Nothing to read: a change that touched no row counts 0, a SET or DDL has no count.
    SQLLEN rows = -1;
    if (SQL_SUCCEEDED(SQLRowCount(stmt.get(), &rows)) && rows >= 0) addCount(rows);
    rc = keepWarnings(SQLMoreResults(stmt.get()));
  }
  // Each pass handles one result: columns mean a row set, none means a count; any failed result
  // throws.
  while (rc != SQL_NO_DATA) {
    if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt.get(), FailureKind::Statement);
    SQLSMALLINT columns = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(stmt.get(), &columns)))
      failOn(SQL_HANDLE_STMT, stmt.get(), FailureKind::Statement);
    if (columns > 0) {
      result.resultSets.append(fetchAll(stmt.get(), columns));
    } else {
      SQLLEN rows = -1;
      if (SQL_SUCCEEDED(SQLRowCount(stmt.get(), &rows)) && rows >= 0) addCount(rows);
    }
    rc = keepWarnings(SQLMoreResults(stmt.get()));
  }
  return result;
}

// Describes every column, then reads all rows; the result is empty of rows when the first fetch
// returns SQL_NO_DATA.
ResultSet OdbcProvider::fetchAll(SQLHSTMT stmt, SQLSMALLINT columns) {
  ResultSet set;
  std::vector<SQLWCHAR> name(256);
  for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c) {
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT sqlType = 0;
    SQLULEN columnSize = 0;
    SQLSMALLINT decimals = 0;
    SQLSMALLINT nullable = SQL_NULLABLE_UNKNOWN;
    SQLRETURN rc = SQLDescribeColW(stmt, c, name.data(), SQLSMALLINT(name.size()), &nameLength, &sqlType,
                                   &columnSize, &decimals, &nullable);
    // nameLength counts characters; a name of 256 or more was truncated, so the buffer grows to
    // nameLength+1 and the column is described again.
    if (SQL_SUCCEEDED(rc) && nameLength >= SQLSMALLINT(name.size())) {
      name.resize(size_t(nameLength) + 1);
      rc = SQLDescribeColW(stmt, c, name.data(), SQLSMALLINT(name.size()), &nameLength, &sqlType, &columnSize,
                           &decimals, &nullable);
    }
    if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt, FailureKind::Statement);

    SQLWCHAR typeName[128] = {};
    SQLSMALLINT typeNameBytes = 0;
    QString typeNameText;
    // The driver's type name lets AdoTypeFor tell apart types that share an SQL type code; a
    // failure leaves it empty.
    if (SQL_SUCCEEDED(SQLColAttributeW(stmt, c, SQL_DESC_TYPE_NAME, typeName, sizeof typeName, &typeNameBytes,
                                       nullptr)))
      typeNameText = FromWide(typeName, qMin<qsizetype>(typeNameBytes / qsizetype(sizeof(SQLWCHAR)), 127));

    Column column;
    column.name = FromWide(name.data(), qMin<qsizetype>(nameLength, qsizetype(name.size()) - 1));
    column.type = odbc::AdoTypeFor(sqlType, typeNameText);
    column.definedSize = odbc::DefinedSizeFor(column.type, columnSize);
    // Precision is clamped to 255.
    if (odbc::IsNumericType(column.type)) column.precision = int(qMin<SQLULEN>(columnSize, 255));
    if (column.type == adNumeric || column.type == adCurrency || column.type == adDecimal)
      column.numericScale = decimals;
    column.nullable = nullable != SQL_NO_NULLS;
    set.columns.append(column);
  }

  for (;;) {
    const SQLRETURN rc = SQLFetch(stmt);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt, FailureKind::Statement);
    QList<QVariant> row;
    row.reserve(columns);
    // Columns are read in ascending order, as SQLGetData requires by default.
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(columns); ++c)
      row.append(readValue(stmt, c, set.columns.at(c - 1).type));
    set.rows.append(row);
  }
  return set;
}

// Integer types are all read as 64-bit and returned as qlonglong; the decimal types are read as
// double; date-only values become midnight.
QVariant OdbcProvider::readValue(SQLHSTMT stmt, SQLUSMALLINT column, int adoType) {
  SQLLEN indicator = 0;
  auto get = [&](SQLSMALLINT cType, SQLPOINTER target, SQLLEN length) {
    const SQLRETURN rc = SQLGetData(stmt, column, cType, target, length, &indicator);
    if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt, FailureKind::Statement);
    return indicator != SQL_NULL_DATA;
  };
  switch (adoType) {
    case adTinyInt:
    case adSmallInt:
    case adInteger:
    case adBigInt: {
      SQLBIGINT n = 0;
      return get(SQL_C_SBIGINT, &n, sizeof n) ? QVariant(qlonglong(n)) : runtime::Null();
    }
    case adBoolean: {
      unsigned char bit = 0;
      return get(SQL_C_BIT, &bit, sizeof bit) ? QVariant(bit != 0) : runtime::Null();
    }
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adNumeric: {
      double d = 0;
      return get(SQL_C_DOUBLE, &d, sizeof d) ? QVariant(d) : runtime::Null();
    }
    case adDBDate: {
      SQL_DATE_STRUCT d{};
      if (!get(SQL_C_TYPE_DATE, &d, sizeof d)) return runtime::Null();
      return QDateTime(QDate(d.year, d.month, d.day), QTime(0, 0));
    }
    case adDBTime: {
      SQL_TIME_STRUCT t{};
      if (!get(SQL_C_TYPE_TIME, &t, sizeof t)) return runtime::Null();
      return QDateTime(QDate(1899, 12, 30), QTime(t.hour, t.minute, t.second));  // the day dates count from
    }
    case adDBTimeStamp: {
      SQL_TIMESTAMP_STRUCT s{};
      return get(SQL_C_TYPE_TIMESTAMP, &s, sizeof s) ? StampValue(s) : runtime::Null();
    }
    case adBinary:
    case adVarBinary:
    case adLongVarBinary:
      return readBinary(stmt, column);
    default:
      return readText(stmt, column);
  }
}

// Long values arrive in pieces; a driver may not know the total (SQL_NO_TOTAL).
QVariant OdbcProvider::readText(SQLHSTMT stmt, SQLUSMALLINT column) {
  // Each chunk is 4096 characters; 10000 characters arrive as 4096, 4096 and 1808, the last
  // fitting in the buffer and ending the loop.
  std::vector<SQLWCHAR> buffer(kTextChunkChars + 1);
  const SQLLEN bufferBytes = SQLLEN(buffer.size() * sizeof(SQLWCHAR));
  QString text;
  bool any = false;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_WCHAR, buffer.data(), bufferBytes, &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt, FailureKind::Statement);
    // Only the first chunk can report null, which returns null at once.
    if (indicator == SQL_NULL_DATA) return runtime::Null();
    any = true;
    // Truncated when the total is unknown or more bytes remain than fit before the terminator; a
    // full chunk then holds 4096 characters.
    const bool truncated = indicator == SQL_NO_TOTAL || indicator > bufferBytes - SQLLEN(sizeof(SQLWCHAR));
    const qsizetype chars =
        truncated ? qsizetype(buffer.size()) - 1 : qsizetype(indicator / SQLLEN(sizeof(SQLWCHAR)));
    text.append(FromWide(buffer.data(), chars));
    if (!truncated) break;
  }
  // A call that returns SQL_NO_DATA before any chunk yields an empty string.
  return any ? QVariant(text) : QVariant(QString());
}

// Same chunking as readText without a terminator: 20000 bytes arrive as 8192, 8192 and 3616.
QVariant OdbcProvider::readBinary(SQLHSTMT stmt, SQLUSMALLINT column) {
  QByteArray buffer(kBinaryChunkBytes, Qt::Uninitialized);
  QByteArray bytes;
  for (;;) {
    SQLLEN indicator = 0;
    const SQLRETURN rc = SQLGetData(stmt, column, SQL_C_BINARY, buffer.data(), buffer.size(), &indicator);
    if (rc == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt, FailureKind::Statement);
    if (indicator == SQL_NULL_DATA) return runtime::Null();
    const bool truncated = indicator == SQL_NO_TOTAL || indicator > buffer.size();
    bytes.append(buffer.constData(), truncated ? buffer.size() : qsizetype(indicator));
    if (!truncated) break;
  }
  return bytes;
}

// Failures are diagnosed on the connection and raised as statement failures.
void OdbcProvider::setAutocommit(bool on) {
  const SQLRETURN rc = SQLSetConnectAttrW(
      dbc_.get(), SQL_ATTR_AUTOCOMMIT,
      reinterpret_cast<SQLPOINTER>(SQLULEN(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF)), SQL_IS_UINTEGER);
  if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_DBC, dbc_.get(), FailureKind::Statement);
}

// Commits or rolls back the connection's open work; failures are raised as statement failures.
void OdbcProvider::endTransaction(bool commit) {
  const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), commit ? SQL_COMMIT : SQL_ROLLBACK);
  if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_DBC, dbc_.get(), FailureKind::Statement);
}

// The lock argument is ignored; turning autocommit off starts a transaction implicitly, and a
// second begin fails while one is open.
void OdbcProvider::beginTransaction(int) {
  requireOpen();
  if (inTransaction_)
    fail(runtime::err::Unspecified, QStringLiteral("Ya hay una transacción abierta en esta conexión."));
  setAutocommit(false);
  inTransaction_ = true;
}

void OdbcProvider::commitTransaction(int) {
  requireOpen();
  if (!inTransaction_)
    fail(runtime::err::Unspecified, QStringLiteral("No hay ninguna transacción abierta en esta conexión."));
  endTransaction(true);
  // The flag is cleared before autocommit is restored, so a failure there still leaves the
  // provider outside a transaction.
  inTransaction_ = false;
  setAutocommit(true);
}

void OdbcProvider::rollbackTransaction() {
  requireOpen();
  if (!inTransaction_)
    fail(runtime::err::Unspecified, QStringLiteral("No hay ninguna transacción abierta en esta conexión."));
  endTransaction(false);
  inTransaction_ = false;
  setAutocommit(true);
}

// Returns the row count, keeping the change only when it equals expected: with expected 1, a
// statement touching 2 rows is undone and 2 is returned.
long OdbcProvider::executeExpecting(const QString &sql, const QVariantList &params, long expected,
                                    int timeoutSeconds) {
  requireOpen();
  if (!inTransaction_) {
    // Outside a transaction the statement runs in one of its own, committed on a match and rolled
    // back otherwise.
    setAutocommit(false);
    long rows = -1;
    try {
      rows = run(sql, params, timeoutSeconds).recordsAffected;
      endTransaction(rows == expected);
    } catch (...) {
      // The cleanup calls ignore their own failures so the original exception is rethrown.
      SQLEndTran(SQL_HANDLE_DBC, dbc_.get(), SQL_ROLLBACK);
      SQLSetConnectAttrW(dbc_.get(), SQL_ATTR_AUTOCOMMIT,
                         reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_AUTOCOMMIT_ON)), SQL_IS_UINTEGER);
      throw;
    }
    setAutocommit(true);
    return rows;
  }

  // Inside the caller's transaction only this statement may be undone: a savepoint.
  QString mark, undo, release;
  switch (target_.dialect) {
    case Dialect::SqlServer:
      // With implicit transactions nothing is open until the first statement; SAVE needs one.
      mark = QStringLiteral("IF @@TRANCOUNT = 0 BEGIN TRANSACTION; SAVE TRANSACTION zdlv_expect");
      undo = QStringLiteral("ROLLBACK TRANSACTION zdlv_expect");
      break;
    case Dialect::Oracle:
      mark = QStringLiteral("SAVEPOINT zdlv_expect");
      undo = QStringLiteral("ROLLBACK TO SAVEPOINT zdlv_expect");
      break;
    case Dialect::Sqlite:
      mark = QStringLiteral("SAVEPOINT zdlv_expect");
      undo = QStringLiteral("ROLLBACK TO zdlv_expect");
      release = QStringLiteral("RELEASE zdlv_expect");
      break;
  }
  // The mark must exist before the statement runs; SQL Server has no release step, so release
  // stays empty there.
  run(mark, {}, timeoutSeconds);
  long rows = -1;
  try {
    rows = run(sql, params, timeoutSeconds).recordsAffected;
  } catch (...) {
    // Errors while undoing are swallowed so the statement's own exception is the one rethrown.
    try {
      run(undo, {}, timeoutSeconds);
      if (!release.isEmpty()) run(release, {}, timeoutSeconds);
    } catch (...) {
    }
    throw;
  }
  // On a mismatch only the statement's work is rolled back; the caller's transaction stays open.
  if (rows != expected) run(undo, {}, timeoutSeconds);
  if (!release.isEmpty()) run(release, {}, timeoutSeconds);
  return rows;
}

// Catalog functions take search patterns for schema, table and column names; names are
// meant literally, so their wildcard characters are escaped.
QString OdbcProvider::pattern(const QString &name) const {
  // With escape "\", "MY_TABLE" becomes "MY\_TABLE" and a literal "\" is doubled.
  if (searchEscape_.isEmpty()) return name;
  QString out;
  for (QChar c : name) {
    if (c == QLatin1Char('_') || c == QLatin1Char('%') || QString(c) == searchEscape_) out += searchEscape_;
    out += c;
  }
  return out;
}

template <typename Call>
ResultSet OdbcProvider::catalog(Call call) {
  Handle stmt = newStatement();
  SQLRETURN rc = call(stmt.get());
  if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_STMT, stmt.get(), FailureKind::Statement);
  SQLSMALLINT columns = 0;
  if (!SQL_SUCCEEDED(SQLNumResultCols(stmt.get(), &columns)))
    failOn(SQL_HANDLE_STMT, stmt.get(), FailureKind::Statement);
  return fetchAll(stmt.get(), columns);
}

ResultSet OdbcProvider::openSchema(int schema, const QVariantList &restrictions) {
  // Restrictions are ordered catalog, schema, table, then table type for tables or column name for
  // columns; only those two schemas are supported.
  requireOpen();
  const QString catalogName = Restriction(restrictions, 0);
  const QString schemaName = Restriction(restrictions, 1);
  const QString tableName = Restriction(restrictions, 2);
  const QString fourth = Restriction(restrictions, 3);
  // A null pointer leaves an argument unrestricted.
  auto arg = [](const QString &text) { return text.isEmpty() ? nullptr : Wide(text); };
  auto len = [](const QString &text) { return SQLSMALLINT(text.isEmpty() ? 0 : SQL_NTS); };
  const QString schemaPattern = pattern(schemaName);
  const QString tablePattern = pattern(tableName);

  ResultSet out;
  if (schema == adSchemaTables) {
    const ResultSet raw = catalog([&](SQLHSTMT stmt) {
      return SQLTablesW(stmt, arg(catalogName), len(catalogName), arg(schemaPattern), len(schemaPattern),
                        arg(tablePattern), len(tablePattern), arg(fourth), len(fourth));
    });
    out.columns = {SchemaColumn("TABLE_CATALOG", adVarWChar, 128),
                   SchemaColumn("TABLE_SCHEMA", adVarWChar, 128), SchemaColumn("TABLE_NAME", adVarWChar, 128),
                   SchemaColumn("TABLE_TYPE", adVarWChar, 32)};
    // Rows with fewer than 4 columns are skipped, and the rest must match each restriction
    // exactly, ignoring case.
    for (const QList<QVariant> &row : raw.rows) {
      if (row.size() < 4) continue;
      if (!Matches(catalogName, row[0]) || !Matches(schemaName, row[1]) || !Matches(tableName, row[2]) ||
          !Matches(fourth, row[3]))
        continue;
      out.rows.append({row[0], row[1], row[2], row[3]});
    }
    return out;
  }
  if (schema == adSchemaColumns) {
    const QString columnPattern = pattern(fourth);
    const ResultSet raw = catalog([&](SQLHSTMT stmt) {
      return SQLColumnsW(stmt, arg(catalogName), len(catalogName), arg(schemaPattern), len(schemaPattern),
                         arg(tablePattern), len(tablePattern), arg(columnPattern), len(columnPattern));
    });
    out.columns = {SchemaColumn("TABLE_CATALOG", adVarWChar, 128),
                   SchemaColumn("TABLE_SCHEMA", adVarWChar, 128),
                   SchemaColumn("TABLE_NAME", adVarWChar, 128),
                   SchemaColumn("COLUMN_NAME", adVarWChar, 128),
                   SchemaColumn("ORDINAL_POSITION", adInteger, 4),
                   SchemaColumn("IS_NULLABLE", adBoolean, 2),
                   SchemaColumn("DATA_TYPE", adSmallInt, 2),
                   SchemaColumn("CHARACTER_MAXIMUM_LENGTH", adInteger, 4)};
    QString lastTable;
    qlonglong position = 0;
    for (const QList<QVariant> &row : raw.rows) {
      // Uses the ODBC SQLColumns positions: DATA_TYPE at 4, TYPE_NAME at 5, COLUMN_SIZE at 6,
      // NULLABLE at 10 and ORDINAL_POSITION at 16.
      if (row.size() < 11) continue;
      if (!Matches(catalogName, row[0]) || !Matches(schemaName, row[1]) || !Matches(tableName, row[2]) ||
          !Matches(fourth, row[3]))
        continue;
      // Drivers of ODBC 2 give no ORDINAL_POSITION: count within the table.
      const QString table = runtime::TextOf(row[0]) + QLatin1Char('.') + runtime::TextOf(row[1]) +
                            QLatin1Char('.') + runtime::TextOf(row[2]);
      // Counts restart at each new catalog.schema.table, so rows of T, T, U get 1, 2, 1; this
      // relies on the rows arriving grouped by table.
      position = table == lastTable ? position + 1 : 1;
      lastTable = table;
      const QVariant ordinal = row.size() > 16 && !runtime::IsNull(row[16]) ? row[16] : QVariant(position);
      const int adoType = odbc::AdoTypeFor(SQLSMALLINT(row[4].toInt()), runtime::TextOf(row[5]));
      // Only text and binary columns report a length; others, or a null size, give null.
      const bool sized = IsTextType(adoType) || IsBinaryType(adoType);
      const QVariant length =
          sized && !runtime::IsNull(row[6])
              ? QVariant(qlonglong(odbc::DefinedSizeFor(adoType, SQLULEN(row[6].toLongLong()))))
              : runtime::Null();
      // A column counts as nullable unless the driver says it is not, so unknown counts as
      // nullable.
      out.rows.append({row[0], row[1], row[2], row[3], QVariant(ordinal.toLongLong()),
                       QVariant(row[10].toInt() != SQL_NO_NULLS), QVariant(qlonglong(adoType)), length});
    }
    return out;
  }
  // Any other schema raises an error; fail never returns.
  fail(runtime::err::InvalidProcedureCall,
       QStringLiteral("El proveedor no admite el esquema %1.").arg(schema));
}

// Returns the key columns in key order, or an empty list when the name is empty or the driver
// cannot answer.
QStringList OdbcProvider::primaryKey(const QString &table) {
  requireOpen();
  // "owner.table" and "[table]" name the same table.
  QStringList parts = table.split(QLatin1Char('.'));
  for (QString &part : parts) {
    part = part.trimmed();
    if (part.startsWith(QLatin1Char('[')) && part.endsWith(QLatin1Char(']')))
      part = part.mid(1, part.size() - 2);
  }
  // "dbo.[Clientes]" gives owner dbo and name Clientes; in "a.b.c" only b and c are used.
  const QString name = parts.value(parts.size() - 1);
  const QString owner = parts.size() > 1 ? parts.value(parts.size() - 2) : QString();
  if (name.isEmpty()) return {};

  ResultSet raw;
  try {
    raw = catalog([&](SQLHSTMT stmt) {
      return SQLPrimaryKeysW(stmt, nullptr, 0, owner.isEmpty() ? nullptr : Wide(owner),
                             SQLSMALLINT(owner.isEmpty() ? 0 : SQL_NTS), Wide(name), SQL_NTS);
    });
  } catch (const ProviderError &) {
    return {};  // the driver cannot tell
  }
  // KEY_SEQ is column 4 and COLUMN_NAME column 3; sorting the pairs orders by sequence, then name.
  QList<QPair<qlonglong, QString>> keys;
  for (const QList<QVariant> &row : raw.rows)
    if (row.size() >= 5) keys.append({row[4].toLongLong(), runtime::TextOf(row[3])});
  std::sort(keys.begin(), keys.end());
  QStringList columns;
  for (const auto &key : keys) columns.append(key.second);
  return columns;
}

// While connected the driver's current catalog wins; when it is unavailable or empty, the name
// from the connect string is returned.
QString OdbcProvider::defaultDatabase() const {
  if (connected_) {
    SQLWCHAR name[256] = {};
    SQLINTEGER bytes = 0;
    if (SQL_SUCCEEDED(SQLGetConnectAttrW(dbc_.get(), SQL_ATTR_CURRENT_CATALOG, name, sizeof name, &bytes))) {
      const QString current = FromWide(name, qMin<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 255));
      if (!current.isEmpty()) return current;
    }
  }
  // While closed a name set by setDefaultDatabase takes precedence over the connect string's.
  return !connected_ && !pendingDatabase_.isEmpty() ? pendingDatabase_ : target_.database;
}

void OdbcProvider::setDefaultDatabase(const QString &name) {
  // While closed the name is only remembered, and the next open applies it.
  if (!connected_) {
    pendingDatabase_ = name;
    return;
  }
  // The attribute length is given in bytes, twice the character count.
  const SQLRETURN rc = SQLSetConnectAttrW(dbc_.get(), SQL_ATTR_CURRENT_CATALOG, Wide(name),
                                          SQLINTEGER(name.size() * sizeof(SQLWCHAR)));
  if (!SQL_SUCCEEDED(rc)) failOn(SQL_HANDLE_DBC, dbc_.get(), FailureKind::Statement);
}

}  // namespace

// Hands out a new, unopened provider.
std::unique_ptr<Provider> MakeOdbcProvider() {
  return std::make_unique<OdbcProvider>();
}

}  // namespace ado
