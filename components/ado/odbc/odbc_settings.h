#pragma once
#include <QString>

namespace ado {

// Driver names and protocol version the ODBC provider uses. The start-up fills them from
// the [Conexion] section of CN000pr.INI; these are the built-in values.
struct OdbcSettings {
  QString sqlServerDriver = QStringLiteral("FreeTDS");  // key DriverSQLServer
  QString oracleDriver = QStringLiteral("Oracle");      // key DriverOracle
  QString tdsVersion = QStringLiteral("7.4");           // key TDS_Version, FreeTDS only
};

// INI keys, named in the messages that point the operator at a wrong setting.
inline constexpr const char *kSqlServerDriverKey = "DriverSQLServer";
inline constexpr const char *kOracleDriverKey = "DriverOracle";

void SetOdbcSettings(const OdbcSettings &settings);
OdbcSettings CurrentOdbcSettings();

}  // namespace ado
