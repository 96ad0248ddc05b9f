// The embedded provider on real database files in a temporary program directory.
#include "embedded_provider.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <ctime>
#include <functional>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ado_test_support.h"
#include "lock_wait.h"
#include "lost_file_wait.h"
#include "qt_gtest.h"
#include "runtime_error.h"
#include "sql_tokens.h"
#include "statement_cache.h"
#include "temp_program_dir.h"
#include "variant_util.h"

namespace {

using namespace ado;

// Each test gets a fresh temporary program directory, the company database in it, and a provider
// already open on that database.
class EmbeddedProviderTest : public ::testing::Test {
protected:
  void SetUp() override {
    CreateDatabase("empresa", kCompanySchema);
    provider_->open(ConnectionString("PROVIDER=SQLOLEDB;Server=SQLITE;Database =empresa;UId=ADMIN;Pwd=x;"),
                    {}, {}, 15);
  }

  // The last argument of execute is the command time-out in seconds: the lock test shows a value
  // of 2 giving up after two seconds.
  ExecResult run(const QString &sql, const QVariantList &params = {}) {
    return provider_->execute(sql, params, 5);
  }
  // QList::value returns a default value when the index is out of range. An empty result therefore
  // gives an invalid QVariant instead of a crash.
  QVariant scalar(const QString &sql) { return run(sql).resultSets.value(0).rows.value(0).value(0); }

  // The first error item of a statement that must fail.
  ErrorItem failure(const std::function<void()> &statement) {
    try {
      statement();
    } catch (const ProviderError &e) {
      // Every failure must carry exactly one item, and the error's number must equal that item's
      // number. The item is returned so the caller can check its fields.
      EXPECT_EQ(e.items.size(), 1);
      EXPECT_EQ(e.number, e.items.value(0).number);
      return e.items.value(0);
    }
    // If the statement does not throw, a default ErrorItem is returned, so the caller's checks
    // fail as well as this one.
    ADD_FAILURE() << "no error";
    return {};
  }

  TempProgramDir dir_;
  // provider_ is declared after dir_, so it is built once the directory exists and is destroyed
  // before the directory is.
  std::unique_ptr<Provider> provider_ = MakeEmbeddedProvider();
};

TEST_F(EmbeddedProviderTest, OpensExistingFilesOnlyAndNamesThemLikeDatabases) {
  // A bare name becomes "<name>.db" inside the program directory, while a path is used as written.
  EXPECT_EQ(EmbeddedDatabaseFile("empresa"), dir_.file("empresa.db"));
  EXPECT_EQ(EmbeddedDatabaseFile("/datos/empresa.sqlite"), "/datos/empresa.sqlite");
  EXPECT_TRUE(provider_->isOpen());
  EXPECT_EQ(provider_->defaultDatabase(), "empresa");

  auto other = MakeEmbeddedProvider();
  // A missing database fails with 4060 and its description names "otra". No file is created,
  // although plain sqlite3_open would create one by default.
  const ErrorItem missing =
      failure([&] { other->open(ConnectionString("Server=sqlite;Database=otra"), {}, {}, 15); });
  EXPECT_EQ(missing.nativeError, 4060);
  EXPECT_EQ(missing.number, runtime::err::Unspecified);
  EXPECT_TRUE(missing.description.contains("otra")) << missing.description.toStdString();
  EXPECT_FALSE(QFile::exists(dir_.file("otra.db")));
  EXPECT_FALSE(other->isOpen());

  // A file made of 4096 'x' bytes is not a database, and opening it fails with the same 4060 as a
  // missing file.
  QFile junk(dir_.file("basura.db"));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'x'));
  junk.close();
  EXPECT_EQ(failure([&] {
              other->open(ConnectionString("Server=SQLITE;Database=basura"), {}, {}, 15);
            }).nativeError,
            4060);

  // Giving a full path as Database opens that file directly.
  other->open(ConnectionString("Server=SQLITE;Database=" + dir_.file("empresa.db")), {}, {}, 15);
  EXPECT_EQ(other->execute("SELECT COUNT(*) FROM Vendedores", {}, 5).resultSets[0].rows[0][0], 2);
}

