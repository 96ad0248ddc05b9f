#pragma once
#include <QString>
#include <memory>

#include "provider.h"

namespace ado {

// The provider for "Server=SQLITE" connection strings: the database is a SQLite file that the
// program's T-SQL runs on after adaptation. It never creates the file. User and password are
// accepted as given: access to a local file is the file system's business. Text comparisons
// follow each column's collation; SQL Server compares without regard to case by default, so
// schemas made for this engine declare their text columns COLLATE NOCASE (LIKE already ignores
// case).
std::unique_ptr<Provider> MakeEmbeddedProvider();

// A statement that only reads checks that the database file is still in its place, whole, when the
// last check is older than this; whatever would keep a write (a write outside a transaction, BEGIN,
// COMMIT, the transaction calls) always checks.
inline constexpr int kLostFileRecheckMilliseconds = 100;

// The file of a database name: ".db" added when the name has no extension, a relative name
// taken from the program's directory ("demo" -> <program dir>/demo.db).
QString EmbeddedDatabaseFile(const QString &database);

}  // namespace ado
