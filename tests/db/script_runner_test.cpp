#include "connection.h"
#include "db_fixture.h"
#include "odbc_settings.h"
#include "recordset.h"

using db::DB_Dll;

// An Oracle connection string whose driver setting points at the SQLite ODBC driver, so the
// script runner's pieces really execute.
class OracleScriptTest : public DbTest {
protected:
  void SetUp() override {
    DbTest::SetUp();
    previous = ado::CurrentOdbcSettings();
    ado::OdbcSettings settings = previous;
    settings.oracleDriver = QStringLiteral("SQLite3");
    ado::SetOdbcSettings(settings);
    DB_Dll &cn = db::SharedConnection();
    cn.gServidor = QStringLiteral("ORA#");
    cn.gDBName = dir.file(QStringLiteral("DEMO.db"));
    cn.gUsuario = QStringLiteral("U");
    cn.gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    cn.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(cn.gOpenFlag);
  }
  void TearDown() override {
    ado::SetOdbcSettings(previous);
    DbTest::TearDown();
  }
  long count(const QString &table) {
    QString sql = QStringLiteral("SELECT COUNT(*) AS N FROM ") + table;
    db::RecordsetPtr rs;
    db::SharedConnection().AbrirRecordset(sql, rs);
    return rs->Fields().Item(QStringLiteral("N")).Value().toLongLong();
  }
  ado::OdbcSettings previous;
};

TEST_F(OracleScriptTest, ScriptsAreCutIntoPiecesAndRunOneByOne) {
  DB_Dll &cn = db::SharedConnection();
  EXPECT_TRUE(cn.gCnn()->ConnectionString().startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;")));
  QString script = QStringLiteral(
      "SET NOCOUNT ON\r\nCREATE TABLE PRUEBA (A int)\r\nGO\r\nbegin transaction\r\n"
      "INSERT INTO PRUEBA VALUES (1)\r\nINSERT INTO PRUEBA VALUES (2)\r\nCOMMIT TRANSACTION\r\n"
      "IF NOT EXISTS (SELECT 1) INSERT INTO PRUEBA VALUES (3)");
  long affected = 10;
  cn.EjecutaConsultaSQL(script, &affected);
  // The IF NOT EXISTS piece is dropped; the INSERT after it is a piece of its own and runs.
  EXPECT_EQ(count(QStringLiteral("PRUEBA")), 3);
  EXPECT_EQ(affected, 10 + 3);  // increased, not reset
  EXPECT_TRUE(script.isEmpty());

  // A rolled-back piece leaves nothing.
  QString rolled = QStringLiteral("BEGIN TRANS\r\nDELETE FROM PRUEBA\r\nROLLBACK TRANS");
  cn.EjecutaConsultaSQL(rolled);
  EXPECT_EQ(count(QStringLiteral("PRUEBA")), 3);

  // A SELECT is no piece: nothing runs and the text comes back normalised.
  QString select = QStringLiteral("SELECT *\r\nFROM PRUEBA");
  cn.EjecutaConsultaSQL(select);
  EXPECT_EQ(select, QStringLiteral("SELECT * FROM PRUEBA"));

  EXPECT_TRUE(cn.ExisteCampoDB(QStringLiteral("PRUEBA"), QStringLiteral("CUALQUIERA")));
}

TEST_F(OracleScriptTest, AFailingPieceKeepsTheRestForTheCaller) {
  DB_Dll &cn = db::SharedConnection();
  QString script =
      QStringLiteral("CREATE TABLE P2 (A int) INSERT INTO NO_EXISTE VALUES (1) INSERT INTO P2 VALUES (1)");
  cn.EjecutaConsultaSQL(script);  // fails silently inside
  EXPECT_EQ(script, QStringLiteral("INSERT INTO NO_EXISTE VALUES (1) INSERT INTO P2 VALUES (1)"));
  EXPECT_EQ(count(QStringLiteral("P2")), 0);
}

TEST_F(OracleScriptTest, RecordsetsAreTranslatedUnlessAskedNotTo) {
  DB_Dll &cn = db::SharedConnection();
  QString sql = QStringLiteral("SELECT LEN('abc') AS N");
  db::RecordsetPtr rs;
  cn.AbrirRecordset(sql, rs);
  ASSERT_EQ(rs->State(), 1);
  EXPECT_EQ(rs->Fields().Item(QStringLiteral("N")).Value().toInt(), 3);
  EXPECT_EQ(sql, QStringLiteral("SELECT LEN('abc') AS N"));  // the caller keeps the untranslated text

  dialogs.expect(QStringLiteral("LEN"), ui::vbIgnore);
  cn.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, false);
  EXPECT_EQ(rs->State(), 0);

  // Statements go to the script runner: a recordset handed in is left as it was.
  const db::RecordsetPtr before = std::make_shared<ado::Recordset>();
  db::RecordsetPtr given = before;
  QString create = QStringLiteral("CREATE TABLE P3 (A int)");
  cn.EjecutaConsultaSQL(create, nullptr, &given);
  EXPECT_EQ(given, before);
  EXPECT_EQ(count(QStringLiteral("P3")), 0);
}

TEST_F(OracleScriptTest, AFailingPieceRollsBackTheTransactionItsScriptOpened) {
  DB_Dll &cn = db::SharedConnection();
  QString create = QStringLiteral("CREATE TABLE P4 (A int)");
  cn.EjecutaConsultaSQL(create);
  QString script = QStringLiteral(
      "BEGIN TRANSACTION\r\nINSERT INTO P4 VALUES (1)\r\nINSERT INTO NO_EXISTE VALUES (1)\r\nCOMMIT "
      "TRANSACTION");
  cn.EjecutaConsultaSQL(script);  // fails silently inside
  EXPECT_EQ(count(QStringLiteral("P4")), 0);
  // The connection is out of the transaction: the next statement stays written on its own.
  QString insert = QStringLiteral("INSERT INTO P4 VALUES (2)");
  cn.EjecutaConsultaSQL(insert);
  cn.gCnn()->Close();
  cn.OpenServerADODB(false, 3, QString(), false, false);
  EXPECT_EQ(count(QStringLiteral("P4")), 1);
}