TEST_F(EmbeddedProviderTest, ErrorsCarrySqlServerNumbers) {
  struct Case {
    const char *sql;
    long native;
    const char *state;
    long number;
  };
  using namespace runtime::err;
  // Each case maps one failure to its native number, its SQLSTATE and the runtime error number.
  // The first two inserts repeat the Id and then the Codigo, the third leaves out Nombre, and the
  // last two break a reference and a value rule on Documentos. All five give 23000 and
  // IntegrityViolation.
  const Case cases[] = {
      {"INSERT INTO Vendedores VALUES (1, 'X', 'x')", 2627, "23000", IntegrityViolation},
      {"INSERT INTO Vendedores VALUES (3, 'X', '   1')", 2627, "23000", IntegrityViolation},
      {"INSERT INTO Vendedores (Id, Codigo) VALUES (3, 'c')", 515, "23000", IntegrityViolation},
      {"INSERT INTO Documentos (Numero, Vendedor) VALUES (12, 99)", 547, "23000", IntegrityViolation},
      {"UPDATE Documentos SET Importe = -1 WHERE Numero = 10", 547, "23000", IntegrityViolation},
      {"SELECT * FROM NoExiste", 208, "42S02", OperationCancelled},
      {"SELECT NoExiste FROM Vendedores", 207, "42S22", CommandFailed},
      {"SELEC 1", 102, "42000", CommandFailed},
      {"SELECT convert(int, 'x')", 245, "22018", CommandFailed},
      {"COMMIT TRANSACTION", 3902, "25000", CommandFailed},
  };
  // The second round runs on the statements the first one prepared.
  for (int round = 0; round < 2; ++round) {
    for (const Case &c : cases) {
      // Every item names the embedded engine as its source, whatever the kind of failure.
      const ErrorItem e = failure([&] { run(c.sql); });
      EXPECT_EQ(e.nativeError, c.native) << c.sql << ": " << e.description.toStdString();
      EXPECT_EQ(e.sqlState, c.state) << c.sql;
      EXPECT_EQ(e.number, c.number) << c.sql;
      EXPECT_EQ(e.source, "Motor SQLite embebido");
    }
    // For constraint failures the description is SQLite's own message, naming the table and
    // column.
    EXPECT_EQ(failure([&] { run("INSERT INTO Vendedores VALUES (3, 'X', '   1')"); }).description,
              "UNIQUE constraint failed: Vendedores.Codigo");
    // SQLite's message quotes the text as written, not the prepared shape.
    const ErrorItem syntax = failure([&] { run("SELECT Nombre FROM Vendedores WHERE Nombre = 'a' 'b'"); });
    // The two adjacent literals 'a' 'b' are a syntax error and are mapped to 102.
    EXPECT_EQ(syntax.nativeError, 102);
    EXPECT_EQ(syntax.description, "near \"'b'\": syntax error");
  }
  // After all these failures the data is unchanged, since 100.5 + 20 = 120.5, and the connection
  // is still open.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 2);
  EXPECT_EQ(scalar("SELECT SUM(Importe) FROM Documentos"), 120.5);
  EXPECT_TRUE(provider_->isOpen());
}

// Another workstation holding the file's write lock (a shell's BEGIN EXCLUSIVE): every call
// waits at most its command time-out, tells the wait once a second, and fails as a lock time-out.
TEST_F(EmbeddedProviderTest, AHeldLockIsWaitedForAtMostTheTimeOutAndTold) {
  QList<LockWait> told;
  // The listener records every report and returns true to keep waiting.
  const LockWaitListener before = SetLockWaitListener([&](const LockWait &w) {
    told.append(w);
    return true;
  });
  // The guard puts the previous listener back even when an ASSERT below leaves the test early.
  const auto restore = qScopeGuard([&] { SetLockWaitListener(before); });
  sqlite3 *other = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(dir_.file("empresa.db")).constData(), &other), SQLITE_OK);
  // A second sqlite3 handle on the same file runs BEGIN EXCLUSIVE and holds it until the ROLLBACK
  // further down. Until then every write from the provider has to wait.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  // Each of the three write paths is given a 2-second time-out.
  const std::pair<const char *, std::function<void()>> calls[] = {
      {"a statement", [&] { provider_->execute("UPDATE Vendedores SET Nombre = 'B'", {}, 2); }},
      {"a located update",
       [&] { provider_->executeExpecting("DELETE FROM Vendedores WHERE Id = 1", {}, 1, 2); }},
      {"a transaction's begin", [&] { provider_->beginTransaction(2); }},
  };
  for (const auto &[what, call] : calls) {
    told.clear();
    QElapsedTimer timer;
    timer.start();
    const ErrorItem e = failure(call);
    // The call must wait about its full 2 seconds (1.9 seconds allows for timer slack) and give up
    // well before 8.
    EXPECT_GE(timer.elapsed(), 1900) << what;
    EXPECT_LT(timer.elapsed(), 8000) << what;
    EXPECT_EQ(e.nativeError, 1222) << what;
    EXPECT_EQ(e.sqlState, "HYT00");
    EXPECT_EQ(e.number, runtime::err::CommandFailed);
    EXPECT_EQ(e.source, "Motor SQLite embebido");
    EXPECT_EQ(e.description,
              "La base de datos está bloqueada por otra estación de trabajo: se esperó 2 segundos y no se "
              "liberó. Intente nuevamente más tarde.");
    // With a 2-second limit there are exactly two reports: one at 1 second that is not final, and
    // one at 2 seconds marked ended.
    ASSERT_EQ(told.size(), 2) << what;
    EXPECT_EQ(told[0].waitedSeconds, 1);
    EXPECT_EQ(told[0].limitSeconds, 2);
    EXPECT_FALSE(told[0].ended);
    EXPECT_EQ(told[1].waitedSeconds, 2);
    EXPECT_TRUE(told[1].ended);
  }
  // Reads go on beside the other's lock, without waiting.
  told.clear();
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 2);

  // The listener may stop the wait at once (the banner's cancel button).
  SetLockWaitListener([](const LockWait &) { return false; });
  // A listener that returns false ends the wait early, with the same 1222 lock time-out as before,
  // well before the 5-second limit.
  QElapsedTimer timer;
  timer.start();
  EXPECT_EQ(failure([&] { run("DELETE FROM Documentos"); }).nativeError, 1222);
  EXPECT_LT(timer.elapsed(), 1900);

  // Once the other handle lets go, the names read Ana,Luis: none of the timed-out updates was
  // written. The next update changes both rows.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(QueryRaw("empresa", "SELECT group_concat(Nombre) FROM Vendedores"), "Ana,Luis");
  EXPECT_EQ(run("UPDATE Vendedores SET Nombre = 'B'").recordsAffected, 2);
  EXPECT_TRUE(told.isEmpty());  // a statement that never waited tells nothing
}

