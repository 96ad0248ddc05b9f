// The provider through the SQLite ODBC driver (odbcinst entry "SQLite3") configured as the
// SQL Server driver: the real ODBC path, without a server.
#include <gtest/gtest.h>

#include <QDateTime>

#include "currency.h"
#include "odbc_test_support.h"
#include "qt_gtest.h"
#include "runtime_error.h"
#include "temp_program_dir.h"
#include "variant_util.h"

using ado::ConnectionString;
using ado::ErrorItem;
using ado::ProviderError;

namespace {

// Puts the SQLite driver under the SQL Server setting, so an SQLOLEDB string reaches it with
// Database as the file path. The dialect becomes Sqlite, as the connection-string test checks.
ado::OdbcSettings SqliteAsSqlServer() {
  ado::OdbcSettings s;
  s.sqlServerDriver = "SQLite3";
  return s;
}

class OdbcSqlite : public ::testing::Test {
protected:
  // A fresh provider for each test; the ASSERT stops the test if opening failed.
  void SetUp() override {
    provider = ado::MakeOdbcProvider();
    provider->open(ConnectionString(connectionText()), {}, {}, 5);
    ASSERT_TRUE(provider->isOpen());
  }

  QString connectionText() const {
    // The database file lies in dir, so it outlives a close and reopen within one test.
    return "PROVIDER=SQLOLEDB;Server=local;Database =" + dir.file("empresa.db") + ";UId=sa;Pwd=x;";
  }

  ado::ExecResult exec(const QString &sql, const QVariantList &params = {}) {
    return provider->execute(sql, params, 30);
  }

  // Expects exactly one result set and returns its rows. With no result set it returns no rows, so
  // callers can still compare.
  QList<QList<QVariant>> rows(const QString &sql, const QVariantList &params = {}) {
    const auto result = exec(sql, params);
    EXPECT_EQ(result.resultSets.size(), 1);
    return result.resultSets.isEmpty() ? QList<QList<QVariant>>() : result.resultSets.first().rows;
  }

