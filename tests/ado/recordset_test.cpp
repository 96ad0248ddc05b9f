// Recordsets on the embedded engine: reading, moving, and writing back through Update.
#include "recordset.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include "ado_test_support.h"
#include "connection.h"
#include "qt_gtest.h"
#include "temp_program_dir.h"
#include "variant_util.h"

namespace {

using namespace ado;
using namespace runtime::err;

class RecordsetTest : public ::testing::Test {
protected:
  void SetUp() override {
    CreateDatabase("empresa", kCompanySchema);
    cn_->Open("PROVIDER=SQLOLEDB;Server=SQLITE;Database =empresa;UId=ADMIN;Pwd=x;");
  }

  QString raw(const char *sql) { return QueryRaw("empresa", sql); }

  TempProgramDir dir_;
  std::shared_ptr<Connection> cn_ = std::make_shared<Connection>();
  Recordset rs_;
};

// Defaults are forward-only and read-only. The lock type can be set before Open but not while the
// recordset is open.
TEST_F(RecordsetTest, CursorAndLockTypesAreReadableWhileClosedAndSettableOnlyThen) {
  EXPECT_EQ(rs_.CursorType(), adOpenForwardOnly);
  EXPECT_EQ(rs_.LockType(), adLockReadOnly);
  rs_.SetCursorType(adOpenStatic);
  rs_.SetLockType(adLockOptimistic);
  // Open takes the cursor and lock types as arguments, so passing the recordset's own getters
  // opens it with the values set just above. The lock type read back afterwards is the one given.
  rs_.Open("SELECT Numero FROM Documentos", cn_, rs_.CursorType(), rs_.LockType());
  EXPECT_EQ(rs_.LockType(), adLockOptimistic);
  // Changing the lock type of an open recordset raises ObjectOpen. The checks after Close show the
  // refused call left optimistic in place.
  EXPECT_EQ(RaisedBy([&] { rs_.SetLockType(adLockReadOnly); }).number, ObjectOpen);
  rs_.Close();
  // Closing keeps them for the next opening.
  EXPECT_EQ(rs_.CursorType(), adOpenStatic);
  EXPECT_EQ(rs_.LockType(), adLockOptimistic);
}

// Documentos holds two rows, Numero 10 and 11, so the cursor starts on 10 at position 1 and two
// moves reach EOF.
TEST_F(RecordsetTest, MovesOverTheRowsReadAtOpen) {
  EXPECT_EQ(RaisedBy([&] { rs_.MoveNext(); }).number, ObjectClosed);
  rs_.Open("SELECT Numero, Importe, Fecha, Obs FROM Documentos ORDER BY Numero", cn_);
  // A second Open on an open recordset raises ObjectOpen, and the first result stays usable, as
  // the checks that follow show.
  EXPECT_EQ(RaisedBy([&] { rs_.Open("SELECT 1", cn_); }).number, ObjectOpen);
  EXPECT_EQ(rs_.RecordCount(), 2);
  EXPECT_FALSE(rs_.Bof());
  EXPECT_EQ(rs_.AbsolutePosition(), 1);
  EXPECT_EQ(rs_.Fields().Count(), 4);
  // Lookup by name ignores case, so "NUMERO" finds Numero. Ordinals start at zero: 2 is Fecha, the
  // third of the four columns, and 4 is past the end.
  EXPECT_EQ(rs_("NUMERO").Value(), 10);
  // The datetime column comes back as a QDateTime, with midnight for a value stored without a
  // time.
  EXPECT_EQ(rs_(2).Value(), QDateTime(QDate(2024, 2, 1), QTime(0, 0)));
  EXPECT_TRUE(runtime::IsNull(rs_("Obs").Value()));
  EXPECT_EQ(rs_("Importe").Type(), adCurrency);
  EXPECT_EQ(rs_("Obs").Name(), "Obs");
  // An unknown name raises ItemNotFound with the description checked here. An out-of-range ordinal
  // raises the same number.
  const runtime::RuntimeError missing = RaisedBy([&] { rs_("Nada"); });
  EXPECT_EQ(missing.number, ItemNotFound);
  EXPECT_EQ(missing.description,
            "Item cannot be found in the collection corresponding to the requested name or ordinal.");
  EXPECT_EQ(RaisedBy([&] { rs_(4); }).number, ItemNotFound);

  // Two moves from row 1 pass row 2 and land on EOF. AbsolutePosition then reports adPosEOF rather
  // than 3.
  rs_.MoveNext();
  rs_.MoveNext();
  EXPECT_TRUE(rs_.Eof());
  EXPECT_EQ(rs_.AbsolutePosition(), adPosEOF);
  // With no current record, both reading a field and moving further forward raise NoCurrentRecord.
  EXPECT_EQ(RaisedBy([&] { rs_("Numero").Value(); }).number, NoCurrentRecord);
  EXPECT_EQ(RaisedBy([&] { rs_.MoveNext(); }).number, NoCurrentRecord);
  // MovePrevious from EOF lands on the last row, 11. MoveFirst followed by MovePrevious lands on
  // BOF, where another MovePrevious raises.
  rs_.MovePrevious();
  EXPECT_EQ(rs_("Numero").Value(), 11);
  rs_.MoveFirst();
  rs_.MovePrevious();
  EXPECT_TRUE(rs_.Bof());
  EXPECT_EQ(RaisedBy([&] { rs_.MovePrevious(); }).number, NoCurrentRecord);
  rs_.MoveLast();
  EXPECT_EQ(rs_("Numero").Value(), 11);

  rs_.MoveFirst();
  // GetRows reads from the current row to the end, so it runs after MoveFirst and leaves the
  // cursor at EOF. Integer columns come back as 64-bit values, which is why the expected list uses
  // LL literals.
  const auto rows = rs_.GetRows();
  ASSERT_EQ(rows.size(), 4);  // by field, then by record
  EXPECT_EQ(rows[0], (QList<QVariant>{10LL, 11LL}));
  EXPECT_TRUE(rs_.Eof());

  rs_.Close();
  EXPECT_EQ(rs_.State(), adStateClosed);
  // Once closed, State reports adStateClosed and even Fields raises ObjectClosed.
  EXPECT_EQ(RaisedBy([&] { rs_.Fields(); }).number, ObjectClosed);
}

// A result with no rows has Bof and Eof both true, and MoveFirst raises NoCurrentRecord instead of
// staying put.
TEST_F(RecordsetTest, EmptyAndRowlessOpens) {
  rs_.Open("SELECT * FROM Documentos WHERE Numero = 0", cn_);
  EXPECT_TRUE(rs_.Bof());
  EXPECT_TRUE(rs_.Eof());
  EXPECT_EQ(RaisedBy([&] { rs_.MoveFirst(); }).number, NoCurrentRecord);
  rs_.Close();

  // A statement that returns no rows still runs, and it leaves the recordset closed. The raw read
  // shows that both documents were changed.
  rs_.Open("UPDATE Documentos SET Obs = 'y'", cn_);
  EXPECT_EQ(rs_.State(), adStateClosed);
  EXPECT_EQ(raw("SELECT group_concat(Obs) FROM Documentos"), "y,y");

  // A Connection that was never opened is refused with InvalidConnection before any SQL runs.
  Connection closed;
  EXPECT_EQ(RaisedBy([&] { rs_.Open("SELECT 1", closed); }).number, InvalidConnection);
}

// Under the default read-only lock, both a field write and AddNew raise 3251, and EditMode stays
// adEditNone.
TEST_F(RecordsetTest, ReadOnlyRecordsetsRefuseEdits) {
  rs_.Open("SELECT * FROM Documentos", cn_);
  EXPECT_EQ(RaisedBy([&] { rs_("Importe").SetValue(1); }).number, 3251);
  EXPECT_EQ(RaisedBy([&] { rs_.AddNew(); }).number, 3251);
  EXPECT_EQ(rs_.EditMode(), adEditNone);
}

// The SELECT uses an alias, a dbo. prefix and a table hint, and renames Importe as Monto. The edit
// must still reach Importe of row 11 through the key Numero. The text "35.25" is converted to a
// number at SetValue. OriginalValue keeps the 20 read at Open until Update succeeds.
TEST_F(RecordsetTest, UpdateLocatesTheRowByItsKey) {
  rs_.Open(
      "SELECT d.Numero, d.Importe AS Monto, d.Fecha FROM dbo.Documentos d WITH (NOLOCK) WHERE d.Vendedor = 2",
      cn_, adOpenKeyset, adLockOptimistic);
  rs_("Monto").SetValue("35.25");
  EXPECT_EQ(rs_.EditMode(), adEditInProgress);
  EXPECT_EQ(rs_("Monto").Value(), 35.25);
  EXPECT_EQ(rs_("Monto").OriginalValue(), 20.0);
  // Another workstation changes a column this recordset read but does not write: the key still finds the row.
  RunRaw("empresa", "UPDATE Documentos SET Fecha = '2024-04-01 00:00:00' WHERE Numero = 11");
  // Update writes only the changed column and locates the row by Numero. The other session's Fecha
  // change therefore survives, and row 10 keeps its 100.5.
  rs_.Update();
  EXPECT_EQ(rs_.EditMode(), adEditNone);
  // After a successful Update, the written value becomes the new original value.
  EXPECT_EQ(rs_("Monto").OriginalValue(), 35.25);
  EXPECT_EQ(raw("SELECT Importe || '|' || Fecha FROM Documentos WHERE Numero = 11"),
            "35.25|2024-04-01 00:00:00");
  EXPECT_EQ(raw("SELECT Importe FROM Documentos WHERE Numero = 10"), "100.5");

  // Text that cannot become a number is refused at SetValue with -2147217887, before any write.
  EXPECT_EQ(RaisedBy([&] { rs_("Monto").SetValue("mucho"); }).number, -2147217887);
  // An empty QVariant stores Null. The date text is read day first, so "15/03/2024" is stored as
  // 2024-03-15.
  rs_("Monto").SetValue(QVariant());
  rs_("Fecha").SetValue("15/03/2024");
  rs_.MoveNext();  // moving writes the pending edit
  EXPECT_EQ(raw("SELECT ifnull(Importe, 'NULL') || '|' || Fecha FROM Documentos WHERE Numero = 11"),
            "NULL|2024-03-15 00:00:00");
}

// V_Documentos has no key, so the row is found by comparing the values read. Row 10 ('ana') gets
// 7, and a successful write leaves the connection's Errors empty.
TEST_F(RecordsetTest, UpdateThroughAViewLocatesTheRowByItsValues) {
  rs_.Open("SELECT v.Numero, v.Importe, v.Nombre FROM V_Documentos v WHERE v.Nombre = 'ana'", cn_,
           adOpenStatic, adLockOptimistic);
  ASSERT_EQ(rs_.RecordCount(), 1);
  rs_("Importe").SetValue(7);
  rs_.Update();
  EXPECT_EQ(raw("SELECT Importe FROM Documentos WHERE Numero = 10"), "7");
  EXPECT_EQ(cn_->Errors().Count(), 0);
}

TEST_F(RecordsetTest, AnUpdateThatDoesNotHitExactlyOneRowChangesNothing) {
  // The row was changed by someone else since it was read: no row has the values read.
  rs_.Open("SELECT Numero, Importe FROM V_Documentos WHERE Numero = 11", cn_, adOpenStatic, adLockOptimistic);
  RunRaw("empresa", "UPDATE Documentos SET Importe = 21 WHERE Numero = 11");
  rs_("Importe").SetValue(99);
  // Update raises RowNotLocated, records the same error on the connection, writes nothing and
  // keeps the edit pending. The database keeps the 21 set by the other session.
  const runtime::RuntimeError gone = RaisedBy([&] { rs_.Update(); });
  EXPECT_EQ(gone.number, RowNotLocated);
  EXPECT_EQ(gone.description,
            "Row cannot be located for updating. Some values may have been changed since it was last read.");
  ASSERT_EQ(cn_->Errors().Count(), 1);
  EXPECT_EQ(cn_->Errors().Item(0).number, RowNotLocated);
  EXPECT_EQ(raw("SELECT Importe FROM Documentos WHERE Numero = 11"), "21");
  EXPECT_EQ(rs_.EditMode(), adEditInProgress);
  // CancelUpdate restores the value read at Open (20), not the 21 now stored.
  rs_.CancelUpdate();
  EXPECT_EQ(rs_("Importe").Value(), 20.0);
  rs_.Close();

  // Two equal rows in a table without a key: the values read match both.
  RunRaw("empresa",
         "CREATE TABLE Notas (Texto varchar(20), N int); INSERT INTO Notas VALUES ('a', 1), ('a', 1)");
  // Notas has no key and two identical rows, so the values read match two rows, not one. Update
  // raises RowNotLocated and both rows keep N = 1.
  rs_.Open("SELECT * FROM Notas", cn_, adOpenStatic, adLockOptimistic);
  rs_("N").SetValue(2);
  EXPECT_EQ(RaisedBy([&] { rs_.Update(); }).number, RowNotLocated);
  EXPECT_EQ(raw("SELECT group_concat(N) FROM Notas"), "1,1");
}

// After Update, the inserted row joins the recordset (count 2 becomes 3) and is current. Codigo
// was never set, so it is stored as NULL.
TEST_F(RecordsetTest, AddNewInserts) {
  rs_.Open("SELECT * FROM Vendedores ORDER BY Id", cn_, adOpenKeyset, adLockOptimistic);
  rs_.AddNew();
  EXPECT_EQ(rs_.EditMode(), adEditAdd);
  rs_("Id").SetValue(3);
  rs_("Nombre").SetValue("Juan");
  rs_.Update();
  EXPECT_EQ(rs_.RecordCount(), 3);
  EXPECT_EQ(rs_("Nombre").Value(), "Juan");
  EXPECT_EQ(raw("SELECT Nombre || '|' || ifnull(Codigo, 'null') FROM Vendedores WHERE Id = 3"), "Juan|null");

  // CancelUpdate on a pending AddNew discards it. The count stays 3, and the row that was current
  // before, Id 3, is current again.
  rs_.AddNew();
  rs_("Id").SetValue(4);
  rs_.CancelUpdate();
  EXPECT_EQ(rs_.RecordCount(), 3);
  EXPECT_EQ(rs_("Id").Value(), 3);

  rs_.AddNew();  // Nombre is NOT NULL: the engine refuses, the record stays pending
  rs_("Id").SetValue(5);
  // The failed insert raises IntegrityViolation, and the first error on the connection carries
  // native error 515. After CancelUpdate the table still holds three rows.
  EXPECT_EQ(RaisedBy([&] { rs_.Update(); }).number, IntegrityViolation);
  EXPECT_EQ(cn_->Errors().Item(0).nativeError, 515);
  rs_.CancelUpdate();
  EXPECT_EQ(raw("SELECT COUNT(*) FROM Vendedores"), "3");
}

// A join has no single base table. Update raises with the description checked here, and Vendedores
// keeps both names.
TEST_F(RecordsetTest, StatementsOverSeveralTablesCannotBeWritten) {
  rs_.Open("SELECT d.Numero, v.Nombre FROM Documentos d JOIN Vendedores v ON v.Id = d.Vendedor", cn_,
           adOpenStatic, adLockOptimistic);
  rs_("Nombre").SetValue("Otro");
  EXPECT_EQ(RaisedBy([&] { rs_.Update(); }).description,
            "Insufficient base table information for updating or refreshing.");
  EXPECT_EQ(raw("SELECT group_concat(Nombre) FROM Vendedores"), "Ana,Luis");
}

}  // namespace
