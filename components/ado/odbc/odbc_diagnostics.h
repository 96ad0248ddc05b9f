#pragma once
// Driver diagnostics → Errors items, one per diagnostic record.
#include <sql.h>

#include <QList>
#include <QString>

#include "provider.h"

namespace ado::odbc {

// Whether the failure happened while connecting or while running a statement: the
// number of a record whose state says nothing more specific depends on it.
enum class FailureKind { Connect, Statement };

// The native number the lost-connection rules test for.
inline constexpr long kConnectionFailureNative = 11;

// 08xxx and the time-outs HYT00/HYT01: the server is gone or silent.
bool IsConnectionFailureState(const QString &sqlState);

// ADO number for a record's SQL state.
long ErrorNumberFor(const QString &sqlState, FailureKind kind);

// Every diagnostic record of the handle, in order.
QList<ErrorItem> DiagnosticItems(SQLSMALLINT handleType, SQLHANDLE handle, FailureKind kind,
                                 const QString &source);

// ADO's number for a warning that came with a successful call (0x40EC9, completed with
// information).
inline constexpr long kCompletedWithInfo = 265929;

// The warnings of a call that returned SQL_SUCCESS_WITH_INFO: every diagnostic record with its
// state and native number, numbered kCompletedWithInfo.
QList<ErrorItem> WarningItems(SQLSMALLINT handleType, SQLHANDLE handle, const QString &source);

// A connection the driver reports dead makes every record a connection failure, whatever
// its state (FreeTDS reports a server that went away as 01000 "Unexpected EOF").
void MarkConnectionFailure(QList<ErrorItem> &items);

// The error raised for a set of items: the number of the first record that is not a
// warning (a server may send informational messages before the error itself).
ProviderError MakeError(QList<ErrorItem> items, FailureKind kind, const QString &source);

}  // namespace ado::odbc
