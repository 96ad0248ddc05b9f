/*
 * Exercises DB_Dll against an SQLite database file that the fixture provides, plus a `dialogs`
 * member that scripts each expected message box and the answer it returns. The tests cover how
 * statements are rewritten before they run, how failures reach either the Errors collection or a
 * dialog, and how renaming DEMO.db away makes the connection count as lost. A lost connection
 * raises the reconnect question, and the `onMessage` hook renames the file back before Yes is
 * returned. Other tests build lookup statements as plain text, then check lookups, maximum and
 * minimum, schema checks and lock waits against the database.
 */
#include <QDir>
#include <QScopeGuard>

#include "connection.h"
#include "banner_port.h"
#include "db_fixture.h"
#include "lock_wait_notice.h"
#include "lookup_statements.h"
#include "lost_file_wait.h"
#include "ports.h"
#include "recordset.h"
#include "variant_util.h"

using db::DB_Dll;
using ui::testing::ProgramEnded;
using ui::testing::ScopedEndProgram;

namespace {
// Returns RecordCount when the recordset ends up open and -1 when State() is zero, for example
// after an error dialog is answered with Ignore. The copy is needed because AbrirRecordset takes
// its text by non-const reference and can rewrite it.
long countRows(DB_Dll &cn, const QString &sql) {
  QString text = sql;
  db::RecordsetPtr rs;
  cn.AbrirRecordset(text, rs);
  return rs->State() ? rs->RecordCount() : -1;
}
}  // namespace

