// The SQL Server path through the FreeTDS driver (odbcinst entry "FreeTDS", the default
// setting): log-in time-out against a silent server, and scripted answers from a small
// TDS stand-in for what the SQLite driver cannot show (several results, server errors).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDateTime>
#include <QElapsedTimer>

#include "fake_tds_server.h"
#include "odbc_test_support.h"
#include "qt_gtest.h"
#include "runtime_error.h"
#include "variant_util.h"

using ado::ConnectionString;
using ado::ProviderError;

namespace {

// The port follows a comma, which BuildOdbcTarget splits into PORT for FreeTDS, so the driver
// reaches the loopback port given.
QString SqlServerString(int port) {
  return QString("PROVIDER=SQLOLEDB;Server=127.0.0.1,%1;Database =EMPRESA;UId=sa;Pwd=clave;").arg(port);
}

// A port that accepts connections and never says a word; or, closed, one that refuses them.
class Listener {
public:
  explicit Listener(bool listening) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Binding to port 0 on loopback lets the kernel pick a free port, which getsockname reads
    // back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length);
    port_ = ntohs(address.sin_port);
    // The kernel completes the handshake of queued connections without accept().
    if (listening) {
      ::listen(fd_, 8);
    } else {
      ::close(fd_);
      // Closed once its port is known, so a connection to that port finds no listener and is
      // refused.
      fd_ = -1;
    }
  }
  ~Listener() {
    if (fd_ >= 0) ::close(fd_);
  }
  int port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
};

TEST(OdbcFreeTds, UnreachableOrSilentServerFailsWithinTheLoginTimeout) {
  ScopedOdbcSettings settings{ado::OdbcSettings{}};
  struct Case {
    bool listening;
    const char *firstState;
  };
  // A listener that never answers lets the login time out with HYT00; a closed port fails with
  // 08S01.
  for (const Case c : {Case{true, "HYT00"}, Case{false, "08S01"}}) {
    SCOPED_TRACE(c.firstState);
    Listener listener(c.listening);
    auto provider = ado::MakeOdbcProvider();
    QElapsedTimer clock;
    clock.start();
    // The last argument of open is the login timeout, 2 here.
    const ProviderError e =
        ErrorOf([&] { provider->open(ConnectionString(SqlServerString(listener.port())), {}, {}, 2); });
    // A bound for correctness on a loaded machine, not a speed measure.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(e.number, runtime::err::Unspecified);
    ASSERT_FALSE(e.items.isEmpty());
    EXPECT_EQ(e.items[0].sqlState, c.firstState);
    // Every item, not only the first, must carry native error 11, the Unspecified number and the
    // driver's prefix.
    for (const auto &item : e.items) {
      EXPECT_EQ(item.nativeError, 11) << item.description.toStdString();
      EXPECT_EQ(item.number, runtime::err::Unspecified);
      EXPECT_TRUE(item.description.startsWith("[FreeTDS]")) << item.description.toStdString();
    }
    EXPECT_FALSE(provider->isOpen());
  }
}

// CLIENTE's 20 characters travel as a 40-byte declared size, yet the provider reports definedSize
// 20.
const QList<tds::ColumnDef> kDocumentColumns = {{"IDCPTE", tds::ColumnKind::Int},
                                                {"CLIENTE", tds::ColumnKind::NVarChar, 20},
                                                {"IMPORTE", tds::ColumnKind::Money},
                                                {"FECHA", tds::ColumnKind::DateTime},
                                                {"KILOS", tds::ColumnKind::Float}};