  // Declared first, so it is destroyed last, after the settings and the provider.
  TempProgramDir dir;
  ScopedOdbcSettings settings{SqliteAsSqlServer()};
  std::unique_ptr<ado::Provider> provider;
};

TEST_F(OdbcSqlite, StatementsReportTheRowsTheyChanged) {
  exec("CREATE TABLE clientes (id int PRIMARY KEY, nombre varchar(30) NOT NULL, saldo money)");
  // One row inserted gives 1, and the UPDATE of both rows below gives 2.
  EXPECT_EQ(exec("INSERT INTO clientes VALUES (1, 'Ana', 10)").recordsAffected, 1);
  EXPECT_EQ(exec("INSERT INTO clientes VALUES (2, 'Luis', 20)").recordsAffected, 1);
  EXPECT_EQ(exec("UPDATE clientes SET saldo = saldo + 1").recordsAffected, 2);
  // The driver answers SQL_NO_DATA for a searched change that finds nothing: zero rows, not "none".
  EXPECT_EQ(exec("DELETE FROM clientes WHERE id = 99").recordsAffected, 0);

  const auto select = exec("SELECT nombre FROM clientes ORDER BY id");
  // A SELECT changes nothing, so it reports -1 rather than 0.
  EXPECT_EQ(select.recordsAffected, -1);
  ASSERT_EQ(select.resultSets.size(), 1);
  EXPECT_EQ(select.resultSets[0].rows, (QList<QList<QVariant>>{{QString("Ana")}, {QString("Luis")}}));

  // Nothing is left behind: the same file opens again after close.
  provider->close();
  EXPECT_FALSE(provider->isOpen());
  provider->open(ConnectionString(connectionText()), {}, {}, 5);
  EXPECT_EQ(rows("SELECT count(*) FROM clientes"), (QList<QList<QVariant>>{{qlonglong(2)}}));
}

TEST_F(OdbcSqlite, ColumnTypesSizesAndValues) {
  exec(
      "CREATE TABLE tipos (c_int int, c_varchar varchar(20), c_money money, c_datetime datetime, c_bit bit, "
      "c_bigint bigint, c_smallint smallint, c_tinyint tinyint, c_float float, c_text text, c_date date, "
      "c_time time, c_numeric numeric(8,3), c_blob blob)");
  exec(
      "INSERT INTO tipos VALUES (42, 'año €', 1234.5, '2024-01-02 03:04:05.250', 1, 123456789012, 7, 3, "
      "1.25, "
      "'largo', '2024-05-06', '10:11:12', 2.5, x'00ff10')");
  // Only c_int is named, so every column of this row is NULL.
  exec("INSERT INTO tipos (c_int) VALUES (NULL)");
  const auto result = exec("SELECT * FROM tipos");
  ASSERT_EQ(result.resultSets.size(), 1);
  const auto &set = result.resultSets[0];
  ASSERT_EQ(set.rows.size(), 2);

  struct Expect {
    const char *name;
    int type;
    long size;
    QVariant value;
  };
  // Each entry gives a column's name, ADO type, defined size and first-row value. A date reads
  // back as midnight of that day and a time on 1899-12-30.
  const Expect expected[] = {
      {"c_int", ado::adInteger, 4, qlonglong(42)},
      {"c_varchar", ado::adVarChar, 20, QString("año €")},
      {"c_money", ado::adCurrency, 8, 1234.5},  // by its type name
      {"c_datetime", ado::adDBTimeStamp, 16, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 250))},
      {"c_bit", ado::adBoolean, 2, true},
      {"c_bigint", ado::adBigInt, 8, qlonglong(123456789012)},
      {"c_smallint", ado::adSmallInt, 2, qlonglong(7)},
      {"c_tinyint", ado::adTinyInt, 1, qlonglong(3)},
      {"c_float", ado::adDouble, 8, 1.25},
      {"c_text", ado::adLongVarChar, 65536, QString("largo")},
      {"c_date", ado::adDBDate, 6, QDateTime(QDate(2024, 5, 6), QTime(0, 0))},
      {"c_time", ado::adDBTime, 6, QDateTime(QDate(1899, 12, 30), QTime(10, 11, 12))},
      {"c_numeric", ado::adDouble, 8, 2.5},  // this driver calls numeric a double
      {"c_blob", ado::adBinary, 255, QByteArray("\x00\xff\x10", 3)},
  };
  // The table must cover every column, in order.
  ASSERT_EQ(set.columns.size(), qsizetype(std::size(expected)));
  for (qsizetype i = 0; i < set.columns.size(); ++i) {
    const Expect &e = expected[i];
    SCOPED_TRACE(e.name);
    EXPECT_EQ(set.columns[i].name, e.name);
    EXPECT_EQ(set.columns[i].type, e.type);
    EXPECT_EQ(set.columns[i].definedSize, e.size);
    EXPECT_EQ(set.rows[0][i], e.value);
    // The type id is checked apart because QVariant equality compares numbers by value, so an int
    // 42 would also match qlonglong(42).
    EXPECT_EQ(set.rows[0][i].typeId(), e.value.typeId());
    // The second row is NULL in every column, whatever its type.
    EXPECT_TRUE(runtime::IsNull(set.rows[1][i]));
  }
}

TEST_F(OdbcSqlite, LongTextArrivesWhole) {
  exec("CREATE TABLE notas (texto text)");
  QString text;
  // 3000 pieces of at least 11 characters each, with í, ñ and €, give well over 20000 UTF-16
  // units; the ASSERT guards that premise.
  for (int i = 0; i < 3000; ++i) text += QString("línea %1 ñ€;").arg(i);
  ASSERT_GT(text.size(), 20000);
  // Sent as a bound parameter rather than inline, so its ';' characters stay data.
  exec("INSERT INTO notas VALUES (?)", {text});
  EXPECT_EQ(rows("SELECT texto FROM notas"), (QList<QList<QVariant>>{{text}}));
}

TEST_F(OdbcSqlite, ParametersStayData) {
  exec(
      "CREATE TABLE datos (t varchar(40), n int, b bigint, d float, f datetime, x bit, z varchar(5), "
      "m money)");
  // The text looks like SQL that would end the statement and drop the table. Bound as a parameter,
  // it is stored verbatim and later found by equality.
  const QVariantList params = {QString("O'Brien'); DROP TABLE datos; --"),
                               7,
                               qlonglong(9000000000),
                               2.75,
                               QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15)),
                               true,
                               runtime::Null(),
                               QVariant::fromValue(runtime::Currency::fromRaw(123456))};
  // Eight parameters, one per column in order; z gets the NULL.
  EXPECT_EQ(exec("INSERT INTO datos VALUES (?, ?, ?, ?, ?, ?, ?, ?)", params).recordsAffected, 1);
  const auto got = rows("SELECT t, n, b, d, f, x, z, m FROM datos WHERE t = ?", {params[0]});
  ASSERT_EQ(got.size(), 1);
  // The raw currency 123456 reads back as 12.3456 (divided by 10000) from the money column, and
  // 9000000000, beyond 32 bits, stays exact as bigint.
  EXPECT_EQ(got[0], (QList<QVariant>{params[0], qlonglong(7), qlonglong(9000000000), 2.75, params[4], true,
                                     runtime::Null(), 12.3456}));
  // A date alone binds as midnight of that day.
  EXPECT_EQ(rows("SELECT count(*) FROM datos WHERE f > ?", {QDate(2024, 2, 29)}),
            (QList<QList<QVariant>>{{qlonglong(1)}}));
}

