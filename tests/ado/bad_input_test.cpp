// The embedded provider under input that once went wrong: unknown names, tokens run together,
// NUL characters, files that are no company database.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <stdexcept>

#include "ado_test_support.h"
#include "embedded_provider.h"
#include "qt_gtest.h"
#include "temp_program_dir.h"

namespace {

using namespace ado;

class BadInputTest : public ::testing::Test {
protected:
  void SetUp() override {
    CreateDatabase("empresa", kCompanySchema);
    provider_->open(ConnectionString("PROVIDER=SQLOLEDB;Server=SQLITE;Database =empresa;"), {}, {}, 15);
  }

  ExecResult run(const QString &sql) { return provider_->execute(sql, {}, 5); }

  // The native number of the error `sql` raises, 0 when it runs.
  long nativeOf(const QString &sql) {
    try {
      run(sql);
    } catch (const ProviderError &e) {
      return e.items.value(0).nativeError;
    }
    return 0;
  }

  // The first value `sql` gives, as text.
  QString valueOf(const QString &sql) {
    return run(sql).resultSets.value(0).rows.value(0).value(0).toString();
  }

  TempProgramDir dir_;
  std::unique_ptr<Provider> provider_ = MakeEmbeddedProvider();
};

// An unknown name is an unknown column; adjacent quoted tokens and words stay apart.
TEST_F(BadInputTest, NamesNeverTurnIntoTextAndTokensNeverMerge) {
  struct Case {
    const char *sql;
    const char *value;  // the first value, or nullptr when it must fail with `native`
    long native;
  };
  const Case cases[] = {
      {"SELECT [Nmbre] FROM Vendedores", nullptr, 207},
      {"SELECT COUNT(*) FROM Vendedores WHERE [Nombre]='x' OR [Nmbre]='Nmbre'", nullptr, 207},
      {"SELECT \"Nmbre\" FROM Vendedores", nullptr, 207},
      {"SELECT Id FROM Vendedores WHERE Nombre = \"Ana\"", nullptr, 207},
      {"SELECT [Nombre][N] FROM Vendedores WHERE Id = 1", "Ana", 0},
      {"SELECT 'a''b'", "a'b", 0},
      {"SELECT [Nombre]+[Codigo] FROM Vendedores WHERE Id = 1", "Ana   1", 0},
      {"SELECT[Nombre]+[Codigo]FROM Vendedores WHERE Id = 1", "Ana   1", 0},
      {"SELECT Nombre FROM[dbo].Vendedores WHERE Id = 2", "Luis", 0},
      {"SELECT Nombre FROM Vendedores(nolock)WHERE Id = 2", "Luis", 0},
      {"SELECT Nombre FROM Vendedores with(nolock)WHERE Id = 2", "Luis", 0},
      {"SELECT TOP 1 Nombre FROM Vendedores ORDER BY Id--x", "Ana", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(nativeOf(c.sql), c.native);
    if (c.value) {
      EXPECT_EQ(valueOf(c.sql), c.value);
    }
  }
  // Two literals side by side are a value and its column name, never one literal.
  const ResultSet both = run("SELECT #15/03/2024#'x'").resultSets.value(0);
  ASSERT_EQ(both.columns.size(), 1);
  EXPECT_EQ(both.columns[0].name, "x");
}

TEST_F(BadInputTest, ANulCharacterIsASyntaxErrorNotAHang) {
  for (const QString &sql : {QString("SELECT 1;") + QChar(0), QString(QChar(0)),
                             QString("SELECT 1") + QChar(0) + QString("SELECT 2")}) {
    EXPECT_EQ(nativeOf(sql), 102);
    EXPECT_THROW(provider_->executeExpecting(sql, {}, 1, 5), ProviderError);
  }
  EXPECT_EQ(valueOf("SELECT COUNT(*) FROM Vendedores"), "2");
}

// Conversions and arithmetic fail with SQL Server's numbers instead of going on with a wrong value.
TEST_F(BadInputTest, BadDatesAndOverflowCarrySqlServerNumbers) {
  struct Case {
    const char *sql;
    long native;
  };
  const Case cases[] = {
      {"SELECT Numero FROM Documentos d WHERE d.Fecha >= '12/05'", 241},
      {"SELECT Numero FROM Documentos WHERE Fecha < '31/02/2026'", 241},
      {"UPDATE Documentos SET Fecha = '1/13/2024' WHERE Numero = 10", 241},
      {"SELECT dateadd(day, 1e8, Fecha) FROM Documentos", 517},
      {"SELECT convert(int, 1e300)", 8115},
      {"SELECT Numero FROM Documentos WHERE Fecha = '1/2/24'", 0},
      {"SELECT Numero FROM Vendedores v JOIN Documentos d ON d.Vendedor = v.Id WHERE v.Nombre = '1/2/24'", 0},
  };
  for (const Case &c : cases) EXPECT_EQ(nativeOf(c.sql), c.native) << c.sql;
  EXPECT_EQ(valueOf("SELECT Numero FROM Documentos WHERE Fecha = '1/2/24'"), "10");
  EXPECT_EQ(valueOf("SELECT Nombre FROM Vendedores WHERE Nombre <> '1/2/24' AND Id = 1"), "Ana");
  // The declared types are read again once the schema changes.
  run("CREATE TABLE Agenda (Dia varchar(10))");
  run("INSERT INTO Agenda (Dia) VALUES ('3/4/2024')");
  run("DROP TABLE Agenda");
  run("CREATE TABLE Agenda (Dia datetime)");
  run("INSERT INTO Agenda (Dia) VALUES ('3/4/2024')");
  EXPECT_EQ(QueryRaw("empresa", "SELECT Dia FROM Agenda"), "2024-04-03 00:00:00");
}

// A file that is empty or holds something else is no company database, and stays as it was.
TEST_F(BadInputTest, AnEmptyOrForeignFileFailsTheOpenAndIsLeftUntouched) {
  const QByteArray contents[] = {QByteArray(), QByteArray("Nombre;Codigo\r\nAna;1\r\n")};
  for (const QByteArray &content : contents) {
    QFile file(dir_.file("otra.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    auto other = MakeEmbeddedProvider();
    try {
      other->open(ConnectionString("Server=SQLITE;Database=otra"), {}, {}, 15);
      ADD_FAILURE() << "opened";
    } catch (const ProviderError &e) {
      EXPECT_EQ(e.items.value(0).nativeError, 4060);
      EXPECT_TRUE(e.items.value(0).description.contains("not a database"))
          << e.items.value(0).description.toStdString();
    }
    EXPECT_FALSE(other->isOpen());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    EXPECT_FALSE(QFile::exists(dir_.file("otra.db-wal")));
  }
}

// A value that cannot be bound fails with an exception of its own: the one-row update's savepoint
// must still be rolled back and released, or the half-done statement would keep the write lock.
struct Unbindable {};

TEST_F(BadInputTest, TheOneRowUpdateLeavesNothingBehindWhateverIsThrown) {
  QMetaType::registerConverter<Unbindable, QString>(
      [](const Unbindable &) -> QString { throw std::runtime_error("cannot bind"); });
  EXPECT_THROW(
      provider_->executeExpecting(
          "UPDATE Vendedores SET Nombre = 'Z' WHERE Id = 1; UPDATE Vendedores SET Nombre = ? WHERE Id = 2",
          {QVariant::fromValue(Unbindable{})}, 1, 5),
      std::runtime_error);
  EXPECT_EQ(valueOf("SELECT Nombre FROM Vendedores WHERE Id = 1"), "Ana");
  RunRaw("empresa", "UPDATE Vendedores SET Codigo = '   9' WHERE Id = 1");  // no lock left behind
  EXPECT_EQ(provider_->executeExpecting("UPDATE Vendedores SET Nombre = 'B' WHERE Id = 1", {}, 1, 5), 1);
  EXPECT_EQ(QueryRaw("empresa", "SELECT Nombre || Codigo FROM Vendedores WHERE Id = 1"), "B   9");
}

// A read-only file, or a file in a read-only folder (where WAL cannot keep its -shm), loads its lists
// and refuses writes with a read-only error.
TEST_F(BadInputTest, AReadOnlyFileOrFolderOpensForReading) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes anywhere: permissions cannot make a read-only place";
  provider_.reset();  // the file is left in WAL mode, as the program leaves it
  ASSERT_TRUE(QDir(dir_.file("")).mkdir("solo"));
  ASSERT_TRUE(QFile::copy(dir_.file("empresa.db"), dir_.file("solo/empresa.db")));
  ASSERT_TRUE(QFile::setPermissions(dir_.file("empresa.db"), QFile::ReadOwner));
  ASSERT_TRUE(QFile::setPermissions(dir_.file("solo"), QFile::ReadOwner | QFile::ExeOwner));
  for (const char *name : {"empresa", "solo/empresa"}) {
    SCOPED_TRACE(name);
    auto provider = MakeEmbeddedProvider();
    try {
      provider->open(ConnectionString(QStringLiteral("Server=SQLITE;Database=") + name), {}, {}, 15);
    } catch (const ProviderError &e) {
      ADD_FAILURE() << e.items.value(0).description.toStdString();
      continue;
    }
    EXPECT_EQ(provider->execute("SELECT COUNT(*) FROM Vendedores", {}, 5)
                  .resultSets.value(0)
                  .rows.value(0)
                  .value(0),
              2);
    try {
      provider->execute("UPDATE Vendedores SET Nombre = 'X'", {}, 5);
      ADD_FAILURE() << "written";
    } catch (const ProviderError &e) {
      EXPECT_EQ(e.items.value(0).nativeError, 3906);
    }
  }
  QFile::setPermissions(dir_.file("solo"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile::setPermissions(dir_.file("empresa.db"), QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace
