#pragma once
#include <QString>

namespace db {

// Translates a SQL Server statement into Oracle syntax when the connection string names Oracle;
// otherwise returns it unchanged. Raises run-time error 5 on an unclosed quote or a TOP count
// with nothing after it.
QString TranslateToOracle(const QString &sql, const QString &connString);

}  // namespace db
