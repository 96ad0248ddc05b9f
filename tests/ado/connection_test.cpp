// Connection and Errors on the embedded engine, as the program uses them.
#include "connection.h"

#include <gtest/gtest.h>

#include <QFile>

#include "ado_test_support.h"
#include "lost_file_wait.h"
#include "qt_gtest.h"
#include "recordset.h"
#include "temp_program_dir.h"

namespace {

using namespace ado;
using namespace runtime::err;

const QString kProgramString = "PROVIDER=SQLOLEDB;Server=SQLITE;Database =empresa;UId=ADMIN;Pwd=x;";

class ConnectionTest : public ::testing::Test {
protected:
  void SetUp() override { CreateDatabase("empresa", kCompanySchema); }
  TempProgramDir dir_;
  Connection cn_;
};

// A new connection starts closed with server-side cursors, a 30-second command time-out and a
// 15-second connection time-out. While closed, Execute raises InvalidConnection, but BeginTrans
// and Close raise ObjectClosed, so callers can tell the two cases apart.
TEST_F(ConnectionTest, OpensAndClosesAsAdoDoes) {
  EXPECT_EQ(cn_.State(), adStateClosed);
  EXPECT_EQ(cn_.CursorLocation(), adUseServer);
  EXPECT_EQ(cn_.CommandTimeout(), 30);
  EXPECT_EQ(cn_.ConnectionTimeout(), 15);
  EXPECT_EQ(RaisedBy([&] { cn_.Execute("SELECT 1"); }).number, InvalidConnection);
  EXPECT_EQ(RaisedBy([&] { cn_.BeginTrans(); }).number, ObjectClosed);
  EXPECT_EQ(RaisedBy([&] { cn_.Close(); }).number, ObjectClosed);

  // Open keeps the string exactly as given, including the space before "=" in "Database =", yet
  // DefaultDatabase still reads the name "empresa" out of it.
  cn_.Open(kProgramString);
  EXPECT_EQ(cn_.State(), adStateOpen);
  EXPECT_EQ(cn_.ConnectionString(), kProgramString);
  EXPECT_EQ(cn_.DefaultDatabase(), "empresa");
  // A second Open on an open connection raises ObjectOpen with this fixed text.
  // SetConnectionString is refused the same way while the connection is open.
  const runtime::RuntimeError again = RaisedBy([&] { cn_.Open(); });
  EXPECT_EQ(again.number, ObjectOpen);
  EXPECT_EQ(again.description, "Operation is not allowed when the object is open.");
  EXPECT_EQ(RaisedBy([&] { cn_.SetConnectionString("x"); }).number, ObjectOpen);

  // After Close, a further Close raises ObjectClosed with its own fixed text.
  cn_.Close();
  EXPECT_EQ(cn_.State(), adStateClosed);
  EXPECT_EQ(RaisedBy([&] { cn_.Close(); }).description,
            "Operation is not allowed when the object is closed.");
  cn_.Open();  // the string kept from before
  EXPECT_EQ(cn_.State(), adStateOpen);
}

// A failed Open leaves exactly one Errors item. The raised error keeps the Unspecified number but
// copies its description from that item, and the connection stays closed.
TEST_F(ConnectionTest, FailuresFillErrorsAndRaiseTheFirstItem) {
  const runtime::RuntimeError missing = RaisedBy([&] { cn_.Open("Server=SQLITE;Database=otra"); });
  EXPECT_EQ(missing.number, Unspecified);
  ASSERT_EQ(cn_.Errors().Count(), 1);
  EXPECT_EQ(cn_.Errors().Item(0).nativeError, 4060);
  EXPECT_EQ(missing.description, cn_.Errors().Item(0).description);
  EXPECT_EQ(cn_.State(), adStateClosed);

  // A successful Open empties the Errors collection left by the failed one.
  cn_.Open(kProgramString);
  EXPECT_EQ(cn_.Errors().Count(), 0);
  // Vendedores already holds Id 1, so this insert breaks the key. The raised error and the single
  // item both carry IntegrityViolation, and the source names the embedded engine.
  const runtime::RuntimeError dup =
      RaisedBy([&] { cn_.Execute("INSERT INTO Vendedores VALUES (1, 'X', 'x')"); });
  EXPECT_EQ(dup.number, IntegrityViolation);
  EXPECT_EQ(dup.source, "Motor SQLite embebido");
  ASSERT_EQ(cn_.Errors().Count(), 1);
  const ErrorItem &item = cn_.Errors().Item(0);
  EXPECT_EQ(item.nativeError, 2627);
  EXPECT_EQ(item.sqlState, "23000");
  EXPECT_EQ(item.number, IntegrityViolation);
  // Item is zero-based, so index 1 is one past a Count of 1 and raises ItemNotFound.
  EXPECT_EQ(RaisedBy([&] { cn_.Errors().Item(1); }).number, ItemNotFound);

  // A successful Execute also empties Errors. Calling Clear on the already empty collection leaves
  // the connection open.
  cn_.Execute("SELECT 1");
  EXPECT_EQ(cn_.Errors().Count(), 0);
  cn_.Errors().Clear();
  EXPECT_EQ(cn_.State(), adStateOpen);
}

// The file exists, so this Open gets as far as the provider check. It is refused with a fixed
// Spanish message, leaves one Errors item, and the connection stays closed.
TEST_F(ConnectionTest, AccessDatabasesAreNotSupported) {
  const QString file = dir_.file("empresa.mdb");
  QFile mdb(file);
  ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
  mdb.close();
  const runtime::RuntimeError e =
      RaisedBy([&] { cn_.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file); });
  EXPECT_EQ(e.description, "Las bases de datos Access no están soportadas en esta plataforma");
  EXPECT_EQ(cn_.Errors().Count(), 1);
  EXPECT_EQ(cn_.State(), adStateClosed);