TEST_F(OdbcSqlite, EveryDiagnosticIsAnItem) {
  exec("CREATE TABLE claves (id int PRIMARY KEY, nombre varchar(10) NOT NULL)");
  exec("INSERT INTO claves VALUES (1, 'uno')");

  struct Case {
    const char *sql;
    const char *text;
    long native;
  };
  // This driver reports every statement failure as HY000 with SQLite's own result code.
  const Case cases[] = {
      {"SELECT * FROM no_existe", "no such table: no_existe", 1},
      {"INSERT INTO claves VALUES (1, 'otra')", "UNIQUE constraint failed: claves.id", 19},
      {"INSERT INTO claves (id) VALUES (2)", "NOT NULL constraint failed: claves.nombre", 19},
      {"SELEC 1", "syntax error", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sql);
    const ProviderError e = ErrorOf([&] { exec(c.sql); });
    // Each failure yields exactly one item with CommandFailed, state HY000 and SQLite's result
    // code as the native error.
    ASSERT_EQ(e.items.size(), 1);
    const ErrorItem &item = e.items[0];
    EXPECT_EQ(e.number, runtime::err::CommandFailed);
    EXPECT_EQ(item.number, runtime::err::CommandFailed);
    EXPECT_EQ(item.sqlState, "HY000");
    EXPECT_EQ(item.nativeError, c.native);
    EXPECT_TRUE(item.description.startsWith("[SQLite]")) << item.description.toStdString();
    EXPECT_TRUE(item.description.contains(c.text)) << item.description.toStdString();
    // The source is the SQL Server provider's name, though SQLite answered.
    EXPECT_EQ(item.source, "Microsoft OLE DB Provider for SQL Server");
  }
  // The connection stays usable after failures.
  EXPECT_EQ(rows("SELECT count(*) FROM claves"), (QList<QList<QVariant>>{{qlonglong(1)}}));
}

TEST_F(OdbcSqlite, SeveralStatementsInOneTextAreTheDriversRefusal) {
  exec("CREATE TABLE a (x int)");
  // The driver rejects the whole text, so the first INSERT never runs and the count stays 0.
  const ProviderError e = ErrorOf([&] { exec("INSERT INTO a VALUES (1); INSERT INTO a VALUES (2)"); });
  ASSERT_FALSE(e.items.isEmpty());
  EXPECT_TRUE(e.items[0].description.contains("only one SQL statement allowed"));
  EXPECT_EQ(rows("SELECT count(*) FROM a"), (QList<QList<QVariant>>{{qlonglong(0)}}));
}

TEST_F(OdbcSqlite, Transactions) {
  exec("CREATE TABLE mov (id int)");
  provider->beginTransaction(5);
  exec("INSERT INTO mov VALUES (1)");
  // Rollback discards the insert of 1, so the count below is 0.
  provider->rollbackTransaction();
  EXPECT_EQ(rows("SELECT count(*) FROM mov"), (QList<QList<QVariant>>{{qlonglong(0)}}));

  provider->beginTransaction(5);
  exec("INSERT INTO mov VALUES (2)");
  // A second begin while one is open fails, and so does the commit below once none is open.
  EXPECT_EQ(ErrorOf([&] { provider->beginTransaction(5); }).number, runtime::err::Unspecified);
  provider->commitTransaction(5);
  EXPECT_EQ(rows("SELECT id FROM mov"), (QList<QList<QVariant>>{{qlonglong(2)}}));
  EXPECT_EQ(ErrorOf([&] { provider->commitTransaction(5); }).number, runtime::err::Unspecified);

  // Autocommit is back: a second connection sees the row of a statement without a transaction.
  exec("INSERT INTO mov VALUES (3)");
  auto other = ado::MakeOdbcProvider();
  other->open(ConnectionString(connectionText()), {}, {}, 5);
  // Another connection sees rows 2 and 3, so the insert made outside a transaction was committed.
  EXPECT_EQ(other->execute("SELECT count(*) FROM mov", {}, 5).resultSets[0].rows,
            (QList<QList<QVariant>>{{qlonglong(2)}}));
}

