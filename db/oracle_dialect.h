#pragma once
#include <QString>

namespace db {

// True when the provider or driver of the connection string is Oracle's. Server, database, user
// and password are names chosen by people ("ORACLEDEMO", a password "myoracle1") and decide nothing.
bool NamesOracle(const QString &connString);

// Translates a SQL Server statement into Oracle syntax when the connection string names Oracle;
// otherwise returns it unchanged. Raises run-time error 5 on an unclosed quote or a TOP count
// with nothing after it.
QString TranslateToOracle(const QString &sql, const QString &connString);

}  // namespace db