TEST_F(EmbeddedProviderTest, DeclaredTypesGiveAdoTypesAndSizes) {
  // RunRaw creates the table behind the provider's back, with one column for each declared type
  // under test.
  RunRaw("empresa",
         "CREATE TABLE Tipos (a varchar(50), b char(4), c nvarchar(20), d text, e money, f smallmoney, "
         "g decimal(10,2), h numeric, i int, j smallint, k tinyint, l bigint, m bit, n float, o real, "
         "p datetime, q smalldatetime, r date)");
  struct Case {
    const char *column;
    int type;
    long size;
    int precision;
    int scale;
  };
  // Some worked mappings: text becomes adLongVarChar with size 2147483647. money is 8 bytes with
  // precision 19 and scale 4, and smallmoney is 4 bytes with precision 10. decimal(10,2) keeps
  // precision 10 and scale 2 with size 19, and a bare numeric gets precision 18. All three date
  // types are 16 bytes but differ in precision: 23, 16 and 10.
  const Case cases[] = {
      {"a", adVarChar, 50, 0, 0},      {"b", adChar, 4, 0, 0},
      {"c", adVarWChar, 20, 0, 0},     {"d", adLongVarChar, 2147483647, 0, 0},
      {"e", adCurrency, 8, 19, 4},     {"f", adCurrency, 4, 10, 4},
      {"g", adNumeric, 19, 10, 2},     {"h", adNumeric, 19, 18, 0},
      {"i", adInteger, 4, 10, 0},      {"j", adSmallInt, 2, 5, 0},
      {"k", adTinyInt, 1, 3, 0},       {"l", adBigInt, 8, 19, 0},
      {"m", adBoolean, 2, 0, 0},       {"n", adDouble, 8, 15, 0},
      {"o", adSingle, 4, 7, 0},        {"p", adDBTimeStamp, 16, 23, 3},
      {"q", adDBTimeStamp, 16, 16, 0}, {"r", adDBTimeStamp, 16, 10, 0},
  };
  const ResultSet rs = run("SELECT * FROM Tipos").resultSets.value(0);
  // SELECT * returns the columns in declaration order, so column i lines up with cases[i].
  ASSERT_EQ(rs.columns.size(), std::size(cases));
  for (int i = 0; i < rs.columns.size(); ++i) {
    const Column &col = rs.columns[i];
    EXPECT_EQ(col.name, cases[i].column);
    EXPECT_EQ(col.type, cases[i].type) << cases[i].column;
    EXPECT_EQ(col.definedSize, cases[i].size) << cases[i].column;
    EXPECT_EQ(col.precision, cases[i].precision) << cases[i].column;
    EXPECT_EQ(col.numericScale, cases[i].scale) << cases[i].column;
  }

  // Through a view, and expressions typed by their values.
  const ResultSet view = run("SELECT Importe, Nombre FROM V_Documentos").resultSets.value(0);
  EXPECT_EQ(view.columns[0].type, adCurrency);
  EXPECT_EQ(view.columns[1].type, adVarChar);
  EXPECT_EQ(view.columns[1].definedSize, 30);
  // Columns without a declared type are typed from their values. COUNT gives adInteger, 1.5 gives
  // adDouble, and 'abc' gives adVarChar sized to its 3 characters. MAX(Fecha) gives adDBTimeStamp
  // because its value is date text, and NULL falls back to adVarChar.
  const ResultSet expr =
      run("SELECT COUNT(*) AS n, 1.5 AS x, 'abc' AS t, MAX(Fecha) AS f, NULL AS z FROM Documentos")
          .resultSets.value(0);
  const int types[] = {adInteger, adDouble, adVarChar, adDBTimeStamp, adVarChar};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(expr.columns[i].type, types[i]) << i;
  EXPECT_EQ(expr.columns[2].definedSize, 3);
  EXPECT_EQ(expr.rows[0][3], QVariant(QDateTime(QDate(2024, 2, 3), QTime(10, 15))));
}

// Integers come back as LongLong and the money column as Double. Date text comes back as
// QDateTime, a bit as bool, and a NULL as a null value.
TEST_F(EmbeddedProviderTest, ValuesComeBackTypedAndDatesGoInAsStoredText) {
  const ResultSet rs = run("SELECT Numero, Importe, Fecha, Entregado, Obs FROM Documentos ORDER BY Numero")
                           .resultSets.value(0);
  ASSERT_EQ(rs.rows.size(), 2);
  EXPECT_EQ(rs.rows[0][0].typeId(), QMetaType::LongLong);
  EXPECT_EQ(rs.rows[0][1], QVariant(100.5));
  EXPECT_EQ(rs.rows[1][1].typeId(), QMetaType::Double);  // 20 is stored as an integer
  EXPECT_EQ(rs.rows[0][2], QVariant(QDateTime(QDate(2024, 2, 1), QTime(0, 0))));
  EXPECT_EQ(rs.rows[1][3], QVariant(true));
  EXPECT_TRUE(runtime::IsNull(rs.rows[0][4]));
  EXPECT_EQ(rs.rows[1][4], QVariant("x"));

  // QDate and QDateTime parameters are stored as "yyyy-MM-dd HH:mm:ss" text, and a QDate gets
  // 00:00:00.
  run("UPDATE Documentos SET Fecha = ? WHERE Numero = 10", {QDate(2024, 3, 5)});
  run("UPDATE Documentos SET Fecha = ? WHERE Numero = 11", {QDateTime(QDate(2024, 3, 6), QTime(7, 8, 9))});
  EXPECT_EQ(QueryRaw("empresa", "SELECT group_concat(Fecha, '|') FROM Documentos"),
            "2024-03-05 00:00:00|2024-03-06 07:08:09");
  // Only row 10 (5 March) comes back, so the literal is read day-first as 6 March. Read as 3 June,
  // it would have matched both rows.
  EXPECT_EQ(run("SELECT Numero FROM Documentos WHERE Fecha < '06/03/2024'").resultSets[0].rows,
            (QList<QList<QVariant>>{{10LL}}));

  // The text has two placeholders but only one value is given, which fails with SQLSTATE 07002.
  const ErrorItem e =
      failure([&] { run("SELECT * FROM Documentos WHERE Numero = ? AND Vendedor = ?", {10}); });
  EXPECT_EQ(e.sqlState, "07002");
}