TEST_F(OdbcSqlite, ExecuteExpectingKeepsOnlyTheExpectedCount) {
  exec("CREATE TABLE doc (id int, estado varchar(1))");
  exec("INSERT INTO doc VALUES (1, 'P')");
  exec("INSERT INTO doc VALUES (2, 'P')");

  // Two rows where one was expected: undone.
  EXPECT_EQ(provider->executeExpecting("UPDATE doc SET estado = 'E'", {}, 1, 30), 2);
  EXPECT_EQ(rows("SELECT count(*) FROM doc WHERE estado = 'E'"), (QList<QList<QVariant>>{{qlonglong(0)}}));
  EXPECT_EQ(provider->executeExpecting("UPDATE doc SET estado = 'E' WHERE id = ?", {1}, 1, 30), 1);
  EXPECT_EQ(rows("SELECT id FROM doc WHERE estado = 'E'"), (QList<QList<QVariant>>{{qlonglong(1)}}));
  // Zero rows against an expected 1 returns 0, and nothing changes either way.
  EXPECT_EQ(provider->executeExpecting("UPDATE doc SET estado = 'E' WHERE id = 9", {}, 1, 30), 0);

  // Inside the caller's transaction only the statement is undone; the transaction goes on.
  provider->beginTransaction(5);
  exec("INSERT INTO doc VALUES (3, 'P')");
  // 3 rows against an expected 1: only this update is undone, row 1 keeps E, and the transaction
  // stays open for the next statement.
  EXPECT_EQ(provider->executeExpecting("UPDATE doc SET estado = 'X'", {}, 1, 30), 3);
  EXPECT_EQ(provider->executeExpecting("UPDATE doc SET estado = 'Y' WHERE id = 3", {}, 1, 30), 1);
  provider->commitTransaction(5);
  // After commit, row 1 keeps the earlier E, row 2 stays P and row 3 has Y.
  EXPECT_EQ(rows("SELECT id, estado FROM doc ORDER BY id"),
            (QList<QList<QVariant>>{
                {qlonglong(1), QString("E")}, {qlonglong(2), QString("P")}, {qlonglong(3), QString("Y")}}));

  // A failing statement leaves autocommit on and nothing half done.
  EXPECT_EQ(
      ErrorOf([&] { provider->executeExpecting("UPDATE no_existe SET a = 1", {}, 1, 30); }).items.size(), 1);
  // A second connection counting all four rows shows that the failed call left no transaction
  // open.
  exec("INSERT INTO doc VALUES (4, 'P')");
  auto other = ado::MakeOdbcProvider();
  other->open(ConnectionString(connectionText()), {}, {}, 5);
  EXPECT_EQ(other->execute("SELECT count(*) FROM doc", {}, 5).resultSets[0].rows,
            (QList<QList<QVariant>>{{qlonglong(4)}}));
}