// Picks the reply by the start of the batch text. Anything else, such as the provider's own SET
// statements, gets a bare final DONE.
tds::Answer Script(const QString &sql) {
  using namespace tds;
  if (sql.startsWith("SELECT_DOCS")) {
    // The second row is NULL in every column except IDCPTE.
    return {
        Answer::Reply,
        ResultSet(kDocumentColumns,
                  {{1, QString("Almacén Núñez"), 1234.5, QDateTime(QDate(2024, 3, 15), QTime(10, 30)), 2.5},
                   {2, runtime::Null(), runtime::Null(), runtime::Null(), runtime::Null()}},
                  false)};
  }
  // A DONE with the count bit and 0 rows, which differs from a DONE with no count at all.
  if (sql.startsWith("UPDATE_NONE")) return {Answer::Reply, Done(DoneCount, 0)};
  if (sql.startsWith("ZERO_THEN_SELECT")) {
    // DoneMore on the first DONE tells the client that a result set follows.
    return {Answer::Reply, Done(DoneCount | DoneMore, 0) + ResultSet({{"N", ColumnKind::Int}}, {{5}}, false)};
  }
  if (sql.startsWith("BATCH")) {
    // UPDATE (2 rows); SELECT; UPDATE (nothing); SELECT
    const QList<ColumnDef> one = {{"N", ColumnKind::Int}};
    // Only the first DONE reports changed rows, and the test expects recordsAffected 2 from the
    // whole reply.
    return {Answer::Reply, Done(DoneCount | DoneMore, 2) + ResultSet(one, {{7}}, true) +
                               Done(DoneCount | DoneMore, 0) + ResultSet(one, {{8}, {9}}, false)};
  }
  if (sql.startsWith("DUPLICATE")) {
    // The error comes first, then an info message, then a DONE with the error flag; the test
    // expects two items from it.
    return {Answer::Reply, Error(2627, 14, "Violation of PRIMARY KEY constraint 'PK_CAJAS'.") +
                               Info(3621, "The statement has been terminated.") + Done(DoneError)};
  }
  if (sql.startsWith("MISSING")) {
    return {Answer::Reply, Error(208, 16, "Invalid object name 'NO_EXISTE'.") + Done(DoneError)};
  }
  if (sql.startsWith("TRUNCATING")) {
    return {Answer::Reply, Info(8152, "String or binary data would be truncated.") +
                               Done(DoneCount | DoneMore, 1) +
                               ResultSet({{"N", ColumnKind::Int}}, {{1}}, false)};
  }
  // Silent never answers, so only the statement timeout ends the wait; Drop makes the server close
  // the connection.
  if (sql.startsWith("WAIT")) return {Answer::Silent, {}};
  if (sql.startsWith("DROP")) return {Answer::Drop, {}};
  return {Answer::Reply, Done(DoneFinal)};
}

class OdbcFakeServer : public ::testing::Test {
protected:
  // Each test starts logged in, with a login timeout of 10.
  void SetUp() override { provider->open(ConnectionString(SqlServerString(server.port())), {}, {}, 10); }

  // Members are built in declaration order and destroyed in reverse. The settings exist before the
  // provider is made, and the provider is gone before the server's destructor stops its thread.
  ScopedOdbcSettings settings{ado::OdbcSettings{}};
  tds::FakeServer server{Script};
  std::unique_ptr<ado::Provider> provider = ado::MakeOdbcProvider();
};

TEST_F(OdbcFakeServer, SetsTheDateFormatRightAfterLoggingIn) {
  ASSERT_TRUE(provider->isOpen());
  const QStringList batches = server.batches();
  ASSERT_FALSE(batches.isEmpty());
  // The first batch the provider sends after login is the date-format statement.
  EXPECT_EQ(batches.first(), "SET DATEFORMAT dmy");
}