  // A file that is not there is reported as Jet reports it, so that the operator can pick another.
  RaisedBy([&] { cn_.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =" + dir_.file("otra.mdb") + ";"); });
  // Each failed Open replaces the earlier item instead of adding to it, so Count is 1 again.
  ASSERT_EQ(cn_.Errors().Count(), 1);
  EXPECT_EQ(cn_.Errors().Item(0).sqlState, "3024");
}

// Both Documentos rows match the WHERE, so affected is 2. A statement that returns no rows still
// gives a recordset, but a closed one: reading its RecordCount raises ObjectClosed.
TEST_F(ConnectionTest, ExecuteGivesRowsOrAClosedRecordset) {
  cn_.Open(kProgramString);
  long affected = 0;
  auto none =
      cn_.Execute("UPDATE Documentos SET Entregado = 1 WHERE Entregado = 0 OR Numero = 11", &affected);
  EXPECT_EQ(affected, 2);
  EXPECT_EQ(none->State(), adStateClosed);
  EXPECT_EQ(RaisedBy([&] { none->RecordCount(); }).number, ObjectClosed);

  // A SELECT sets affected to -1. The WITH (NOLOCK) hint is accepted, field lookup ignores case
  // ("importe"), and the recordset comes back read-only.
  auto rs = cn_.Execute("SELECT Numero, Importe FROM Documentos WITH (NOLOCK) ORDER BY Numero", &affected);
  EXPECT_EQ(affected, -1);
  ASSERT_EQ(rs->State(), adStateOpen);
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ((*rs)("importe").Value(), 100.5);
  EXPECT_EQ(rs->LockType(), adLockReadOnly);
}

// A transaction opened by SQL text stays open from one Execute call to the next. QueryRaw reads
// the file on its own, so its count of 2 shows the insert was undone.
TEST_F(ConnectionTest, TransactionsSpanExecuteCalls) {
  cn_.Open(kProgramString);
  cn_.Execute("BEGIN TRANSACTION");
  cn_.Execute("INSERT INTO Vendedores VALUES (3, 'Juan', '   3')");
  cn_.Execute("ROLLBACK TRANSACTION");
  EXPECT_EQ(QueryRaw("empresa", "SELECT COUNT(*) FROM Vendedores"), "2");

  // No Vendedores row has Id 9, so the insert fails. The failure does not end the transaction:
  // RollbackTrans still undoes the earlier delete, and the count goes back to 2.
  EXPECT_EQ(cn_.BeginTrans(), 1);
  cn_.Execute("DELETE Documentos WHERE Numero = 10");
  EXPECT_EQ(RaisedBy([&] { cn_.Execute("INSERT INTO Documentos (Numero, Vendedor) VALUES (12, 9)"); }).number,
            IntegrityViolation);
  cn_.RollbackTrans();
  EXPECT_EQ(QueryRaw("empresa", "SELECT COUNT(*) FROM Documentos"), "2");

  cn_.BeginTrans();
  cn_.Execute("DELETE Documentos WHERE Numero = 10");
  cn_.CommitTrans();
  EXPECT_EQ(QueryRaw("empresa", "SELECT COUNT(*) FROM Documentos"), "1");
}

// Once the file is renamed and the recheck time has passed, the next Execute fails with native
// error 11 and closes the connection. Open then fails until the file is back, and afterwards Open
// uses the kept string.
TEST_F(ConnectionTest, ALostDatabaseFileClosesTheConnectionUntilItIsBack) {
  cn_.Open(kProgramString);
  ASSERT_TRUE(QFile::rename(dir_.file("empresa.db"), dir_.file("en_otro_sitio.db")));
  WaitPastLostFileRecheck();
  const runtime::RuntimeError lost = RaisedBy([&] { cn_.Execute("SELECT COUNT(*) FROM Vendedores"); });
  EXPECT_EQ(lost.number, Unspecified);
  ASSERT_EQ(cn_.Errors().Count(), 1);
  EXPECT_EQ(cn_.Errors().Item(0).nativeError, 11);
  EXPECT_EQ(cn_.State(), adStateClosed);
  EXPECT_EQ(RaisedBy([&] { cn_.Execute("SELECT 1"); }).number, InvalidConnection);
  EXPECT_EQ(RaisedBy([&] { cn_.Open(); }).number, Unspecified);

  ASSERT_TRUE(QFile::rename(dir_.file("en_otro_sitio.db"), dir_.file("empresa.db")));
  cn_.Open();
  EXPECT_EQ(cn_.Execute("SELECT COUNT(*) FROM Vendedores")->Fields().Item(0).Value(), 2);
}

// The restriction array runs catalog, schema, table name, type, and a null QVariant leaves a place
// unrestricted. The "TABLE" type keeps views out of the list. Table and column names match without
// regard to case.
TEST_F(ConnectionTest, OpenSchemaListsTablesAndColumns) {
  cn_.Open(kProgramString);
  auto tables = cn_.OpenSchema(adSchemaTables, {QVariant(), QVariant(), QVariant(), "TABLE"});
  QStringList names;
  for (; !tables->Eof(); tables->MoveNext()) names << (*tables)("TABLE_NAME").Value().toString();
  EXPECT_EQ(names, (QStringList{"Documentos", "Vendedores"}));

  auto columns = cn_.OpenSchema(adSchemaColumns, {QVariant(), QVariant(), "documentos", "IMPORTE"});
  ASSERT_EQ(columns->RecordCount(), 1);
  EXPECT_EQ((*columns)("DATA_TYPE").Value(), adCurrency);
  EXPECT_EQ((*columns)("IS_NULLABLE").Value(), true);
}

}  // namespace