TEST_F(DbTest, StatementPreparationBeforeExecution) {
  DB_Dll &cn = opened(QStringLiteral("OPERADOR"));
  // gEsAdmin is cleared before any statement runs, and the expected rewrites below are checked
  // with it false.
  cn.gEsAdmin = false;
  struct Case {
    const char *in;
    const char *out;
  };
  // Each pair holds an input and the text EjecutaConsultaSQL leaves in its in-out argument. For
  // example, "@Admin_MA_CUENTAS" comes back as "MA_CUENTAS", while a bare MA_CUENTAS in a
  // DROP/CREATE script comes back as "SS_MA_CUENTAS".
  const Case cases[] = {
      {"UPDATE @Admin_MA_CUENTAS SET Nivel = Nivel WHERE 1=0",
       "UPDATE MA_CUENTAS SET Nivel = Nivel WHERE 1=0"},
      // Both CREATE and DROP, no DELETE, no marker: synonyms.
      {"DROP VIEW IF EXISTS X_V; CREATE VIEW X_V AS SELECT * FROM MA_CUENTAS WHERE 1=0",
       "DROP VIEW IF EXISTS X_V; CREATE VIEW X_V AS SELECT * FROM SS_MA_CUENTAS WHERE 1=0"},
      {"DROP VIEW IF EXISTS X_V; CREATE VIEW X_V AS SELECT * FROM @Admin_MA_CUENTAS WHERE 1=0",
       "DROP VIEW IF EXISTS X_V; CREATE VIEW X_V AS SELECT * FROM MA_CUENTAS WHERE 1=0"},
      // With DELETE and no marker the text goes as it is.
      {"DROP VIEW IF EXISTS X_V; CREATE VIEW X_V AS SELECT * FROM MA_CUENTAS WHERE 1=0; DELETE FROM AUX_ERR "
       "WHERE 1=0",
       "DROP VIEW IF EXISTS X_V; CREATE VIEW X_V AS SELECT * FROM MA_CUENTAS WHERE 1=0; DELETE FROM AUX_ERR "
       "WHERE 1=0"},
  };
  for (const Case &c : cases) {
    QString sql = QString::fromUtf8(c.in);
    long affected = -5;
    cn.EjecutaConsultaSQL(sql, &affected);
    // The statement text is passed by reference and rewritten in place, so comparing it after the
    // call shows the text that was actually prepared.
    EXPECT_EQ(sql, QString::fromUtf8(c.out));
    // Every case ends in WHERE 1=0 and so touches no rows. The only thing that can fail is the
    // statement itself, which is why Errors is read after each one.
    EXPECT_EQ(cn.gCnn()->Errors().Count(), 0) << c.in;
  }
  // Through AbrirRecordset the same marker goes through the synonym rewriting.
  QString select = QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS WHERE 1=0");
  db::RecordsetPtr rs;
  cn.AbrirRecordset(select, rs);
  EXPECT_EQ(select, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE 1=0"));
}

TEST_F(DbTest, ExecutionReportsAffectedRowsAndFailsSilently) {
  DB_Dll &cn = opened();
  QString update =
      QStringLiteral("UPDATE TA_USUARIOS SET NombreCompleto = 'O''Brien' WHERE Nombre = 'OPERADOR'");
  long affected = 0;
  db::RecordsetPtr rs;
  // The update matches the single OPERADOR row, so affected comes back as 1. The doubled
  // apostrophe keeps O'Brien as one literal.
  cn.EjecutaConsultaSQL(update, &affected, &rs);
  EXPECT_EQ(affected, 1);
  QString bad = QStringLiteral("UPDATE NO_EXISTE SET A = 1");
  // The failure stays in the connection's Errors collection for the caller to read, with 208 as
  // its native number.
  cn.EjecutaConsultaSQL(bad, &affected);  // no dialog: the scripted service would fail the test
  EXPECT_EQ(cn.gCnn()->Errors().Item(0).nativeError, 208);

  // The twin without recovery shows what is not a statement error.
  QString syntax = QStringLiteral("UPDATE NO_EXISTE SET A = 1");
  // No dialog has been scripted at this point, so this shows that the same failing statement also
  // raises no question through the R variant.
  cn.EjecutaConsultaRSQL(syntax, &affected);
  // This dialog is scripted only for the call after Close(), so the R variant shows a message once
  // the connection itself is closed.
  dialogs.expect(QStringLiteral("closed"), ui::vbOK).title(QStringLiteral("Aviso al operador!!!"));
  cn.gCnn()->Close();
  QString any = QStringLiteral("UPDATE TA_USUARIOS SET Nombre = Nombre");
  cn.EjecutaConsultaRSQL(any, &affected);
}

TEST_F(DbTest, LostConnectionIsRecoveredOnceTheFileIsBack) {
  DB_Dll &cn = opened();
  const QString file = dir.file(QStringLiteral("DEMO.db"));
  const QString away = dir.file(QStringLiteral("DEMO.away"));
  // With the file renamed away, the next statement finds the database gone and treats the link as
  // lost.
  ASSERT_TRUE(QFile::rename(file, away));
  WaitPastLostFileRecheck();
  // The operator brings the file back, then answers Yes.
  dialogs.onMessage = [&](const QString &text) {
    if (text.contains(QStringLiteral("Se perdio la conexion"))) QFile::rename(away, file);
  };
  // expectExact compares the whole message, including the CRLF padding, and then also checks the
  // title and the Yes/No plus Critical style.
  dialogs
      .expectExact(
          QStringLiteral(
              "\r\n\r\n\r\nSe perdio la conexion con la base de datos DEMO\r\n Servidor SQLITE\r\n\r\n"
              "Elija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion\r\n\r\n\r\n"),
          ui::vbYes)
      .title(QStringLiteral("AVISO AL OPERADOR"))
      .style(ui::vbYesNo + ui::vbCritical);
  // Two rows mean the SELECT completed after the reconnect. With pending() at 0, exactly one
  // question was asked.
  EXPECT_EQ(countRows(cn, QStringLiteral("SELECT * FROM TA_USUARIOS")), 2);
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_EQ(dialogs.pending(), 0);

  // Same through EjecutaConsultaSQL: the statement completes after the reconnect.
  ASSERT_TRUE(QFile::rename(file, away));
  // The onMessage hook is still installed, so this question also brings the file back before Yes
  // is answered.
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbYes);
  QString update = QStringLiteral("UPDATE TA_USUARIOS SET NombreCompleto = 'X' WHERE Nombre = 'ADMIN'");
  long affected = 0;
  cn.EjecutaConsultaSQL(update, &affected);
  // A count of 1 shows the UPDATE ran after the reconnect.
  EXPECT_EQ(affected, 1);
}

