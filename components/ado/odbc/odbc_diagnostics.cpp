/*
 * Reads a handle's ODBC diagnostic records into Errors items and chooses their ADO numbers.
 * DiagnosticItems walks the records from 1 until the driver reports none and maps each SQL state
 * through ErrorNumberFor. WarningItems and MarkConnectionFailure renumber those items, and
 * MakeError picks the number the raised error carries.
 */
#include "odbc_diagnostics.h"

#include <sqlext.h>

#include <vector>

#include "odbc_handle.h"
#include "runtime_error.h"

namespace ado::odbc {

bool IsConnectionFailureState(const QString &sqlState) {
  return sqlState.startsWith(QLatin1String("08")) || sqlState == QLatin1String("HYT00") ||
         sqlState == QLatin1String("HYT01");
}

long ErrorNumberFor(const QString &sqlState, FailureKind kind) {
  // Connection states are tested first, so a lost server is Unspecified both while connecting and
  // while running a statement.
  if (IsConnectionFailureState(sqlState)) return runtime::err::Unspecified;
  if (sqlState.startsWith(QLatin1String("23"))) return runtime::err::IntegrityViolation;
  if (sqlState == QLatin1String("42S02")) return runtime::err::OperationCancelled;
  return kind == FailureKind::Connect ? runtime::err::Unspecified : runtime::err::CommandFailed;
}

QList<ErrorItem> DiagnosticItems(SQLSMALLINT handleType, SQLHANDLE handle, FailureKind kind,
                                 const QString &source) {
  QList<ErrorItem> items;
  if (handle == SQL_NULL_HANDLE) return items;
  std::vector<SQLWCHAR> message(1024);
  for (SQLSMALLINT record = 1;; ++record) {
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLRETURN rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                                  SQLSMALLINT(message.size()), &length);
    // A message longer than the buffer comes back as SQL_SUCCESS_WITH_INFO with its full length,
    // so the buffer grows to that length plus the terminator and the same record is read again.
    if (rc == SQL_SUCCESS_WITH_INFO && length >= SQLSMALLINT(message.size())) {
      message.resize(size_t(length) + 1);
      rc = SQLGetDiagRecW(handleType, handle, record, state, &native, message.data(),
                          SQLSMALLINT(message.size()), &length);
    }
    // Any failure, including SQL_NO_DATA after the last record, ends the loop.
    if (!SQL_SUCCEEDED(rc)) break;
    ErrorItem item;
    item.sqlState = FromWide(state, 5);
    // The length is capped at the buffer minus its terminator in case the second read still
    // truncates.
    item.description = FromWide(message.data(), qMin<qsizetype>(length, qsizetype(message.size()) - 1));
    item.source = source;
    item.nativeError = IsConnectionFailureState(item.sqlState) ? kConnectionFailureNative : long(native);
    item.number = ErrorNumberFor(item.sqlState, kind);
    items.append(item);
  }
  return items;
}

QList<ErrorItem> WarningItems(SQLSMALLINT handleType, SQLHANDLE handle, const QString &source) {
  QList<ErrorItem> items = DiagnosticItems(handleType, handle, FailureKind::Statement, source);
  for (ErrorItem &item : items) item.number = kCompletedWithInfo;
  return items;
}

ProviderError MakeError(QList<ErrorItem> items, FailureKind kind, const QString &source) {
  // With no records the caller still gets one item, numbered as ErrorNumberFor numbers a state
  // with nothing more specific.
  if (items.isEmpty()) {
    ErrorItem item;
    item.number = kind == FailureKind::Connect ? runtime::err::Unspecified : runtime::err::CommandFailed;
    item.description = QStringLiteral("El controlador ODBC informó un error sin diagnóstico.");
    item.source = source;
    items.append(item);
  }
  long number = items.first().number;
  // States starting with 01 are warnings; when every item is one, the first item's number stands.
  for (const ErrorItem &item : items) {
    if (!item.sqlState.startsWith(QLatin1String("01"))) {
      number = item.number;
      break;
    }
  }
  return ProviderError(number, std::move(items));
}

void MarkConnectionFailure(QList<ErrorItem> &items) {
  for (ErrorItem &item : items) {
    item.nativeError = kConnectionFailureNative;
    item.number = runtime::err::Unspecified;
  }
}

}  // namespace ado::odbc
