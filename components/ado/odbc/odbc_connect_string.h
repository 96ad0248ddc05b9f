#pragma once
// The ODBC connection string for an OLE DB connection string of the program.
#include <QString>

#include "connection_string.h"
#include "odbc_settings.h"

namespace ado::odbc {

enum class Dialect { SqlServer, Oracle, Sqlite };

struct OdbcTarget {
  QString connectString;  // for SQLDriverConnect; holds the password
  QString driver;         // driver name as installed (odbcinst.ini)
  QString driverKey;      // the setting that names the driver
  Dialect dialect = Dialect::SqlServer;
  QString database;  // DATABASE / DBQ as sent
  QString source;    // Source of the Errors items
};

// A value as an ODBC connection-string value: wrapped in braces, with "}" doubled, when
// it holds characters that would otherwise end it or start another keyword.
QString OdbcValue(const QString &value);

// SQL Server strings: DRIVER, SERVER (+ PORT for FreeTDS), DATABASE, UID, PWD and, for
// FreeTDS, TDS_Version. Oracle strings: DRIVER, DBQ (the data source), UID, PWD.
// A non-empty user or password overrides the string's own.
OdbcTarget BuildOdbcTarget(const ConnectionString &cs, const QString &user, const QString &password,
                           const OdbcSettings &settings);

bool IsFreeTdsDriver(const QString &driver);
bool IsSqliteDriver(const QString &driver);

}  // namespace ado::odbc