TEST_F(DbTest, LostConnectionAsksAgainAfterEachFailedAttemptAndNoEndsTheProgram) {
  DB_Dll &cn = opened();
  ASSERT_TRUE(QFile::rename(dir.file(QStringLiteral("DEMO.db")), dir.file(QStringLiteral("DEMO.away"))));
  WaitPastLostFileRecheck();
  // While `end` is in scope, ending the program surfaces as a ProgramEnded exception thrown out of
  // the call, and end.ended() records that it happened.
  ScopedEndProgram end;
  // The file never comes back, so the reconnect after Yes fails and the question is asked again.
  // The second answer, No, ends the program.
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbYes);
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbNo);
  QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS");
  db::RecordsetPtr rs;
  EXPECT_THROW(cn.AbrirRecordset(sql, rs), ProgramEnded);
  EXPECT_TRUE(end.ended());
  // After the program ends, the connection is left flagged as not open.
  EXPECT_FALSE(cn.gOpenFlag);
}

TEST_F(DbTest, LookupsRecoverALostConnectionOrEndTheProgram) {
  DB_Dll &cn = opened();
  const QString file = dir.file(QStringLiteral("DEMO.db"));
  const QString away = dir.file(QStringLiteral("DEMO.away"));
  dialogs.onMessage = [&](const QString &text) {
    if (text.contains(QStringLiteral("Se perdio la conexion"))) QFile::rename(away, file);
  };
  // The existence tests and DatosTabla each get the file back from the operator and answer.
  ASSERT_TRUE(QFile::rename(file, away));
  WaitPastLostFileRecheck();
  // The first question is also checked for its title and style. The later ones are matched only by
  // their text.
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbYes)
      .title(QStringLiteral("AVISO AL OPERADOR"))
      .style(ui::vbYesNo + ui::vbCritical);
  EXPECT_TRUE(
      cn.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"), QStringLiteral("Nombre")));
  ASSERT_TRUE(QFile::rename(file, away));
  WaitPastLostFileRecheck();
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbYes);
  EXPECT_TRUE(
      cn.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"), QStringLiteral("Nombre")));
  ASSERT_TRUE(QFile::rename(file, away));
  WaitPastLostFileRecheck();
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbYes);
  // The lower-case table and column names still find the ADMIN row, so "1" is the stored
  // Administrador value.
  EXPECT_EQ(cn.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ADMIN"),
                          QStringLiteral("Administrador"), QStringLiteral("nombre")),
            QVariant(QStringLiteral("1")));
  EXPECT_TRUE(cn.gOpenFlag);

  // With the hook cleared, the file stays away. The No answer below is therefore the only way out.
  dialogs.onMessage = nullptr;
  ASSERT_TRUE(QFile::rename(file, away));
  WaitPastLostFileRecheck();
  ScopedEndProgram end;
  dialogs.expect(QStringLiteral("Se perdio la conexion"), ui::vbNo);
  EXPECT_THROW(
      cn.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"), QStringLiteral("Nombre")),
      ProgramEnded);
  EXPECT_TRUE(end.ended());
}

TEST_F(DbTest, AStatementThatDropsTheLinkAfterEveryReopenIsGivenUpAfterTheThird) {
  DB_Dll &cn = opened();
  // A file SQLite cannot open reads as a lost link; re-opening the database itself works each time.
  QString sql = QStringLiteral("ATTACH DATABASE '") + dir.file(QStringLiteral("no/hay/otra.db")) +
                QStringLiteral("' AS otra");
  // This is a snapshot of the session counter, so the difference after the call counts the
  // reopens. Here it is 3, not 4.
  const unsigned long sesion = cn.gCnn()->Session();
  cn.EjecutaConsultaSQL(sql);
  // Re-opened three times (the counter reaching 3), no fourth attempt, no question; the
  // connection stays open for the next statement.
  EXPECT_EQ(cn.gCnn()->Session() - sesion, 3u);
  // No dialog was shown, which means giving up after the third reopen is silent.
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_EQ(countRows(cn, QStringLiteral("SELECT * FROM TA_USUARIOS")), 2);
}

TEST_F(DbTest, AbrirRecordsetErrorsGoToTheErrorDialog) {
  DB_Dll &cn = opened();
  // The message carries the error code and the engine text. The title names the routine,
  // AbrirRecordset.
  dialogs.expect(QStringLiteral("(-2147217865) no such table: NO_EXISTE"), ui::vbIgnore)
      .title(QStringLiteral("Motor SQLite embebido - AbrirRecordset Aviso al operador!!! - 5 "));
  // Ignore leaves the recordset closed, so countRows reports -1. The error is also written to
  // QVERR.LOG in the test directory.
  EXPECT_EQ(countRows(cn, QStringLiteral("SELECT * FROM NO_EXISTE")), -1);
  EXPECT_TRUE(QFile::exists(dir.file(QStringLiteral("QVERR.LOG"))));
}

