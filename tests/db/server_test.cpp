// The connection class against a scripted SQL Server (the TDS stand-in of the ODBC tests): what
// reaches the server as text, how often a lost connection is tried again, and the warnings that
// come with a successful statement.
#include <atomic>
#include <functional>

#include "../odbc/fake_tds_server.h"
#include "connection.h"
#include "db_fixture.h"
#include "lookup_statements.h"
#include "recordset.h"

using db::DB_Dll;
using ui::testing::ProgramEnded;
using ui::testing::ScopedEndProgram;

namespace {

// This native number is sent by answer() with the truncation info message and looked for again in
// Errors.
constexpr long kTruncation = 8152;

// The fixture drives a fake TDS server whose answer() chooses each reply from the statement text.
// It counts log-ins and remembers once a statement containing LOST has dropped the link.
class ServerTest : public DbTest {
protected:
  // "LOST" drops the link; once it is lost, every later log-in is dropped too (its first
  // statement, the date format, never gets an answer).
  tds::Answer answer(const QString &sql) {
    using namespace tds;
    // Each log-in sends SET DATEFORMAT first, so logins_ counts connections. For example, after
    // LOST the second log-in raises logins_ to 2, and because lost_ is set it is dropped.
    if (sql.startsWith(QLatin1String("SET DATEFORMAT"))) {
      if (++logins_ > 1 && lost_) return {Answer::Drop, {}};
      return {Answer::Reply, Done(DoneFinal)};
    }
    if (sql.contains(QLatin1String("LOST"))) {
      lost_ = true;
      return {Answer::Drop, {}};
    }
    // UPDATE_TRUNC succeeds with a count of 1 but carries the info message along with it.
    if (sql.startsWith(QLatin1String("UPDATE_TRUNC")))
      return {Answer::Reply,
              Info(kTruncation, "String or binary data would be truncated.") + Done(DoneCount, 1)};
    if (sql.startsWith(QLatin1String("SELECT")))
      return {Answer::Reply,
              ResultSet({{"Codigo", ColumnKind::NVarChar, 10}}, {{QStringLiteral("A")}}, false)};
    return {Answer::Reply, Done(DoneCount, 1)};
  }

  // This points the shared connection at the fake server's local port and opens it, failing the
  // test if gOpenFlag stays false.
  DB_Dll &connected() {
    DB_Dll &cn = db::SharedConnection();
    cn.gServidor = QStringLiteral("127.0.0.1,%1").arg(server.port());
    cn.gDBName = QStringLiteral("EMPRESA");
    cn.gUsuario = QStringLiteral("sa");
    cn.gUserPassWord = QStringLiteral("clave");
    cn.OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(cn.gOpenFlag);
    return cn;
  }
  // This is the number of log-ins after the first, which counts the reconnect attempts.
  int reconnects() const { return logins_ - 1; }

  std::atomic<int> logins_{0};
  std::atomic<bool> lost_{false};
  tds::FakeServer server{[this](const QString &sql) { return answer(sql); }};
};

TEST_F(ServerTest, LostConnectionIsTriedAgainBeforeAsking) {
  struct Case {
    const char *routine;
    std::function<void(DB_Dll &)> run;
    // Each list holds the reconnect count at the moment each question appears. For the two
    // statement routines, that is 4 attempts before the first question and one more after Yes.
    QList<int> attemptsAtEachQuestion;  // Yes, then No
  };
  const Case cases[] = {
      {"EjecutaConsultaSQL",
       [](DB_Dll &cn) {
         QString sql = QStringLiteral("UPDATE LOST SET A = 1");
         cn.EjecutaConsultaSQL(sql);
       },
       {4, 5}},
      {"AbrirRecordset",
       [](DB_Dll &cn) {
         QString sql = QStringLiteral("SELECT * FROM LOST");
         db::RecordsetPtr rs;
         cn.AbrirRecordset(sql, rs);
       },
       {4, 5}},
      {"ExisteEnTablaST",
       [](DB_Dll &cn) { cn.ExisteEnTablaST(QStringLiteral("LOST"), QStringLiteral("A")); },
       {2, 3}},
      {"ExisteEnTabla",
       [](DB_Dll &cn) { cn.ExisteEnTabla(QStringLiteral("LOST"), QStringLiteral("A")); },
       {2, 3}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.routine);
    // The counters are reset, and the shared connection is released at the end of each case, so
    // every case starts from a fresh log-in.
    lost_ = false;
    logins_ = 0;
    DB_Dll &cn = connected();
    QList<int> attempts;
    // The hook takes a snapshot of reconnects() as each question is shown.
    dialogs.onMessage = [&](const QString &) { attempts << reconnects(); };
    dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbYes);
    dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbNo);
    ScopedEndProgram end;
    EXPECT_THROW(c.run(cn), ProgramEnded);
    EXPECT_EQ(attempts, c.attemptsAtEachQuestion);
    dialogs.onMessage = nullptr;
    db::ReleaseSharedConnection();
  }
}

