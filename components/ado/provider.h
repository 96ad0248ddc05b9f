#pragma once
// The boundary between the ADO layer and a database engine. Connection and Recordset
// speak only to this interface; the embedded (SQLite) and ODBC providers implement it.
#include <QList>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>

#include "connection_string.h"

namespace ado {

// One entry of a connection's Errors collection.
struct ErrorItem {
  long number = 0;  // ADO/HRESULT-style number, e.g. -2147217900
  QString description;
  QString source;        // e.g. "Microsoft OLE DB Provider for SQL Server"
  QString sqlState;      // five characters
  long nativeError = 0;  // SQL Server native number (2627, 208, 11, ...)
};

// Thrown by a provider. The items go into Errors; `number` becomes the RuntimeError raised
// to the caller (normally the first item's number).
struct ProviderError : std::exception {
  long number = 0;
  QList<ErrorItem> items;
  ProviderError() = default;
  ProviderError(long num, QList<ErrorItem> list) : number(num), items(std::move(list)) {}
  QString description() const { return items.isEmpty() ? QString() : items.first().description; }
  const char *what() const noexcept override { return "provider error"; }
};

// ADO DataTypeEnum codes in use.
enum DataType : int {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBoolean = 11,
  adVariant = 12,
  adDecimal = 14,
  adTinyInt = 16,
  adBigInt = 20,
  adGUID = 72,
  adBinary = 128,
  adChar = 129,
  adWChar = 130,
  adNumeric = 131,
  adDBDate = 133,
  adDBTime = 134,
  adDBTimeStamp = 135,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adVarBinary = 204,
  adLongVarBinary = 205
};

// Type classes both providers need.
constexpr bool IsTextType(int adoType) {
  return adoType == adChar || adoType == adWChar || adoType == adVarChar || adoType == adVarWChar ||
         adoType == adLongVarChar || adoType == adLongVarWChar;
}
constexpr bool IsDateType(int adoType) {
  return adoType == adDate || adoType == adDBDate || adoType == adDBTimeStamp;
}
constexpr bool IsBinaryType(int adoType) {
  return adoType == adBinary || adoType == adVarBinary || adoType == adLongVarBinary;
}

enum SchemaEnum : int { adSchemaColumns = 4, adSchemaTables = 20 };

struct Column {
  QString name;
  int type = adVarChar;  // DataType code
  long definedSize = 0;  // characters for text, bytes otherwise
  int precision = 0;
  int numericScale = 0;
  bool nullable = true;
};

// Values: Null is QVariant::fromValue(nullptr); dates come back as QDateTime; money and
// decimals as double; integers as qlonglong; text as QString.
struct ResultSet {
  QList<Column> columns;
  QList<QList<QVariant>> rows;
};

struct ExecResult {
  QList<ResultSet> resultSets;  // one per statement that returned rows, in order
  long recordsAffected = -1;    // rows changed by the statements that change rows; -1 when none did
  QList<ErrorItem> warnings;    // what the server reported beside a success (they go into Errors)
};

class Provider {
public:
  virtual ~Provider() = default;

  // Opens with the parsed connection string; user/password given to Open override the string's.
  // loginTimeoutSeconds bounds how long a server connect may take (0 = driver default).
  virtual void open(const ConnectionString &cs, const QString &user, const QString &password,
                    int loginTimeoutSeconds) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;

  // Runs one text (possibly several statements). Parameters, where given, bind to "?" markers.
  virtual ExecResult execute(const QString &sql, const QVariantList &params, int timeoutSeconds) = 0;

  // Runs one text that gives rows and hands each row to `visit` as it is read, with the columns,
  // so a long result is never held whole. This default reads it whole first, for providers without
  // a cursor of their own; a failure raised by `visit` leaves the statement as it is.
  using RowVisitor = std::function<void(const QList<Column> &columns, const QList<QVariant> &row)>;
  virtual void executeEach(const QString &sql, int timeoutSeconds, const RowVisitor &visit) {
    const ExecResult result = execute(sql, {}, timeoutSeconds);
    if (result.resultSets.isEmpty()) return;
    const ResultSet &rows = result.resultSets.first();
    for (const QList<QVariant> &row : rows.rows) visit(rows.columns, row);
  }

  // Runs one data-changing statement and keeps its effect only when it changed exactly
  // `expected` rows; otherwise undoes it. Returns the rows it changed either way.
  virtual long executeExpecting(const QString &sql, const QVariantList &params, long expected,
                                int timeoutSeconds) = 0;

  // A transaction begins by taking the write lock, and its commit may have to wait for readers:
  // either waits at most timeoutSeconds (0 = no limit) for another connection's lock.
  virtual void beginTransaction(int timeoutSeconds) = 0;
  virtual void commitTransaction(int timeoutSeconds) = 0;
  virtual void rollbackTransaction() = 0;

  // adSchemaTables: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE ("TABLE" / "VIEW").
  // adSchemaColumns: TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION,
  //   IS_NULLABLE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH.
  // Restrictions follow ADO's order (catalog, schema, table[, column/type]); an invalid or
  // empty entry means no restriction.
  virtual ResultSet openSchema(int schema, const QVariantList &restrictions) = 0;

  // Primary-key columns of a table (empty when unknown or a view).
  virtual QStringList primaryKey(const QString &table) = 0;

  virtual QString defaultDatabase() const = 0;
  virtual void setDefaultDatabase(const QString &name) = 0;
};

}  // namespace ado