// A text equal to one of the last few of its column is handed out again; every row still reads
// its own value, whatever came before it.
TEST_F(EmbeddedProviderTest, RepeatedTextsAreSharedAndEveryRowKeepsItsOwnValue) {
  run("CREATE TABLE Textos (n integer, s varchar(20))");
  // The list has repeats of "a", "ab", "" and "ñandú" at different distances, so a shared text has
  // to be right both when it matches and when it does not. Row 99 adds a NULL after them.
  const QStringList values = {"a", "b", "a", "",  "ab", "abc", QString::fromUtf8("ñandú"),
                              "c", "d", "e", "a", "ab", "",    QString::fromUtf8("ñandú")};
  for (qsizetype i = 0; i < values.size(); ++i)
    run("INSERT INTO Textos (n, s) VALUES (?, ?)", {int(i), values[i]});
  run("INSERT INTO Textos (n, s) VALUES (99, NULL)");
  // Both the declared column and an untyped expression over it must read each row's own value.
  for (const char *select : {"SELECT s FROM Textos ORDER BY n", "SELECT s || '' FROM Textos ORDER BY n"}) {
    const ResultSet rs = run(select).resultSets.value(0);
    ASSERT_EQ(rs.rows.size(), values.size() + 1) << select;
    for (qsizetype i = 0; i < values.size(); ++i)
      EXPECT_EQ(rs.rows[i][0], QVariant(values[i])) << select << i;
    EXPECT_TRUE(runtime::IsNull(rs.rows.last()[0])) << select;
    // Rows 0 and 2 both hold "a", and their strings share one buffer.
    EXPECT_TRUE(rs.rows[0][0].toString().isSharedWith(rs.rows[2][0].toString())) << select;
  }
}

// A zone with daylight saving for the length of a test; the previous one comes back after.
class ScopedTimeZone {
public:
  // The constructor records whether TZ was set and what it held, so the destructor can either
  // restore it or unset it. tzset makes the C library read TZ again each time it changes.
  explicit ScopedTimeZone(const char *zone) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
  }
  ~ScopedTimeZone() {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }

private:
  bool had_;
  QByteArray old_;
};

