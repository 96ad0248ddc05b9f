/*
 * Checks how OLE DB style connection strings become ODBC connect strings. BuildOdbcTarget picks
 * the dialect from the provider and the driver from OdbcSettings. It moves a host's port into PORT
 * for FreeTDS or into SERVER for other drivers, and lets the user and password given to Open
 * override the string's own. Other tests check that OdbcValue braces any value that could add a
 * keyword, and how the diagnostics helpers turn SQLSTATEs into runtime error numbers and
 * connection-failure flags.
 */
#include "odbc_connect_string.h"

#include <gtest/gtest.h>

#include "odbc_diagnostics.h"
#include "qt_gtest.h"
#include "runtime_error.h"

using ado::ConnectionString;
using ado::OdbcSettings;
using ado::odbc::BuildOdbcTarget;
using ado::odbc::Dialect;

namespace {

// Only the SQL Server driver name is set; every other setting keeps its default.
OdbcSettings Settings(const QString &sqlServerDriver) {
  OdbcSettings s;
  s.sqlServerDriver = sqlServerDriver;
  return s;
}

}  // namespace

TEST(OdbcConnectString, SqlServerAndOracleStrings) {
  struct Case {
    QString oledb;
    QString driver;
    QString user, password;  // given to Open
    QString expected;
    Dialect dialect;
  };
  // Each case gives the OLE DB string, the configured SQL Server driver, Open's user and password,
  // the expected ODBC string and the dialect. The key "Database " with its space is still read as
  // DATABASE. FreeTDS gets TDS_Version=7.4 unless the string brings its own, and the Oracle case
  // ignores the SQL Server driver and turns Data Source into DBQ.
  const Case cases[] = {
      {"PROVIDER=SQLOLEDB;Server=srv01,1433;Database =Empresa;UId=sa;Pwd=secreto;", "FreeTDS", "", "",
       "DRIVER={FreeTDS};SERVER=srv01;PORT=1433;DATABASE=Empresa;TDS_Version=7.4;UID=sa;PWD=secreto;",
       Dialect::SqlServer},
      {"PROVIDER=SQLOLEDB;Server=srv01:1500;Database =Empresa;UId=sa;Pwd=x;", "FreeTDS", "", "",
       "DRIVER={FreeTDS};SERVER=srv01;PORT=1500;DATABASE=Empresa;TDS_Version=7.4;UID=sa;PWD=x;",
       Dialect::SqlServer},
      // A named instance or a bare host has no port to split off.
      {"PROVIDER=SQLOLEDB;Server=srv01\\SQL2019;Database =E;UId=a;Pwd=b;", "FreeTDS", "", "",
       "DRIVER={FreeTDS};SERVER=srv01\\SQL2019;DATABASE=E;TDS_Version=7.4;UID=a;PWD=b;", Dialect::SqlServer},
      // Other drivers take the port inside SERVER; no FreeTDS-only keywords.
      {"PROVIDER=SQLOLEDB;Server=srv01:1500;Database =E;UId=a;Pwd=b;", "ODBC Driver 18 for SQL Server", "",
       "", "DRIVER={ODBC Driver 18 for SQL Server};SERVER=srv01,1500;DATABASE=E;UID=a;PWD=b;",
       Dialect::SqlServer},
      // The user and password given to Open win; free extra text brings only what ODBC knows.
      {"PROVIDER=SQLOLEDB;Server=s;Database =E;UId=a;Pwd=b;Application Name=ZDLVcpte;Packet Size=4096;",
       "FreeTDS", "operador", "clave",
       "DRIVER={FreeTDS};SERVER=s;DATABASE=E;TDS_Version=7.4;APP=ZDLVcpte;UID=operador;PWD=clave;",
       Dialect::SqlServer},
      {"PROVIDER=SQLOLEDB;Server=s;Database =E;UId=a;Pwd=b;TDS_Version=7.1;", "FreeTDS", "", "",
       "DRIVER={FreeTDS};SERVER=s;DATABASE=E;TDS_Version=7.1;UID=a;PWD=b;", Dialect::SqlServer},
      {"PROVIDER=SQLOLEDB;Server=s;Database =datos/empresa.db;UId=a;Pwd=b;", "SQLite3", "", "",
       "DRIVER={SQLite3};SERVER=s;DATABASE=datos/empresa.db;UID=a;PWD=b;", Dialect::Sqlite},
      {"Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=scott;Password=tiger;", "FreeTDS", "", "",
       "DRIVER={Oracle};DBQ=VENTAS;UID=scott;PWD=tiger;", Dialect::Oracle},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.oledb.toStdString());
    // Empty user and password leave the string's own UId and Pwd in place.
    const auto target = BuildOdbcTarget(ConnectionString(c.oledb), c.user, c.password, Settings(c.driver));
    EXPECT_EQ(target.connectString, c.expected);
    EXPECT_EQ(target.dialect, c.dialect);
  }
}