TEST_F(ServerTest, StatementsMentioningTransAreLeftToTheCaller) {
  DB_Dll &cn = connected();
  // A truncation warning alone is cleared, unless the statement is part of a transaction.
  QString plain = QStringLiteral("UPDATE_TRUNC");
  long affected = 0;
  cn.EjecutaConsultaSQL(plain, &affected);
  EXPECT_EQ(affected, 1);
  EXPECT_EQ(cn.gCnn()->Errors().Count(), 0);
  // The word TRANS inside the comment is enough for the warning to be kept in Errors.
  QString trans = QStringLiteral("UPDATE_TRUNC /* TRANS */");
  cn.EjecutaConsultaSQL(trans, &affected);
  ASSERT_EQ(cn.gCnn()->Errors().Count(), 1);
  EXPECT_EQ(cn.gCnn()->Errors().Item(0).nativeError, kTruncation);

  // A lost connection inside a transaction is not re-opened behind the caller's back.
  QString lost = QStringLiteral("UPDATE LOST SET A = 1 -- TRANS");
  // The LOST statement drops the link, and because TRANS appears in its text no log-in follows, no
  // question is shown, and native error 11 is left in Errors.
  cn.EjecutaConsultaSQL(lost);
  EXPECT_EQ(reconnects(), 0);
  ASSERT_GE(cn.gCnn()->Errors().Count(), 1);
  EXPECT_EQ(cn.gCnn()->Errors().Item(0).nativeError, 11);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(ServerTest, WarningsOfASuccessfulStatementReachErrors) {
  DB_Dll &cn = connected();
  long affected = 0;
  // This executes directly on the connection object, bypassing DB_Dll's own handling.
  cn.gCnn()->Execute(QStringLiteral("UPDATE_TRUNC"), &affected);
  EXPECT_EQ(affected, 1);
  ASSERT_EQ(cn.gCnn()->Errors().Count(), 1);
  const ado::ErrorItem &warning = cn.gCnn()->Errors().Item(0);
  EXPECT_EQ(warning.nativeError, kTruncation);
  // The warning keeps its native number and also arrives with number 265929 and SQLSTATE 22001.
  EXPECT_EQ(warning.number, 265929);
  EXPECT_EQ(warning.sqlState, QStringLiteral("22001"));
  EXPECT_TRUE(warning.description.endsWith(QStringLiteral("String or binary data would be truncated.")));
  // The next statement starts with an empty collection.
  cn.gCnn()->Execute(QStringLiteral("UPDATE T SET A = 1"));
  EXPECT_EQ(cn.gCnn()->Errors().Count(), 0);
}

TEST_F(ServerTest, StatementTextsAsTheServerReceivesThem) {
  DB_Dll &cn = connected();
  // A NOT NULL column with a default gets a constraint named DF_<table>_<column>. A nullable
  // column ends in "Null ".
  cn.AddField(QStringLiteral("TA_X"), QStringLiteral("CAMPO"), QStringLiteral("varchar(10)"), false,
              QStringLiteral("'A'"));
  cn.AddField(QStringLiteral("TA_X"), QStringLiteral("OTRO"), QStringLiteral("int"), true);
  // An Oracle connection string: the existence test translates its own statement, not the caller's.
  cn.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=U;Password=P;");
  EXPECT_TRUE(cn.ExisteEnTabla(QStringLiteral("TA_X"), QStringLiteral("A")));
  db::RecordsetPtr rs = std::make_shared<ado::Recordset>();
  EXPECT_TRUE(cn.ExisteEnTabla(QStringLiteral("TA_X"), QStringLiteral("A"), QStringLiteral("Codigo"), &rs));

  // This rebuilds the search statement with the column "Codigo", type 8 and no condition.
  const QString search = db::ExisteEnTablaStatement(QStringLiteral("TA_X"), QStringLiteral("A"),
                                                    QStringLiteral("Codigo"), 8, {});
  const QString translated = cn.ORACLE_Dicc(search);
  // The translation must differ from the original so that the two batches can be told apart.
  ASSERT_NE(translated, search);
  const QStringList batches = server.batches();
  ASSERT_GE(batches.size(), 4);
  // The ExisteEnTabla call without a recordset reached the server as the ORACLE_Dicc translation.
  // The call with a handed-in recordset arrived untranslated.
  EXPECT_EQ(batches.mid(batches.size() - 4),
            (QStringList{
                "ALTER TABLE dbo.TA_X ADD CAMPO varchar(10) Not Null  CONSTRAINT DF_TA_X_CAMPO DEFAULT ('A')",
                "ALTER TABLE dbo.TA_X ADD OTRO int Null ", translated, search}));
}

}  // namespace