TEST_F(EmbeddedProviderTest, DatesReadAcrossDaylightSavingChangesAreTheLocalTimesTheyAlwaysWere) {
  // Around each zone's changes: a missing hour, a repeated hour, and values that repeat.
  const struct {
    const char *zone;
    QStringList stored;
  } zones[] = {
      {"America/Santiago",
       {"2024-09-07 23:59:59", "2024-09-08 00:00:00", "2024-09-08 00:30:00", "2024-09-08 01:00:00",
        "2024-09-08 00:00:00", "2024-04-06 23:30:00", "2024-04-07 00:00:00", "2024-04-06 23:30:00"}},
      {"Europe/Madrid",
       {"2024-03-31 01:59:59", "2024-03-31 02:30:00", "2024-03-31 03:00:00", "2024-03-31 02:30:00",
        "2024-10-27 02:30:00", "2024-10-27 03:00:00", "2024-10-27 02:30:00", "2024-07-01 00:00:00"}},
  };
  // Each zone has its own list of times, chosen around that zone's clock changes.
  for (const auto &z : zones) {
    SCOPED_TRACE(z.zone);
    // The zone lasts for one pass of the loop, so each zone's rows are written and read under that
    // zone only.
    const ScopedTimeZone zone(z.zone);
    // Deleting first means only this zone's rows are read back, numbered from 0 in list order.
    run("DELETE FROM Documentos");
    for (int i = 0; i < z.stored.size(); ++i)
      run("INSERT INTO Documentos (Numero, Fecha) VALUES (?, ?)", {i, z.stored[i]});
    // A declared date column, and the same text through an expression typed from its values.
    const ResultSet rs =
        run("SELECT Fecha, substr(Fecha, 1) FROM Documentos ORDER BY Numero").resultSets.value(0);
    ASSERT_EQ(rs.rows.size(), z.stored.size());
    for (int i = 0; i < z.stored.size(); ++i) {
      // The expected value is what Qt builds from the same text in the same zone. The checks
      // compare equality, epoch milliseconds, UTC offset and ISO text, so a skipped or repeated
      // hour must come out exactly as Qt would make it.
      const QDateTime expected = QDateTime::fromString(z.stored[i], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
      for (int c = 0; c < 2; ++c) {
        const QDateTime got = rs.rows[i][c].toDateTime();
        EXPECT_EQ(rs.rows[i][c].typeId(), QMetaType::QDateTime);
        EXPECT_EQ(got, expected) << z.stored[i].toStdString();
        EXPECT_EQ(got.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << z.stored[i].toStdString();
        EXPECT_EQ(got.offsetFromUtc(), expected.offsetFromUtc()) << z.stored[i].toStdString();
        EXPECT_EQ(got.toString(Qt::ISODate), expected.toString(Qt::ISODate)) << z.stored[i].toStdString();
      }
    }
  }
}

TEST_F(EmbeddedProviderTest, SeveralStatementsRunInOrder) {
  // The ? belongs to the DELETE, the only placeholder in the whole text. The affected count adds
  // one update, one insert and one delete to make 3. Each SELECT adds a result set, and the final
  // count is 2 after Juan's delete.
  const ExecResult r =
      run("UPDATE Vendedores SET Nombre = 'Eva' WHERE Id = 1;\n"
          "INSERT INTO Vendedores VALUES (3, 'Juan', '   3'); -- comment\n"
          "SELECT Nombre FROM Vendedores ORDER BY Id;\n"
          "DELETE Vendedores WHERE Id = ?; SELECT COUNT(*) FROM Vendedores",
          {3});
  EXPECT_EQ(r.recordsAffected, 3);
  ASSERT_EQ(r.resultSets.size(), 2);
  EXPECT_EQ(r.resultSets[0].rows, (QList<QList<QVariant>>{{"Eva"}, {"Luis"}, {"Juan"}}));
  EXPECT_EQ(r.resultSets[1].rows[0][0], 2);
  // A text with only a SELECT reports -1 rows affected.
  EXPECT_EQ(run("SELECT 1").recordsAffected, -1);

  // A failing statement stops the text; the ones before it stay done.
  EXPECT_EQ(failure([&] {
              run("UPDATE Vendedores SET Nombre = 'Z' WHERE Id = 2; SELECT * FROM NoExiste; "
                  "UPDATE Vendedores SET Nombre = 'Y' WHERE Id = 1");
            }).nativeError,
            208);
  EXPECT_EQ(run("SELECT Nombre FROM Vendedores ORDER BY Id").resultSets[0].rows,
            (QList<QList<QVariant>>{{"Eva"}, {"Z"}}));
}

TEST_F(EmbeddedProviderTest, TransactionsHoldAcrossCalls) {
  // A transaction begun in SQL text stays open for the next run calls, and reads inside it see the
  // uncommitted insert.
  run("BEGIN TRANSACTION");
  run("INSERT INTO Vendedores VALUES (3, 'Juan', '   3')");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 3);
  run("ROLLBACK TRANSACTION");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 2);

  // A failed statement inside a transaction, then the caller's rollback: nothing is left.
  run("BEGIN TRAN; INSERT INTO Vendedores VALUES (3, 'Juan', '   3')");
  // Codigo '   3' is already taken by Juan inside the same transaction, so this insert fails with
  // 2627. The failure leaves the transaction open, and the ROLLBACK TRAN then removes Juan as
  // well.
  EXPECT_EQ(failure([&] { run("INSERT INTO Vendedores VALUES (4, 'Eva', '   3')"); }).nativeError, 2627);
  run("ROLLBACK TRAN");
  EXPECT_EQ(QueryRaw("empresa", "SELECT COUNT(*) FROM Vendedores"), "2");

  // A transaction begun through the API works the same way. The commit keeps the delete of
  // document 11, and the rollback undoes the delete of everything, so 1 row remains.
  provider_->beginTransaction(5);
  run("DELETE FROM Documentos WHERE Numero = 11");
  provider_->commitTransaction(5);
  provider_->beginTransaction(5);
  run("DELETE FROM Documentos");
  provider_->rollbackTransaction();
  EXPECT_EQ(QueryRaw("empresa", "SELECT COUNT(*) FROM Documentos"), "1");
}

TEST_F(EmbeddedProviderTest, RowsChangedThroughAViewTriggerCount) {
  // Updates through the view report the rows they change: 1 for one match, 2 for both, and 0 when
  // none match.
  EXPECT_EQ(run("UPDATE V_Documentos SET Importe = 7 WHERE Numero = 10").recordsAffected, 1);
  EXPECT_EQ(run("UPDATE V_Documentos SET Importe = 8").recordsAffected, 2);
  EXPECT_EQ(run("UPDATE V_Documentos SET Importe = 8 WHERE Numero = 99").recordsAffected, 0);

  // The last argument is the time-out. With 1 as the third argument and exactly one row changed,
  // the change stays and 1 is returned.
  EXPECT_EQ(
      provider_->executeExpecting("UPDATE V_Documentos SET Importe = ? WHERE Numero = ?", {9, 10}, 1, 5), 1);
  // Two rows change here, not 1, and the call returns 2 without raising, but the change does not
  // stay. The final check reads 9|8, the values from the earlier updates, not 1|1. No match
  // returns 0.
  EXPECT_EQ(provider_->executeExpecting("UPDATE V_Documentos SET Importe = 1", {}, 1, 5), 2);
  EXPECT_EQ(provider_->executeExpecting("UPDATE Documentos SET Importe = 1 WHERE Numero = 99", {}, 1, 5), 0);
  EXPECT_EQ(QueryRaw("empresa", "SELECT group_concat(Importe, '|') FROM Documentos"), "9|8");

  // Inside the caller's transaction the undone statement leaves the rest of it alone.
  run("BEGIN TRANSACTION; DELETE FROM Documentos WHERE Numero = 10");
  // Inside the open transaction, one Vendedores row is deleted as expected. The following delete
  // of all of them fails with 547, because a document still refers to the remaining vendor.
  EXPECT_EQ(provider_->executeExpecting("DELETE FROM Vendedores WHERE Id = 1", {}, 1, 5), 1);
  EXPECT_EQ(failure([&] { provider_->executeExpecting("DELETE FROM Vendedores", {}, 1, 5); }).nativeError,
            547);
  // The commit keeps the delete of document 10 and of vendor 1, so 1 document and 1 vendor remain.
  // Only the failed statement was undone.
  run("COMMIT TRANSACTION");
  EXPECT_EQ(
      QueryRaw("empresa", "SELECT COUNT(*) || '/' || (SELECT COUNT(*) FROM Vendedores) FROM Documentos"),
      "1/1");
}