TEST_F(OdbcFakeServer, TypesOfSqlServerColumns) {
  const auto result = provider->execute("SELECT_DOCS", {}, 30);
  ASSERT_EQ(result.resultSets.size(), 1);
  const auto &set = result.resultSets[0];
  struct Expect {
    int type;
    long size;
  };
  // money arrives as DECIMAL(19,4); only its type name tells it apart.
  const Expect expected[] = {{ado::adInteger, 4},
                             {ado::adVarWChar, 20},
                             {ado::adCurrency, 8},
                             {ado::adDBTimeStamp, 16},
                             {ado::adDouble, 8}};
  // These sizes are the provider's, not the wire's: the datetime travels in 8 bytes but reports
  // 16, and NVARCHAR(20) travels as 40 bytes but reports 20.
  ASSERT_EQ(set.columns.size(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(set.columns[i].name.toStdString());
    EXPECT_EQ(set.columns[i].type, expected[i].type);
    EXPECT_EQ(set.columns[i].definedSize, expected[i].size);
  }
  // A scale of 4 matches money's factor of 10000 on the wire.
  EXPECT_EQ(set.columns[2].numericScale, 4);
  ASSERT_EQ(set.rows.size(), 2);
  // Integers come back as qlonglong, and the 1/300-second ticks must round-trip to exactly 10:30.
  EXPECT_EQ(set.rows[0], (QList<QVariant>{qlonglong(1), QString("Almacén Núñez"), 1234.5,
                                          QDateTime(QDate(2024, 3, 15), QTime(10, 30)), 2.5}));
  // mid(1) skips IDCPTE, which is 2 in the NULL row.
  for (const QVariant &v : set.rows[1].mid(1)) EXPECT_TRUE(runtime::IsNull(v)) << v.typeName();
}

TEST_F(OdbcFakeServer, EveryResultOfABatch) {
  const auto result = provider->execute("BATCH", {}, 30);
  ASSERT_EQ(result.resultSets.size(), 2);
  EXPECT_EQ(result.resultSets[0].rows, (QList<QList<QVariant>>{{qlonglong(7)}}));
  EXPECT_EQ(result.resultSets[1].rows, (QList<QList<QVariant>>{{qlonglong(8)}, {qlonglong(9)}}));
  // Only the first statement's 2 rows count; the row counts on the result sets' DONEs are not
  // added in.
  EXPECT_EQ(result.recordsAffected, 2);

  // A change that touched nothing counts as zero rows, and what follows it still arrives.
  const auto zero = provider->execute("ZERO_THEN_SELECT", {}, 30);
  EXPECT_EQ(zero.recordsAffected, 0);
  ASSERT_EQ(zero.resultSets.size(), 1);
  EXPECT_EQ(zero.resultSets[0].rows, (QList<QList<QVariant>>{{qlonglong(5)}}));
  EXPECT_EQ(provider->execute("UPDATE_NONE", {}, 30).recordsAffected, 0);
  // A DONE without the count bit gives -1, unlike UPDATE_NONE's counted 0.
  EXPECT_EQ(provider->execute("SET NOCOUNT ON", {}, 30).recordsAffected, -1);
}

TEST_F(OdbcFakeServer, ServerErrorsBecomeItems) {
  const ProviderError dup = ErrorOf([&] { provider->execute("DUPLICATE", {}, 30); });
  // The info message that followed the error becomes a second item with state 01000.
  ASSERT_EQ(dup.items.size(), 2);
  EXPECT_EQ(dup.number, runtime::err::IntegrityViolation);
  EXPECT_EQ(dup.items[0].nativeError, 2627);
  EXPECT_EQ(dup.items[0].sqlState, "23000");
  EXPECT_EQ(dup.items[0].description, "[FreeTDS][SQL Server]Violation of PRIMARY KEY constraint 'PK_CAJAS'.");
  EXPECT_EQ(dup.items[1].nativeError, 3621);
  EXPECT_EQ(dup.items[1].sqlState, "01000");

  const ProviderError missing = ErrorOf([&] { provider->execute("MISSING", {}, 30); });
  ASSERT_EQ(missing.items.size(), 1);
  // Error 208 arrives as state 42S02, which maps to OperationCancelled as in the diagnostics test.
  EXPECT_EQ(missing.number, runtime::err::OperationCancelled);
  EXPECT_EQ(missing.items[0].sqlState, "42S02");
  EXPECT_EQ(missing.items[0].nativeError, 208);
}

TEST_F(OdbcFakeServer, WarningsOfASuccessComeBackBesideTheResults) {
  const auto result = provider->execute("TRUNCATING", {}, 30);
  EXPECT_EQ(result.recordsAffected, 1);
  ASSERT_EQ(result.resultSets.size(), 1);
  ASSERT_EQ(result.warnings.size(), 1);
  EXPECT_EQ(result.warnings[0].nativeError, 8152);
  EXPECT_EQ(result.warnings[0].sqlState, "22001");  // the state the driver gives that number
  EXPECT_EQ(result.warnings[0].number, 265929);
  EXPECT_EQ(result.warnings[0].description, "[FreeTDS][SQL Server]String or binary data would be truncated.");
  // A reply without info messages leaves warnings empty, so nothing carries over from the previous
  // execute.
  EXPECT_TRUE(provider->execute("UPDATE_NONE", {}, 30).warnings.isEmpty());
}

TEST_F(OdbcFakeServer, StatementTimeoutAndLostConnectionAreNative11) {
  // A statement timeout of 1 against a server that never answers.
  const ProviderError slow = ErrorOf([&] { provider->execute("WAIT", {}, 1); });
  ASSERT_FALSE(slow.items.isEmpty());
  EXPECT_EQ(slow.items[0].sqlState, "HYT00");
  EXPECT_EQ(slow.items[0].nativeError, 11);

  // The driver calls a server that went away 01000 "Unexpected EOF"; the dead connection
  // is what makes it a lost connection, then and on the next statement.
  for (const char *sql : {"DROP", "SELECT_DOCS"}) {
    SCOPED_TRACE(sql);
    // DROP's socket closes while the statement waits; SELECT_DOCS then runs on the dead connection
    // and must fail the same way.
    const ProviderError lost = ErrorOf([&] { provider->execute(sql, {}, 30); });
    ASSERT_FALSE(lost.items.isEmpty());
    EXPECT_EQ(lost.items[0].nativeError, 11);
    EXPECT_EQ(lost.number, runtime::err::Unspecified);
  }
}

}  // namespace