TEST_F(OdbcSqlite, Schema) {
  exec("CREATE TABLE V_MV_CPTE (IDCPTE int PRIMARY KEY, NUMERO varchar(12) NOT NULL, IMPORTE money)");
  exec("CREATE TABLE VXMVXCPTE (a int)");  // "_" must not act as a wildcard
  exec("CREATE TABLE LINEAS (IDCPTE int, RENGLON int, DETALLE text, PRIMARY KEY (IDCPTE, RENGLON))");
  exec("CREATE VIEW V_PENDIENTES AS SELECT IDCPTE FROM V_MV_CPTE");

  const auto tables = provider->openSchema(ado::adSchemaTables, {});
  QStringList names;
  // Columns 2 and 3 of each row hold the table name and its type.
  for (const auto &row : tables.rows) names << row[2].toString() + ":" + row[3].toString();
  names.sort();
  EXPECT_EQ(names, (QStringList{"LINEAS:TABLE", "VXMVXCPTE:TABLE", "V_MV_CPTE:TABLE", "V_PENDIENTES:VIEW"}));
  EXPECT_EQ(tables.columns[2].name, "TABLE_NAME");

  // The third restriction is the table name. The lower-case name still matches, and VXMVXCPTE does
  // not, so '_' is taken literally.
  const auto one = provider->openSchema(ado::adSchemaTables, {QVariant(), QVariant(), "v_mv_cpte"});
  ASSERT_EQ(one.rows.size(), 1);
  EXPECT_EQ(one.rows[0][2], QString("V_MV_CPTE"));
  // The fourth restriction is the type; only the view matches VIEW.
  const auto views = provider->openSchema(ado::adSchemaTables, {QVariant(), QVariant(), QVariant(), "VIEW"});
  ASSERT_EQ(views.rows.size(), 1);
  EXPECT_EQ(views.rows[0][2], QString("V_PENDIENTES"));

  const auto columns = provider->openSchema(ado::adSchemaColumns, {QVariant(), QVariant(), "V_MV_CPTE"});
  QStringList header;
  for (const auto &c : columns.columns) header << c.name;
  EXPECT_EQ(header,
            (QStringList{"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME", "ORDINAL_POSITION",
                         "IS_NULLABLE", "DATA_TYPE", "CHARACTER_MAXIMUM_LENGTH"}));
  ASSERT_EQ(columns.rows.size(), 3);
  // Row 1 is NUMERO: ordinal 2, not nullable, adVarChar, 12 characters.
  const QList<QVariant> numero = columns.rows[1];
  EXPECT_EQ(numero[3], QString("NUMERO"));
  EXPECT_EQ(numero[4], qlonglong(2));
  EXPECT_EQ(numero[5], false);
  EXPECT_EQ(numero[6], qlonglong(ado::adVarChar));
  EXPECT_EQ(numero[7], qlonglong(12));
  EXPECT_EQ(columns.rows[0][6], qlonglong(ado::adInteger));
  // An int column has no character length, so that cell is NULL.
  EXPECT_TRUE(runtime::IsNull(columns.rows[0][7]));
  EXPECT_EQ(columns.rows[2][6], qlonglong(ado::adCurrency));

  // The fourth restriction filters by column name, also without regard to case.
  const auto single =
      provider->openSchema(ado::adSchemaColumns, {QVariant(), QVariant(), "V_MV_CPTE", "importe"});
  ASSERT_EQ(single.rows.size(), 1);
  EXPECT_EQ(single.rows[0][3], QString("IMPORTE"));

  EXPECT_EQ(provider->primaryKey("V_MV_CPTE"), QStringList{"IDCPTE"});
  // The schema prefix and brackets are stripped, and a composite key comes back in column order.
  EXPECT_EQ(provider->primaryKey("dbo.[LINEAS]"), (QStringList{"IDCPTE", "RENGLON"}));
  // A view has no primary key, so the list is empty and no error is raised.
  EXPECT_EQ(provider->primaryKey("V_PENDIENTES"), QStringList());
}

TEST(OdbcProvider, ClosedProviderRefusesWork) {
  auto provider = ado::MakeOdbcProvider();
  EXPECT_FALSE(provider->isOpen());
  // A provider never opened answers work with ObjectClosed.
  EXPECT_EQ(ErrorOf([&] { provider->execute("SELECT 1", {}, 5); }).number, runtime::err::ObjectClosed);
  EXPECT_EQ(ErrorOf([&] { provider->openSchema(ado::adSchemaTables, {}); }).number,
            runtime::err::ObjectClosed);
  provider->close();  // closing twice is harmless
}

TEST(OdbcProvider, DriverNotInstalledNamesTheSetting) {
  struct Case {
    QString connection;
    const char *key;
    QString driver;
  };
  ado::OdbcSettings s;
  s.sqlServerDriver = "Controlador Inexistente";
  const Case cases[] = {
      {"PROVIDER=SQLOLEDB;Server=srv;Database =E;UId=a;Pwd=b;", "DriverSQLServer", "Controlador Inexistente"},
      // The built-in Oracle driver name is not installed on this machine.
      {"Provider=OraOLEDB.Oracle.1;Data Source=V;User Id=a;Password=b;", "DriverOracle", "Oracle"},
  };
  // These settings hold for the whole loop. oracleDriver is unset, so the Oracle case uses the
  // built-in name.
  ScopedOdbcSettings scoped(s);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.connection.toStdString());
    auto provider = ado::MakeOdbcProvider();
    const ProviderError e = ErrorOf([&] { provider->open(ConnectionString(c.connection), {}, {}, 5); });
    ASSERT_GE(e.items.size(), 2);  // ours, then what the driver manager said
    EXPECT_EQ(e.number, runtime::err::Unspecified);
    // The first item names the missing driver and the settings key to change.
    EXPECT_EQ(
        e.items[0].description,
        QString("El controlador ODBC \"%1\" no está instalado. Revise la clave %2 de la sección [Conexion] "
                "de CN000pr.INI.")
            .arg(c.driver, c.key));
    // The second item is the driver manager's own message.
    EXPECT_TRUE(e.items[1].description.contains("[unixODBC]")) << e.items[1].description.toStdString();
    EXPECT_FALSE(provider->isOpen());
  }
}

}  // namespace