TEST_F(EmbeddedProviderTest, AVanishingFileIsALostConnection) {
  ASSERT_TRUE(QFile::rename(dir_.file("empresa.db"), dir_.file("movida.db")));
  WaitPastLostFileRecheck();
  // A read after the recheck time finds the file gone. It fails with 11, SQLSTATE 08S01 and a
  // network-style message, and the provider is left closed.
  const ErrorItem lost = failure([&] { run("SELECT COUNT(*) FROM Vendedores"); });
  EXPECT_EQ(lost.nativeError, 11);
  EXPECT_EQ(lost.sqlState, "08S01");
  EXPECT_EQ(lost.number, runtime::err::Unspecified);
  EXPECT_EQ(lost.description,
            "[DBNETLIB][ConnectionRead (recv()).]General network error. Check your network documentation.");
  EXPECT_FALSE(provider_->isOpen());
  // Re-opening while the file is still away fails as a missing database.
  EXPECT_EQ(failure([&] {
              provider_->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15);
            }).nativeError,
            4060);

  ASSERT_TRUE(QFile::rename(dir_.file("movida.db"), dir_.file("empresa.db")));
  provider_->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 2);

  // Another file put in its place is another database: lost, then re-opened on the new file.
  ASSERT_TRUE(QFile::rename(dir_.file("empresa.db"), dir_.file("vieja.db")));
  // A new file now stands under the same name. It still counts as a lost connection, even for a
  // primaryKey lookup, until the provider is opened again on the new file, which holds 1 row.
  CreateDatabase("empresa", "CREATE TABLE Vendedores (Id int); INSERT INTO Vendedores VALUES (1)");
  WaitPastLostFileRecheck();
  EXPECT_EQ(failure([&] { provider_->primaryKey("Vendedores"); }).nativeError, 11);
  provider_->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 1);
}

// Naming the file already open as the default database keeps the connection, as "USE" does on a
// server (a transaction under way goes on); another file put in its place is opened.
TEST_F(EmbeddedProviderTest, TheDefaultDatabaseKeepsTheOpenFileAndOpensAnotherInItsPlace) {
  // setDefaultDatabase with the name already open keeps the connection, so the transaction begun
  // before it still commits and its change is in the file.
  provider_->beginTransaction(5);
  run("UPDATE Vendedores SET Nombre = 'Y' WHERE Id = 1");
  provider_->setDefaultDatabase("empresa");
  provider_->commitTransaction(5);
  EXPECT_EQ(QueryRaw("empresa", "SELECT Nombre FROM Vendedores WHERE Id = 1"), "Y");

  // With another file in its place, the same call opens the new file without an explicit open.
  ASSERT_TRUE(QFile::rename(dir_.file("empresa.db"), dir_.file("vieja.db")));
  CreateDatabase("empresa", "CREATE TABLE Vendedores (Id int); INSERT INTO Vendedores VALUES (1)");
  provider_->setDefaultDatabase("empresa");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 1);
  EXPECT_EQ(provider_->defaultDatabase(), "empresa");
}

// What `work` returns, run in a process of its own: another workstation on the same file.
int InOtherProcess(const std::function<int()> &work) {
  // The child runs the work and leaves through _exit, which skips the parent's exit handlers and
  // test teardown. The parent waits for it and returns the exit code, or -1 if the child did not
  // exit normally.
  const pid_t pid = fork();
  if (pid == 0) _exit(work());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether another process sees this one's shared lock on the database file (SQLite's shared
// range of bytes), as another workstation would before taking the write-ahead log away.
bool LockSeenFromOutside(const QByteArray &path) {
  // F_GETLK only reports locks that conflict, and a process's own fcntl locks never conflict with
  // themselves, so the check has to run in another process. If the open fails, the answer is "not
  // seen".
  return InOtherProcess([&] {
           const int fd = ::open(path.constData(), O_RDWR);
           struct flock lock {};
           lock.l_type = F_WRLCK;
           lock.l_whence = SEEK_SET;
           lock.l_start = 0x40000000 + 2;  // SQLite's shared range, past its pending and reserved bytes
           lock.l_len = 510;
           const int rc = fd < 0 ? -1 : fcntl(fd, F_GETLK, &lock);
           return rc == 0 && lock.l_type != F_UNLCK ? 1 : 0;
         }) == 1;
}

TEST_F(EmbeddedProviderTest, ASecondOpenOfTheFileKeepsTheFirstConnectionsLocks) {
  const QByteArray path = QFile::encodeName(dir_.file("empresa.db"));
  // After a write, the first connection holds the shared lock; the assertion makes that the
  // starting point.
  run("UPDATE Documentos SET Entregado = 1 WHERE Numero = 10");
  ASSERT_TRUE(LockSeenFromOutside(path));
  // The window and a picker each open the file: the look at it before opening must not drop the
  // locks the first connection holds (closing any handle on a file drops the process's locks).
  auto second = MakeEmbeddedProvider();
  second->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15);
  EXPECT_TRUE(LockSeenFromOutside(path));
  second->close();
  EXPECT_TRUE(LockSeenFromOutside(path));
}