TEST_F(DbTest, CierraRecordsetCancelsAPendingEdit) {
  DB_Dll &cn = opened();
  QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE Nombre = 'ADMIN'");
  db::RecordsetPtr rs;
  // The recordset is opened with the extra arguments 2 and 3, and a field value is then assigned
  // without any Update.
  cn.AbrirRecordset(sql, rs, nullptr, 2, 3);
  rs->Fields().Item(QStringLiteral("NombreCompleto")).SetValue(QStringLiteral("Cambiado"));
  // Closing cancels the pending edit. The DatosTabla check below confirms that "Cambiado" never
  // reached the table.
  cn.CierraRecordset(rs);
  EXPECT_EQ(rs->State(), 0);
  cn.CierraRecordset(rs);  // closed: nothing happens
  EXPECT_NE(cn.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"),
                          QStringLiteral("NombreCompleto"), QStringLiteral("Nombre")),
            QVariant(QStringLiteral("Cambiado")));
}

// These are pure text builders, so no database is involved. Type 8 with trimming wraps the column
// in LTRIM(RTRIM()) and trims the value, turning " JUAN" into 'JUAN'. A condition is appended with
// AND. Type 7 gives #15/03/2024#. Type "5" keeps the leading number, so " 12.50abc" becomes 12.5.
TEST(LookupStatements, BlanksAndJoinsExact) {
  EXPECT_EQ(
      db::DatosTablaStatement("ta_usuarios", " JUAN", "nombre", 8, "", true),
      QStringLiteral("SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='JUAN' "));
  EXPECT_EQ(
      db::DatosTablaStatement("ta_usuarios", " JUAN", "nombre", 8, "ACTIVO=1", true),
      QStringLiteral(
          "SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='JUAN'  AND ACTIVO=1"));
  EXPECT_EQ(db::DatosTablaStatement("T", " 15/03/2024 ", "F", 7, "", true),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE F = #15/03/2024# "));
  EXPECT_EQ(db::DatosTablaStatement("T", " 12.50abc", "N", QStringLiteral("5"), "", true),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE N = 12.5"));
  // ExisteEnTablaST with type 3 turns "07 " into the number 7, and with type 8 it quotes the value
  // untrimmed. An empty value with a condition makes the condition the whole WHERE clause.
  EXPECT_EQ(db::ExisteEnTablaSTStatement("V_TA_Cajas", "07 ", "IdCajas", 3, ""),
            QStringLiteral("SELECT * FROM V_TA_Cajas with(nolock)   WHERE IdCajas = 7"));
  EXPECT_EQ(db::ExisteEnTablaSTStatement("T", " A ", "C", 8, ""),
            QStringLiteral("SELECT * FROM T with(nolock)   WHERE C =' A '"));
  EXPECT_EQ(db::ExisteEnTablaSTStatement("T", "", "C", 8, "X=1"),
            QStringLiteral("SELECT * FROM T with(nolock)   WHERE X=1"));
  EXPECT_EQ(db::ExisteEnTablaStatement("V_TA_Cajas", "", "C", 8, "IdCajas='0001'"),
            QStringLiteral("SELECT TOP 1 * FROM V_TA_Cajas with(nolock)  WHERE IdCajas='0001'"));
  // When the condition already contains WHERE, the builder adds no WHERE of its own and the text
  // follows the table as given.
  EXPECT_EQ(db::ExisteEnTablaStatement("T", "", "C", 8, "A=1 WHERE B=2"),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  A=1 WHERE B=2"));
  EXPECT_EQ(db::ExisteEnTablaStatement("T", " A ", "C", 8, ""),
            QStringLiteral("SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='A'"));
  // Type 99 is written unquoted, the same way as a number.
  EXPECT_EQ(db::ExisteEnTablaStatement("T", "9", "C", 99, ""),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE C = 9"));
  // A searched text with apostrophes stays one literal.
  EXPECT_EQ(db::ExisteEnTablaSTStatement("T", "O'Brien ", "C", 8, ""),
            QStringLiteral("SELECT * FROM T with(nolock)   WHERE C ='O''Brien '"));
  EXPECT_EQ(db::ExisteEnTablaStatement("T", " O'Brien ", "C", 8, ""),
            QStringLiteral("SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='O''Brien'"));
  EXPECT_EQ(db::DatosTablaStatement("T", " O'Brien", "C", 8, "", true),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='O''Brien' "));
  EXPECT_EQ(db::DatosTablaStatement("T", " O'Brien", "C", 8, "", false),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE C =' O''Brien' "));
}

TEST_F(DbTest, LookupsAnswerFromTheDatabase) {
  DB_Dll &cn = opened();
  EXPECT_EQ(cn.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral(" ADMIN"),
                          QStringLiteral("Administrador"), QStringLiteral("nombre")),
            QVariant(QStringLiteral("1")));
  // A missing row gives an empty QString variant rather than an invalid one. A NULL column,
  // checked below, gives the same result.
  EXPECT_EQ(cn.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("NADIE"),
                          QStringLiteral("Administrador"), QStringLiteral("nombre")),
            QVariant(QString()));
  QString setNull = QStringLiteral("UPDATE TA_USUARIOS SET UNegocio = NULL WHERE Nombre = 'ADMIN'");
  cn.EjecutaConsultaSQL(setNull);
  EXPECT_EQ(cn.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ADMIN"), QStringLiteral("UNegocio"),
                          QStringLiteral("nombre")),
            QVariant(QString()));
  // With the trailing arguments (8, empty condition, true, true), a missing column quietly yields
  // an empty string. Without those arguments, the call after it raises the Abort/Retry/Ignore
  // dialog.
  EXPECT_EQ(cn.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ADMIN"), QStringLiteral("NoColumna"),
                          QStringLiteral("nombre"), 8, QString(), true, true),
            QVariant(QString()));
  dialogs.expect(QStringLiteral("Item cannot be found"), ui::vbAbort)
      .title(QStringLiteral("Aviso al Operador"))
      .style(ui::vbAbortRetryIgnore + ui::vbCritical);
  cn.DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ADMIN"), QStringLiteral("NoColumna"),
                QStringLiteral("nombre"));

  // Trimmed search finds a key stored with blanks; the untrimmed twin does not.
  QString blanks =
      QStringLiteral("UPDATE TA_USUARIOS SET NombreCompleto = '  Con Blancos ' WHERE Nombre = 'ADMIN'");
  cn.EjecutaConsultaSQL(blanks);
  // ExisteEnTabla trims both sides, so "Con Blancos " matches the stored '  Con Blancos '. The ST
  // variant matches only the exact text with its blanks.
  EXPECT_TRUE(cn.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("Con Blancos "),
                               QStringLiteral("NombreCompleto")));
  EXPECT_FALSE(cn.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("Con Blancos"),
                                  QStringLiteral("NombreCompleto")));
  EXPECT_TRUE(cn.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("  Con Blancos "),
                                 QStringLiteral("NombreCompleto")));

  // A searched value with an apostrophe finds its row instead of breaking the statement.
  QString apostrophe =
      QStringLiteral("UPDATE TA_USUARIOS SET NombreCompleto = 'O''Brien' WHERE Nombre = 'OPERADOR'");
  cn.EjecutaConsultaSQL(apostrophe);
  EXPECT_TRUE(cn.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("O'Brien"),
                               QStringLiteral("NombreCompleto")));
  EXPECT_TRUE(cn.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("O'Brien"),
                                 QStringLiteral("NombreCompleto")));
  EXPECT_EQ(cn.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("O'Brien"), QStringLiteral("Nombre"),
                          QStringLiteral("NombreCompleto")),
            QVariant(QStringLiteral("OPERADOR")));

  // A recordset handed in stays open on the row.
  db::RecordsetPtr rs = std::make_shared<ado::Recordset>();
  EXPECT_TRUE(cn.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("OPERADOR"),
                               QStringLiteral("Nombre"), &rs));
  ASSERT_EQ(rs->State(), 1);
  EXPECT_EQ(rs->Fields().Item(QStringLiteral("Nombre")).Value().toString(), QStringLiteral("OPERADOR"));

  // A connection flagged as not open: after the open's own error dialog, an empty variant.
  DB_Dll never;
  dialogs.expect(QStringLiteral("(3709)"), ui::vbIgnore);
  EXPECT_FALSE(never
                   .DatosTabla(QStringLiteral("ta_usuarios"), QStringLiteral("ADMIN"),
                               QStringLiteral("Nombre"), QStringLiteral("Nombre"), 8, QString(), true, true)
                   .isValid());
}

