#pragma once
// SQLite failures as the Errors items SQL Server would give through ADO: its native numbers and
// states, so the program's error rules behave the same on both engines. The description is
// SQLite's own message.
#include <QString>

#include "provider.h"

namespace ado::embedded {

// The source every item of the embedded provider carries: "Motor SQLite embebido".
QString EmbeddedErrorSource();

// extendedCode: sqlite3_extended_errcode(); message: sqlite3_errmsg().
ErrorItem ErrorOfSqlite(int extendedCode, const QString &message);

// Another connection kept its lock for as long as the statement could wait: native 1222, HYT00,
// said in Spanish (the operator reads it as is).
ErrorItem LockTimeoutError(int waitedSeconds);

// The database file is no longer where it was opened (or cannot be read): native 11, 08S01.
ErrorItem LostConnectionError();

// The database cannot be opened (missing file, not a database, no name).
ErrorItem CannotOpenError(const QString &database, const QString &reason);

// A statement text holding a NUL character: a syntax error, as on SQL Server.
ErrorItem NulCharacterError();

// A statement has more parameter markers than values given.
ErrorItem MissingParameterError();

}  // namespace ado::embedded