TEST(OdbcConnectString, NamesTheSettingOfItsDriver) {
  OdbcSettings s;
  s.oracleDriver = "Oracle 19 ODBC driver";
  // With defaults, the SQL Server target uses FreeTDS and names the key DriverSQLServer; the
  // Oracle target takes oracleDriver and names DriverOracle.
  const auto sql = BuildOdbcTarget(ConnectionString("PROVIDER=SQLOLEDB;Server=s;Database =E;"), {}, {}, s);
  EXPECT_EQ(sql.driver, "FreeTDS");
  EXPECT_EQ(sql.driverKey, "DriverSQLServer");
  const auto ora = BuildOdbcTarget(ConnectionString("Provider=OraOLEDB.Oracle.1;Data Source=V;"), {}, {}, s);
  EXPECT_EQ(ora.driver, "Oracle 19 ODBC driver");
  EXPECT_EQ(ora.driverKey, "DriverOracle");
  EXPECT_TRUE(ora.connectString.startsWith("DRIVER={Oracle 19 ODBC driver};"));
}

// A value typed by the operator can never add a keyword of its own.
TEST(OdbcConnectString, ValuesAreEscaped) {
  EXPECT_EQ(ado::odbc::OdbcValue("plain"), "plain");
  // A value holding ';' is wrapped in braces, so it stays one value.
  EXPECT_EQ(ado::odbc::OdbcValue("a;DATABASE=master"), "{a;DATABASE=master}");
  // A '}' inside a braced value is doubled: x};DRIVER={evil becomes {x}};DRIVER={evil}.
  EXPECT_EQ(ado::odbc::OdbcValue("x};DRIVER={evil"), "{x}};DRIVER={evil}");
  // Leading or trailing spaces also make the value braced.
  EXPECT_EQ(ado::odbc::OdbcValue(" padded "), "{ padded }");
  EXPECT_EQ(ado::odbc::OdbcValue(""), "");

  // The password p;UID=sa;PWD={} becomes {p;UID=sa;PWD={}}}: it is braced for the ';' and its '}'
  // is doubled, so UID stays u.
  const auto target = BuildOdbcTarget(ConnectionString("PROVIDER=SQLOLEDB;Server=s;Database =E;"), "u",
                                      "p;UID=sa;PWD={}", Settings("FreeTDS"));
  EXPECT_EQ(target.connectString,
            "DRIVER={FreeTDS};SERVER=s;DATABASE=E;TDS_Version=7.4;UID=u;PWD={p;UID=sa;PWD={}}};");
}

TEST(OdbcDiagnostics, StatesGiveTheNumbersTheRulesTest) {
  using ado::odbc::ErrorNumberFor;
  using ado::odbc::FailureKind;
  struct Case {
    const char *state;
    FailureKind kind;
    long number;
    bool connectionFailure;
  };
  // 08xxx and HYT0x states count as connection failures for either kind and map to Unspecified.
  // 28000 maps to Unspecified without counting as one, and the rest map by state to a specific
  // number.
  const Case cases[] = {
      {"08S01", FailureKind::Statement, runtime::err::Unspecified, true},
      {"08001", FailureKind::Connect, runtime::err::Unspecified, true},
      {"HYT00", FailureKind::Statement, runtime::err::Unspecified, true},
      {"HYT01", FailureKind::Connect, runtime::err::Unspecified, true},
      {"23000", FailureKind::Statement, runtime::err::IntegrityViolation, false},
      {"42S02", FailureKind::Statement, runtime::err::OperationCancelled, false},
      {"42000", FailureKind::Statement, runtime::err::CommandFailed, false},
      {"HY000", FailureKind::Statement, runtime::err::CommandFailed, false},
      {"28000", FailureKind::Connect, runtime::err::Unspecified, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(ErrorNumberFor(c.state, c.kind), c.number);
    EXPECT_EQ(ado::odbc::IsConnectionFailureState(c.state), c.connectionFailure);
  }
}

TEST(OdbcDiagnostics, ErrorNumberSkipsLeadingWarnings) {
  using ado::ErrorItem;
  // A leading 01000 warning with number 0 comes before the real failure. MakeError takes its
  // number from the failure but keeps both items.
  const QList<ErrorItem> items = {
      {0, "[FreeTDS][SQL Server]aviso", "s", "01000", 0},
      {runtime::err::IntegrityViolation, "[FreeTDS][SQL Server]duplicada", "s", "23000", 2627}};
  const auto error = ado::odbc::MakeError(items, ado::odbc::FailureKind::Statement, "s");
  EXPECT_EQ(error.number, runtime::err::IntegrityViolation);
  EXPECT_EQ(error.items.size(), 2);
}