TEST_F(DbTest, MaximumAndMinimum) {
  DB_Dll &cn = opened();
  // The codes are varchar values padded with leading blanks. Because '0' sorts after a blank,
  // '0999' is the string maximum of MA_ART2 and the most-padded '20' is its minimum.
  QString setup = QStringLiteral(
      "CREATE TABLE MA_ART2 (idarticulo varchar(25), fecha datetime);"
      "INSERT INTO MA_ART2 VALUES ('                    1500', '2024-03-15 00:00:00');"
      "INSERT INTO MA_ART2 VALUES ('0999', '2024-01-01 00:00:00');"
      "INSERT INTO MA_ART2 VALUES ('                      20', NULL);"
      "DROP VIEW IF EXISTS V_MA_ARTICULOS; CREATE VIEW V_MA_ARTICULOS AS SELECT * FROM MA_ART2;"
      "CREATE TABLE VACIA (n int);");
  cn.EjecutaConsultaSQL(setup);
  // A "0" sorts after a blank: the first maximum is 0999, the second run skips such codes.
  EXPECT_EQ(cn.BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo")).toDouble(),
            1500.0);
  // The condition is an in-out argument. On the V_MA_ARTICULOS view, BuscaMaximo appends a clause
  // that skips codes starting with '0', which leaves 1500 as the maximum.
  QVariant condicion = QStringLiteral("1=1");
  EXPECT_EQ(
      cn.BuscaMaximo(QStringLiteral("v_ma_articulos"), QStringLiteral("idarticulo"), QVariant(), &condicion)
          .toDouble(),
      1500.0);
  EXPECT_EQ(condicion.toString(), QStringLiteral("1=1 and substring(ltrim(idarticulo),1,1)<>'0'"));
  // On the table itself, no such clause is added, so '0999' wins and is returned as 999.
  EXPECT_EQ(cn.BuscaMaximo(QStringLiteral("MA_ART2"), QStringLiteral("idarticulo")).toDouble(), 999.0);
  // Passing 7 returns the maximum as a date-time instead of a number.
  EXPECT_EQ(cn.BuscaMaximo(QStringLiteral("MA_ART2"), QStringLiteral("fecha"), 7).toDateTime(),
            QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
  EXPECT_EQ(cn.BuscaMinimo(QStringLiteral("MA_ART2"), QStringLiteral("idarticulo")).toDouble(), 20.0);
  // An empty table gives 0.
  EXPECT_EQ(cn.BuscaUltimoCodigo(QStringLiteral("VACIA"), QStringLiteral("n")).toDouble(), 0.0);
  // A condition passed empty leaves a statement ending in WHERE, which the engine rejects.
  QVariant empty = QString();
  EXPECT_THROW(cn.BuscaMaximo(QStringLiteral("MA_ART2"), QStringLiteral("idarticulo"), QVariant(), &empty),
               runtime::RuntimeError);
  EXPECT_THROW(cn.BuscaMinimo(QStringLiteral("MA_ART2"), QStringLiteral("idarticulo"), QVariant(), &empty),
               runtime::RuntimeError);
}

TEST_F(DbTest, SchemaChecksAndAddField) {
  DB_Dll &cn = opened();
  // Table and column names are matched after trimming and regardless of case.
  EXPECT_TRUE(cn.ExisteTablaDB(QStringLiteral(" ta_usuarios ")));
  EXPECT_FALSE(cn.ExisteTablaDB(QStringLiteral("NO_EXISTE")));
  EXPECT_TRUE(cn.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral(" administrador")));
  EXPECT_FALSE(cn.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("IdNuevo")));
  // VerCampoDB adds the missing column, which ExisteCampoDB then finds.
  EXPECT_TRUE(cn.VerCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("IdNuevo"), true,
                            QStringLiteral("varchar(4)"), false, QStringLiteral("''")));
  EXPECT_TRUE(cn.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("IdNuevo")));
  // VerCampoDB returns true even when the table does not exist.
  EXPECT_TRUE(cn.VerCampoDB(QStringLiteral("NO_EXISTE"), QStringLiteral("X")));

  // On a closed connection the schema cannot be read: ignoring that error reaches the walk,
  // which reports the missing rowset instead of crashing.
  DB_Dll closed;
  // The closed connection first reports (3704), answered with Ignore, and the schema walk then
  // reports (91), answered with Abort. The ExisteCampoDB call below repeats the same two answers.
  dialogs.expect(QStringLiteral("(3704)"), ui::vbIgnore);
  dialogs.expect(QStringLiteral("(91)"), ui::vbAbort);
  EXPECT_FALSE(closed.ExisteTablaDB(QStringLiteral("TA_USUARIOS")));
  EXPECT_TRUE(
      dialogs.shown().last().title.endsWith(QStringLiteral(" - VerificaCampos Aviso al operador!!! - 5 ")));
  dialogs.expect(QStringLiteral("(3704)"), ui::vbIgnore);
  dialogs.expect(QStringLiteral("(91)"), ui::vbAbort);
  EXPECT_FALSE(closed.ExisteCampoDB(QStringLiteral("TA_USUARIOS"), QStringLiteral("Nombre")));
  EXPECT_EQ(dialogs.pending(), 0);
}