// The rename happens right after a read, with no wait for the recheck, yet the update is still
// refused with 11. The moved file still holds Ana,Luis.
TEST_F(EmbeddedProviderTest, NothingIsWrittenToAFileMovedAway) {
  // Writes and transaction statements check the file every time, even right after a read.
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 2);
  ASSERT_TRUE(QFile::rename(dir_.file("empresa.db"), dir_.file("movida.db")));
  EXPECT_EQ(failure([&] { run("UPDATE Vendedores SET Nombre = 'X'"); }).nativeError, 11);
  EXPECT_FALSE(provider_->isOpen());
  EXPECT_EQ(QueryRaw("movida", "SELECT group_concat(Nombre) FROM Vendedores"), "Ana,Luis");

  ASSERT_TRUE(QFile::rename(dir_.file("movida.db"), dir_.file("empresa.db")));
  provider_->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 2);
  ASSERT_TRUE(QFile::rename(dir_.file("empresa.db"), dir_.file("movida.db")));
  // A BEGIN TRANSACTION on the moved file fails the same way, without any wait.
  EXPECT_EQ(failure([&] { run("BEGIN TRANSACTION"); }).nativeError, 11);

  // A transaction under way when the file goes: its commit is never written.
  ASSERT_TRUE(QFile::rename(dir_.file("movida.db"), dir_.file("empresa.db")));
  provider_->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15);
  // The update sits uncommitted when the file is moved. The commit fails with 11, and the moved
  // file shows the names as they were before the update.
  provider_->beginTransaction(5);
  run("UPDATE Vendedores SET Nombre = 'Y' WHERE Id = 1");
  ASSERT_TRUE(QFile::rename(dir_.file("empresa.db"), dir_.file("movida.db")));
  EXPECT_EQ(failure([&] { provider_->commitTransaction(5); }).nativeError, 11);
  EXPECT_EQ(QueryRaw("movida", "SELECT group_concat(Nombre) FROM Vendedores"), "Ana,Luis");
}

// The same file cut short in place (same inode): SQLite would serve the old rows from its cache.
TEST_F(EmbeddedProviderTest, AFileCutShortInPlaceIsALostConnection) {
  // Each case keeps the whole content of the file before cutting it, so it can be written back and
  // opened again before the next case.
  const QString path = dir_.file("empresa.db");
  const qint64 size = QFileInfo(path).size();
  ASSERT_GT(size, 4096);
  struct Case {
    const char *name;
    qint64 keep;
    bool readFirst;  // found by a read once the recheck is due, or at once by a write
  };
  // An emptied file is found by a read once the recheck time has passed. A file cut to 4096 bytes
  // is found at once by a write.
  const Case cases[] = {{"emptied", 0, true}, {"cut to its first page", 4096, false}};
  for (const Case &c : cases) {
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores"), 2) << c.name;
    QByteArray whole;
    {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      whole = f.readAll();
      ASSERT_TRUE(f.resize(c.keep));
    }
    if (c.readFirst) {
      WaitPastLostFileRecheck();
      EXPECT_EQ(failure([&] { run("SELECT COUNT(*) FROM Vendedores"); }).nativeError, 11) << c.name;
    } else {
      EXPECT_EQ(failure([&] { run("UPDATE Vendedores SET Nombre = 'X'"); }).nativeError, 11) << c.name;
    }
    EXPECT_FALSE(provider_->isOpen());
    // The size is still the cut length, so the failed statement wrote nothing to the file.
    EXPECT_EQ(QFileInfo(path).size(), c.keep) << c.name;  // nothing written to it
    // Re-opening the cut file fails like a missing one, so the lost-connection question stays.
    const ErrorItem reopen =
        failure([&] { provider_->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15); });
    EXPECT_EQ(reopen.nativeError, 4060) << c.name;

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(whole), whole.size());
    f.close();
    provider_->open(ConnectionString("Server=SQLITE;Database=empresa"), {}, {}, 15);
  }
  // A file that grows (another workstation's checkpoint) is no loss.
  run("CREATE TABLE Grande (x text); INSERT INTO Grande VALUES (zeroblob(100000))");
  run("PRAGMA wal_checkpoint(TRUNCATE)");
  EXPECT_GT(QFileInfo(path).size(), size);
  EXPECT_EQ(run("UPDATE Vendedores SET Nombre = 'Z' WHERE Id = 1").recordsAffected, 1);
}