// Another workstation holds the write lock: the banner (while it is up) and the progress port show
// the seconds waited, and the statement gives up at the command time-out.
TEST_F(DbTest, AHeldLockIsShownWithItsSecondsOnTheBannerAndTheProgressPort) {
  // The banner stub always reports itself visible and records the third line of each CartelMostrar
  // call, which is where the waiting text arrives.
  class UpBanner : public db::BannerPort {
  public:
    void CartelInicio(const QString &, qint16) override {}
    void CartelMostrar(bool &Cancelado, const std::optional<QVariant> &, const std::optional<QVariant> &,
                       const std::optional<QVariant> &l3) override {
      Cancelado = false;
      if (l3) lines << runtime::TextOf(*l3);
    }
    void CartelCerrar() override {}
    bool CartelVisible() const override { return true; }
    QStringList lines;
  } banner;
  db::SetBanner(&banner);
  // The banner is registered globally, so the guard unregisters it on every exit from the test,
  // including a failed ASSERT.
  const auto unset = qScopeGuard([] { db::SetBanner(nullptr); });
  QStringList progress;
  // Each progress callback is recorded as "text done/total".
  db::ProgressRegistration reporter([&](long done, long total, const QString &text) {
    progress << QStringLiteral("%1 %2/%3").arg(text).arg(done).arg(total);
    return true;
  });

  DB_Dll &cn = opened();
  // A two-second command time-out bounds the wait. That is why the banner reads "1 de 2" and the
  // progress shows 1/2 and 2/2.
  cn.gCnn()->SetCommandTimeout(2);
  // A second connection to the same database begins a transaction before the update is tried.
  ado::Connection other;
  other.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=ADMIN;Pwd=;"));
  other.BeginTrans();
  QString update = QStringLiteral("UPDATE TA_USUARIOS SET NombreCompleto = 'X' WHERE Nombre = 'OPERADOR'");
  long affected = 0;
  cn.EjecutaConsultaSQL(update, &affected);
  ASSERT_EQ(cn.gCnn()->Errors().Count(), 1);
  // The statement gives up with a single error, native number 1222, left in Errors.
  EXPECT_EQ(cn.gCnn()->Errors().Item(0).nativeError, 1222);
  EXPECT_EQ(banner.lines,
            (QStringList{QStringLiteral("Esperando a otra estación de trabajo: 1 de 2 segundos"),
                         QStringLiteral("Espere por favor")}));
  const QString text = db::EsperaBloqueoTexto();
  EXPECT_EQ(progress, (QStringList{text + QStringLiteral(" 1/2"), text + QStringLiteral(" 2/2")}));
  // Rolling back releases the other transaction. A count of 0 confirms that the timed-out update
  // was never applied.
  other.RollbackTrans();
  EXPECT_EQ(countRows(cn, QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NombreCompleto = 'X'")), 0);
}