TEST_F(EmbeddedProviderTest, StatementsDifferingOnlyInTheirValuesShareOnePreparedStatement) {
  using embedded::StatementCacheTotals;
  auto before = StatementCacheTotals();
  // The three statements differ only in the number in the WHERE clause, so the first prepares one
  // statement and the other two reuse it.
  for (int id : {1, 2, 1})
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nombre FROM Vendedores WHERE Id = %1").arg(id)),
              id == 1 ? "Ana" : "Luis");
  EXPECT_EQ(StatementCacheTotals().prepared - before.prepared, 1);
  EXPECT_EQ(StatementCacheTotals().reused - before.reused, 2);

  // Quotes, percent signs, comment markers and ";" inside a literal are data, stored as written.
  const QString texts[] = {"it's", "100% -- no comment", "/* nor this */ ''", "a;b", "Luis"};
  before = StatementCacheTotals();
  for (const QString &text : texts) {
    EXPECT_EQ(
        run("UPDATE Vendedores SET Nombre = " + sql::QuoteString(text) + " WHERE Id = 1").recordsAffected, 1);
    EXPECT_EQ(QueryRaw("empresa", "SELECT Nombre FROM Vendedores WHERE Id = 1"), text);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Vendedores WHERE Nombre LIKE " + sql::QuoteString(text)),
              text == "Luis" ? 2 : 1);
  }
  EXPECT_EQ(StatementCacheTotals().prepared - before.prepared, 2);
  EXPECT_EQ(StatementCacheTotals().reused - before.reused, 2 * std::size(texts) - 2);

  // Values in the select list stay text: they name their columns.
  for (int id : {1, 2}) {
    const ResultSet rs =
        run(QStringLiteral("SELECT Id, 'x', 5 FROM Vendedores WHERE Id = %1").arg(id)).resultSets.value(0);
    ASSERT_EQ(rs.columns.size(), 3);
    EXPECT_EQ(rs.columns[1].name, "'x'");
    EXPECT_EQ(rs.columns[2].name, "5");
    EXPECT_EQ(rs.rows, (QList<QList<QVariant>>{{qlonglong(id), "x", 5LL}}));
  }
}

TEST_F(EmbeddedProviderTest, MoreShapesThanTheCacheHoldsStillRunTheLeastRecentArePreparedAgain) {
  using embedded::StatementCacheTotals;
  // Ten more shapes than the cache can hold means the first ten are pushed out by the later ones.
  const int shapes = embedded::StatementCache::kCapacity + 10;
  // Each number in the select list is a shape of its own.
  const auto statement = [](int i) {
    return QStringLiteral("SELECT %1 + Id FROM Vendedores WHERE Id = 1").arg(i);
  };
  auto before = StatementCacheTotals();
  for (int i = 0; i < shapes; ++i) ASSERT_EQ(scalar(statement(i)), i + 1);
  EXPECT_EQ(StatementCacheTotals().prepared - before.prepared, shapes);

  before = StatementCacheTotals();
  // The last shape is still in the cache and is reused. Shape 0 was the least recently used, so it
  // is prepared again.
  EXPECT_EQ(scalar(statement(shapes - 1)), shapes);
  EXPECT_EQ(StatementCacheTotals().reused - before.reused, 1);
  EXPECT_EQ(scalar(statement(0)), 1);
  EXPECT_EQ(StatementCacheTotals().prepared - before.prepared, 1);

  // A schema change drops them all; the plans are made again on the new schema.
  run("ALTER TABLE Vendedores ADD COLUMN Zona int DEFAULT 7");
  before = StatementCacheTotals();
  EXPECT_EQ(scalar("SELECT Zona FROM Vendedores WHERE Id = 2"), 7);
  EXPECT_EQ(scalar(statement(shapes - 1)), shapes);
  EXPECT_EQ(StatementCacheTotals().prepared - before.prepared, 2);
}

TEST_F(EmbeddedProviderTest, SchemaOfTablesViewsAndColumns) {
  // Table rows come sorted by name, with the name in place 2 and the type in place 3. Views appear
  // as VIEW.
  const ResultSet all = provider_->openSchema(adSchemaTables, {});
  QStringList names;
  for (const auto &row : all.rows) names << row[2].toString() + ":" + row[3].toString();
  EXPECT_EQ(names, (QStringList{"Documentos:TABLE", "V_Documentos:VIEW", "Vendedores:TABLE"}));
  EXPECT_EQ(all.columns[3].name, "TABLE_TYPE");
  // The name restriction ignores case, and the type restriction "VIEW" leaves only the view.
  EXPECT_EQ(provider_->openSchema(adSchemaTables, {QVariant(), QVariant(), "v_documentos"}).rows.size(), 1);
  EXPECT_EQ(provider_->openSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(), "VIEW"}).rows.size(),
            1);

  const ResultSet cols = provider_->openSchema(adSchemaColumns, {QVariant(), QVariant(), "VENDEDORES"});
  ASSERT_EQ(cols.rows.size(), 3);
  QStringList header;
  for (const Column &c : cols.columns) header << c.name;
  EXPECT_EQ(header,
            (QStringList{"TABLE_CATALOG", "TABLE_SCHEMA", "TABLE_NAME", "COLUMN_NAME", "ORDINAL_POSITION",
                         "IS_NULLABLE", "DATA_TYPE", "CHARACTER_MAXIMUM_LENGTH"}));
  // Nombre varchar(30) NOT NULL
  EXPECT_EQ(cols.rows[1], (QList<QVariant>{"empresa", "dbo", "Vendedores", "Nombre", 2LL, false,
                                           qlonglong(adVarChar), 30LL}));
  // The first column, Id, has no character length, so that field is null.
  EXPECT_TRUE(runtime::IsNull(cols.rows[0][7]));
  const ResultSet one =
      provider_->openSchema(adSchemaColumns, {QVariant(), QVariant(), "V_Documentos", "importe"});
  ASSERT_EQ(one.rows.size(), 1);
  EXPECT_EQ(one.rows[0][6], qlonglong(adCurrency));

  // primaryKey ignores the case of the table name, and a view has no key, so it returns an empty
  // list.
  EXPECT_EQ(provider_->primaryKey("documentos"), QStringList{"Numero"});
  EXPECT_TRUE(provider_->primaryKey("V_Documentos").isEmpty());
}

}  // namespace
