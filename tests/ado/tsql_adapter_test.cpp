// The T-SQL adaptation, run on a small SQLite fixture with the T-SQL functions registered.
#include "tsql_adapter.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include "date_columns.h"
#include "qt_gtest.h"
#include "tsql_functions.h"

namespace {

// Clientes gives a NOCASE name, codes padded with spaces, and a row (Eva) with NULL code and date.
// mv_cpte and Familias are reached through views, so cases also go through views. Accesos pairs a
// datetime column with a varchar one, so the same date text is converted for one and left as
// written for the other.
const char *const kFixture = R"(
CREATE TABLE Clientes (Id integer primary key, Nombre varchar(40) COLLATE NOCASE, Codigo char(4),
                       Saldo money, Alta datetime);
INSERT INTO Clientes VALUES (1, 'Ana', '   1', 10.5, '2024-01-31 00:00:00'),
                            (2, 'Luis', '  12', 20, '2024-02-01 10:30:00'),
                            (3, 'Eva', NULL, 0, NULL),
                            (4, 'Juan', '   4', 5, '2023-12-31 23:59:59');
;
CREATE TABLE mv_cpte (tc char(2), idcomprobante char(13), Fecha datetime, idvendedor int,
                      FechaEntCpte datetime);
INSERT INTO mv_cpte VALUES ('FA', '000100000012A', '2023-11-01 00:00:00', 2, NULL),
                           ('FA', '0001 0000013B', '2023-11-20 00:00:00', 1, NULL),
                           ('NC', '0001000000014', '2023-10-31 00:00:00', 1, NULL),
                           ('FA', '0001000000015', '2023-12-01 00:00:00', 1, '2023-12-02 00:00:00');
CREATE VIEW v_mv_cpte AS SELECT * FROM mv_cpte;
CREATE TABLE mv_asientos (tc char(2), sucursal char(4), numero char(8), letra char(1), idcajas int);
INSERT INTO mv_asientos VALUES ('FA', '0001', '00000012', 'A', 3), ('FA', '0001', ' 0000013', 'B', 3),
                               ('FA', '0001', '00000015', ' ', 4);
CREATE TABLE ta_usuarios (nombre varchar(30), clave varchar(10));
INSERT INTO ta_usuarios VALUES ('  JUAN ', 'a'), ('ANA', 'b');
CREATE TABLE TA_CONFIGURACION (CLAVE varchar(30), VALOR varchar(50), valoraux varchar(50));
INSERT INTO TA_CONFIGURACION VALUES ('X', 'uno', NULL), ('Y', 'dos', 'aux');
CREATE TABLE Familias (IdFamilia varchar(10), Descripcion varchar(30));
INSERT INTO Familias VALUES ('0201', 'd'), ('01', 'a'), ('0102', 'c'), ('02', 'b'), ('0101', 'e'), ('', 'f');
CREATE VIEW V_TA_FAMILIAS AS SELECT * FROM Familias;
CREATE TABLE Accesos (Id integer primary key, Ingreso datetime, fecha varchar(20));
)";

// Runs every statement of the adapted text; the outcome is the rows of the last statement that
// returned rows ("a|b;c|d", Null as NULL), or "error: " and SQLite's message.
QString runOn(sqlite3 *db, const QString &sql) {
  // The text is converted to UTF-8 once, and sqlite3_prepare_v2 advances tail past each statement
  // it prepares. Each pass of the loop therefore runs the next statement of the text.
  const QByteArray text = sql.toUtf8();
  const char *tail = text.constData();
  QStringList rows;
  while (*tail) {
    sqlite3_stmt *stmt = nullptr;
    // A statement that fails to prepare stops the run with SQLite's message. Statements before it
    // have already executed.
    if (sqlite3_prepare_v2(db, tail, -1, &stmt, &tail) != SQLITE_OK)
      return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    // Text holding only whitespace or a comment prepares to a null statement, which is skipped.
    // This is how a trailing "-- x" after the last statement is handled.
    if (!stmt) continue;
    QStringList these;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      QStringList values;
      // Every value is read through sqlite3_column_text, so a money 20 shows as "20" and 10.5 + 1
      // as "11.5". SQL NULL shows as "NULL".
      for (int c = 0; c < sqlite3_column_count(stmt); ++c)
        values << (sqlite3_column_type(stmt, c) == SQLITE_NULL
                       ? QStringLiteral("NULL")
                       : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, c))));
      these << values.join(u'|');
    }
    // The column count is read before finalizing. Statements without result columns (UPDATE,
    // DELETE, BEGIN) do not replace the rows kept, so "DELETE ...; SELECT COUNT(*)" yields the
    // count.
    const bool returnsRows = sqlite3_column_count(stmt) > 0;
    sqlite3_finalize(stmt);
    // An error from sqlite3_step, including one raised by a registered T-SQL function, replaces
    // any rows collected with "error: " and the message.
    if (rc != SQLITE_DONE) return QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(db));
    // A row-returning statement that returns no rows still replaces what came before, with an
    // empty list, which joins to "".
    if (returnsRows) rows = these;
  }
  return rows.join(u';');
}

// tsql is the input. outcome is what runOn must print, and nullptr skips running, as for getdate,
// whose value changes, or for text left unread whose message is not pinned.
struct Case {
  const char *tsql;
  const char *outcome;            // rows or error, as runOn gives them
  const char *adapted = nullptr;  // checked where the rows cannot show the rewrite
};

// Expected results follow from the fixture. TOP 30 PERCENT of the four clients gives two rows, as
// does 50 percent, so the count is rounded up. TOP (?) becomes a trailing LIMIT, and its marker is
// numbered ?1, ahead of the other marker. Two-digit years 00-49 fall in the 2000s and 50-99 in the
// 1900s, so '1/2/49' gives 2049 and '31/12/50' gives 1950. Cases expecting "error: 241" are those
// where the adapter throws NotADate.
const Case kCases[] = {
    // table hints, dbo., brackets
    {"SELECT Nombre FROM Clientes WITH (NOLOCK) WHERE Id = 1", "Ana"},
    {"SELECT c.Nombre FROM dbo.Clientes c with(nolock, rowlock) WHERE c.Id = 2", "Luis"},
    {"SELECT Nombre FROM Clientes (nolock) ORDER BY Id", "Ana;Luis;Eva;Juan"},
    // Keywords are matched as Qt folds case, which reads KELVIN SIGN as a k.
    {"SELECT Nombre FROM Clientes WITH (NOLOC\u212A) WHERE Id = 1", "Ana",
     "SELECT Nombre FROM Clientes  WHERE Id = 1"},
    {"SELECT [Nombre] FROM [dbo].[Clientes] WHERE [Id] = 1", "Ana",
     "SELECT [Nombre] FROM [Clientes] WHERE [Id] = 1"},
    {"SELECT [No]]mbre\"] FROM (SELECT Nombre AS [No]]mbre\"] FROM Clientes) WHERE [No]]mbre\"] = 'Eva'",
     "Eva",
     "SELECT \"No]mbre\"\"\" FROM (SELECT Nombre AS \"No]mbre\"\"\" FROM Clientes) WHERE \"No]mbre\"\"\" = "
     "'Eva'"},
    // TOP
    {"SELECT TOP 2 Nombre FROM Clientes ORDER BY Id DESC", "Juan;Eva"},
    {"SELECT TOP (1) Nombre FROM Clientes ORDER BY Nombre", "Ana"},
    {"SELECT DISTINCT TOP 1 Saldo FROM Clientes ORDER BY Saldo DESC", "20"},
    {"SELECT TOP 50 PERCENT Id FROM Clientes ORDER BY Id", "1;2"},
    {"SELECT TOP 30 PERCENT Id FROM Clientes ORDER BY Id", "1;2"},
    {"SELECT Nombre FROM Clientes WHERE Id IN (SELECT TOP 1 Id FROM Clientes ORDER BY Saldo DESC)", "Luis"},
    {"SELECT TOP 1 Nombre FROM Clientes WHERE Id > (SELECT TOP 1 Id FROM Clientes ORDER BY Id) ORDER BY Id "
     "-- x",
     "Luis"},
    {"SELECT TOP (?) Id FROM Clientes WHERE Nombre = ?", nullptr,
     "SELECT  Id FROM Clientes WHERE Nombre = ?2 LIMIT (?1)"},
    {"SELECT TOP 1 Id FROM Clientes UNION SELECT 5", "error: near \"1\": syntax error"},
    // DELETE without FROM, several statements, transactions
    {"DELETE Clientes WHERE Id = 4; SELECT COUNT(*) FROM Clientes", "3"},
    {"DELETE FROM Clientes WHERE Id = 4; SELECT COUNT(*) FROM Clientes", "3"},
    {"BEGIN TRAN; UPDATE Clientes SET Saldo = 0; ROLLBACK TRAN; SELECT SUM(Saldo) FROM Clientes", "35.5"},
    {"BEGIN TRANSACTION; DELETE Clientes; COMMIT TRANSACTION; SELECT COUNT(*) FROM Clientes", "0",
     "BEGIN IMMEDIATE TRANSACTION; DELETE FROM Clientes; COMMIT TRANSACTION; SELECT COUNT(*) FROM Clientes"},
    // date literals
    {"SELECT Id FROM Clientes WHERE Alta >= '01/02/2024'", "2"},
    {"SELECT Id FROM Clientes WHERE Alta < #1/2/2024# ORDER BY Id", "1;4"},
    {"SELECT Id FROM Clientes WHERE Alta = '31/1/2024'", "1"},
    {"SELECT Id FROM Clientes WHERE Alta = '1/2/2024 10:30'", "2"},
    {"SELECT Id FROM Clientes WHERE Alta <= '31/12/2023 23:59:59'", "4"},
    {"SELECT '31/02/2024', '1/2/124', '1/2/24 9:5', '1/2/24 24:00'",
     "31/02/2024|1/2/124|1/2/24 9:5|1/2/24 24:00"},
    // the program's own statements
    {"SELECT  *  FROM  v_mv_cpte  a  WHERE   a.FECHA >=  '01/11/2023'  AND (FechaEntCpte is null)  order by "
     "a.idvendedor,a.Fecha,a.tc,a.idcomprobante",
     "FA|0001 0000013B|2023-11-20 00:00:00|1|NULL;FA|000100000012A|2023-11-01 00:00:00|2|NULL"},
    {"SELECT a.idcomprobante, b.idcajas FROM v_mv_cpte a left outer join mv_asientos b on a.tc = b.tc and "
     "a.idcomprobante = b.sucursal + b.numero + b.letra WHERE  b.idcajas =    3  ORDER BY 1",
     "0001 0000013B|3;000100000012A|3"},
    {"SELECT TOP 1 * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='JUAN' ", "  JUAN |a"},
    {"SELECT COUNT(*) FROM v_mv_cpte WHERE Fecha < #15/03/2024# AND Fecha > '31/10/2023'", "3"},
    {"select  getDate() as fecha", nullptr, "select  getDate() as fecha"},
    {"SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'X'", "uno|NULL"},
    {"SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM V_TA_FAMILIAS a   "
     " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) "
     " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY "
     "IdFamilia",
     "01|a|;0101|e|01;0102|c|01;02|b|;0201|d|02"},
    {"SELECT substring(ltrim(Codigo),1,1), CONVERT(NVARCHAR,Alta,103), CONVERT(INT,Codigo) + 1, "
     "Charindex('i', Nombre) FROM Clientes WHERE substring(ltrim(Codigo),1,1)<>'0' AND Id = 2",
     "1|01/02/2024|13|3"},
    // two-digit years as SQL Server reads them: 00-49 this century, 50-99 the last one
    {"INSERT INTO Accesos (Ingreso, fecha) VALUES ('15/03/24 09:05', '1/2/49'), ('1/2/49 23:59', NULL), "
     "('1/1/2024', NULL); UPDATE Accesos SET Ingreso = '31/12/50 10:00' WHERE Id = 3; "
     "SELECT Ingreso, fecha FROM Accesos",
     "2024-03-15 09:05:00|1/2/49;2049-02-01 23:59:00|NULL;1950-12-31 10:00:00|NULL"},
    {"SELECT Id FROM Clientes WHERE Alta > '31/12/23 23:00' AND Alta < '1/2/24'", "1;4"},
    // a literal is a date only where SQL Server converts it, and then it must be one
    {"SELECT Id FROM Clientes WHERE Nombre = '1/2/24'", "",
     "SELECT Id FROM Clientes WHERE Nombre = '1/2/24'"},
    {"SELECT Nombre FROM Clientes WHERE Id = 1 AND '1/2/24' = '1/2/24'", "Ana"},
    {"SELECT c.Id FROM Clientes c WHERE c.Alta >= '12/05'", "error: 241"},
    {"SELECT Id FROM Clientes WHERE Alta < '31/02/2026'", "error: 241"},
    {"SELECT Id FROM Clientes WHERE Nombre > '31/02/2026' ORDER BY Id", "1;2;3;4"},
    {"SELECT #31/02/2024#", "error: 241"},
    {"SELECT Id FROM Clientes WHERE '1/2/2024' <= Alta", "2"},
    {"SELECT Id FROM Clientes WHERE Alta BETWEEN '31/12/2023' AND '31/1/2024' ORDER BY Id", "1;4"},
    {"SELECT Id FROM Clientes WHERE Alta NOT BETWEEN '1/1/2024' AND '1/1/2025'", "4"},
    {"SELECT Id FROM Clientes WHERE Alta IN ('31/1/2024', '1/2/2024 10:30') ORDER BY Id", "1;2"},
    {"SELECT Id FROM Clientes WHERE dateadd(day, 1, Alta) > '1/2/2024 10:00'", "2"},
    {"SELECT Id FROM Clientes WHERE Alta = ''", ""},
    {"SELECT a.tc FROM v_mv_cpte a JOIN Clientes c ON c.Id = a.idvendedor WHERE a.fecha < '1/11/2023'", "NC"},
    {"UPDATE Accesos SET fecha = '1/2/24', Ingreso = '1/2/24' WHERE Id = 1", nullptr,
     "UPDATE Accesos SET fecha = '1/2/24', Ingreso = '2024-02-01 00:00:00' WHERE Id = 1"},
    // "+" between text, numbers and unknown operands
    {"SELECT Nombre + ' ' + Codigo FROM Clientes WHERE Id = 1", "Ana    1",
     "SELECT ((Nombre || ' ') || Codigo) FROM Clientes WHERE Id = 1"},
    {"SELECT Nombre + Codigo FROM Clientes WHERE Id = 2", "Luis  12"},
    {"SELECT Saldo + Id FROM Clientes WHERE Id = 1", "11.5"},
    {"SELECT Id + 1, Id * 2 + 1 FROM Clientes WHERE Id = 2", "3|5",
     "SELECT Id + 1, Id * 2 + 1 FROM Clientes WHERE Id = 2"},
    {"SELECT '5' + Id FROM Clientes WHERE Id = 2", "7"},
    {"SELECT 'Total: ' + convert(varchar, Id * 2) + '.' FROM Clientes WHERE Id = 2", "Total: 4."},
    {"SELECT N'Añó ' + Nombre FROM Clientes WHERE Id = 1", "Añó Ana"},
    {"SELECT Nombre + Codigo FROM Clientes WHERE Id = 3", "NULL"},
    {"SELECT Nombre FROM Clientes WHERE Nombre + Codigo = 'Ana   1'", "Ana"},
    {"SELECT (CASE WHEN Id = 1 THEN Nombre ELSE 'x' END) + '!' FROM Clientes WHERE Id < 3 ORDER BY Id",
     "Ana!;x!"},
    {"SELECT Codigo + Id FROM Clientes WHERE Id = 2", "14"},
    {"SELECT Nombre + Id FROM Clientes WHERE Id = 2",
     "error: Conversion failed when converting the varchar value 'Luis' to data type int."},
    // functions
    {"SELECT len('ab  '), len(''), len(NULL), len(12)", "2|0|NULL|2"},
    {"SELECT charindex('U', 'Luis'), charindex('s', 'Luis', 5), charindex('z', 'Luis')", "2|0|0"},
    {"SELECT isnull(Codigo, 'x'), ISNULL(Nombre, 'y') FROM Clientes WHERE Id = 3", "x|Eva"},
    {"SELECT convert(varchar(10), Alta, 103), convert(varchar, Alta, 112), convert(char(8), Alta, 108) "
     "FROM Clientes WHERE Id = 2",
     "01/02/2024|20240201|10:30:00"},
    {"SELECT convert(varchar(19), Alta, 120), convert(varchar(10), Alta, 101), convert(varchar, Alta) "
     "FROM Clientes WHERE Id = 2",
     "2024-02-01 10:30:00|02/01/2024|Feb  1 2024 10:30AM"},
    {"SELECT convert(datetime, '05/03/2024', 103), convert(datetime, '20240305'), CONVERT(date, Alta) "
     "FROM Clientes WHERE Id = 2",
     "2024-03-05 00:00:00|2024-03-05 00:00:00|2024-02-01 00:00:00"},
    {"SELECT convert(int, ' 42 '), convert(numeric(10,2), 2.346), convert(money, '12.5'), convert(char(3), "
     "'a') + '|'",
     "42|2.35|12.5|a  |"},
    {"SELECT convert(int, 'x')",
     "error: Conversion failed when converting the varchar value 'x' to data type int."},
    {"SELECT convert(datetime, '31/02/2024')",
     "error: Conversion failed when converting date and/or time from character string."},
    {"SELECT left(Nombre, 2), right(Nombre, 2), space(2) + '|', str(3.14159, 6, 2) FROM Clientes WHERE Id = "
     "2",
     "Lu|is|  ||  3.14"},
    {"SELECT year(Alta), month(Alta), day(Alta) FROM Clientes WHERE Id = 4", "2023|12|31"},
    {"SELECT datediff(day, '31/01/2024', Alta), datediff(month, '31/12/2023', Alta), dateadd(day, 30, Alta) "
     "FROM Clientes WHERE Id = 2",
     "1|2|2024-03-02 10:30:00"},
    {"SELECT upper('ñandú'), lower('ÁRBOL')", "ÑANDÚ|árbol"},
    {"SELECT len(getdate()), getdate() > '2020-01-01 00:00:00'", "19|1"},
    // overflow is an error, never a wrapped number; long texts end at 8,000 characters
    {"SELECT dateadd(hour, 9223372036854775807, Alta) FROM Clientes WHERE Id = 1",
     "error: Arithmetic overflow error converting expression to data type int."},
    {"SELECT dateadd(year, 4294967297, Alta) FROM Clientes WHERE Id = 1",
     "error: Arithmetic overflow error converting expression to data type int."},
    {"SELECT dateadd(day, 1e8, Alta) FROM Clientes WHERE Id = 1",
     "error: Adding a value to a 'datetime' column caused an overflow."},
    {"SELECT dateadd(year, 7976, Alta) FROM Clientes WHERE Id = 1",
     "error: Adding a value to a 'datetime' column caused an overflow."},
    {"SELECT dateadd(year, 7975, Alta), dateadd(month, -3, Alta) FROM Clientes WHERE Id = 1",
     "9999-01-31 00:00:00|2023-10-31 00:00:00"},
    {"SELECT convert(int, 1e300)",
     "error: Arithmetic overflow error converting expression to data type int."},
    {"SELECT convert(int, 2147483648)",
     "error: Arithmetic overflow error converting expression to data type int."},
    {"SELECT convert(smallint, '40000')",
     "error: Arithmetic overflow error converting expression to data type smallint."},
    {"SELECT convert(datetime, 1e300)",
     "error: Arithmetic overflow error converting expression to data type datetime."},
    {"SELECT convert(bigint, 9223372036854775807), convert(int, -2147483648.9)",
     "9223372036854775807|-2147483648"},
    {"SELECT length(space(2000000000)), length(str(1, 2000000000)), length(replicate('ab', 600000000)), "
     "replicate('abc', 3), left('ab', 4294967297)",
     "8000|8000|8000|abcabcabc|ab"},
    // quoted text, names and comments stay as written
    {"SELECT 'WITH (NOLOCK) dbo.x [a] TOP 5 +' + \"Nombre\" FROM Clientes WHERE Id = 1 -- with(nolock) dbo.",
     "WITH (NOLOCK) dbo.x [a] TOP 5 +Ana",
     "SELECT ('WITH (NOLOCK) dbo.x [a] TOP 5 +' || \"Nombre\") FROM Clientes WHERE Id = 1 -- with(nolock) "
     "dbo."},
    {"SELECT /* it's /* nested */ TOP 3 */ TOP 1 Nombre FROM Clientes WHERE Id > 1 /* '/**/' */", "Luis",
     "SELECT /* it's /  nested  / TOP 3 */  Nombre FROM Clientes WHERE Id > 1 LIMIT 1 /* '/  /' */"},
    {"SELECT 'a''/*' + Nombre + '*/--' FROM Clientes WHERE Id = 1 -- it's /*", "a'/*Ana*/--"},
    {"SELECT /* a /* b */*/ Nombre FROM Clientes WHERE Id = 1", "Ana",
     "SELECT /* a /  b  / */ Nombre FROM Clientes WHERE Id = 1"},
    // text the adapter cannot read goes to SQLite as it is
    {"SELECT 'abc", "error: unrecognized token: \"'abc\"", "SELECT 'abc"},
    {"SELECT TOP 1 (Nombre FROM Clientes", nullptr, "SELECT TOP 1 (Nombre FROM Clientes"},
    {"SELECT TOP 1 Nombre /* a /* b */ FROM Clientes", nullptr,
     "SELECT TOP 1 Nombre /* a /* b */ FROM Clientes"},
    {"INSERT INTO Accesos (Ingreso, fecha, ('x', #3/4/2024#)", nullptr,
     "INSERT INTO Accesos (Ingreso, fecha, ('x', #3/4/2024#)"},
    // a "]" brought beside a name in brackets by the removal of "dbo." stays apart from it
    {"SELECT 1 FROM Clientes [dbo][dbo].]", nullptr, "SELECT 1 FROM Clientes [dbo] ]"},
    // only a type name becomes convert's quoted first argument: a literal there stays one
    {"SELECT convert(varchar 'x', Nombre) FROM Clientes", nullptr,
     "SELECT convert(varchar 'x', Nombre) FROM Clientes"},
};

// Each case gets a fresh in-memory database, because several cases delete or insert rows. The
// T-SQL functions are registered before the fixture is loaded.
TEST(TsqlAdapter, CasesOnFixture) {
  for (const Case &c : kCases) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(ado::embedded::RegisterTsqlFunctions(db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, kFixture, nullptr, nullptr, nullptr), SQLITE_OK);
    // DeclaredDateColumns is built after the fixture, so it reads the columns the fixture
    // declares.
    ado::embedded::DeclaredDateColumns dates(db);
    QString adapted;
    try {
      // AdaptTsql throws NotADate when a literal is converted for a date column and is no valid
      // date. Such a case never reaches SQLite.
      adapted = ado::embedded::AdaptTsql(QString::fromUtf8(c.tsql), &dates);
    } catch (const ado::embedded::NotADate &) {
      // EXPECT_STREQ fails on a null outcome, so every case that throws must spell out "error:
      // 241".
      EXPECT_STREQ(c.outcome, "error: 241") << c.tsql;
      sqlite3_close(db);
      continue;
    }
    if (c.adapted) {
      EXPECT_EQ(adapted, QString::fromUtf8(c.adapted)) << c.tsql;
    }
    // The run error message is printed together with the adapted text, so a failure shows which
    // rewrite produced it.
    if (c.outcome) {
      EXPECT_EQ(runOn(db, adapted), QString::fromUtf8(c.outcome))
          << c.tsql << "\n  adapted: " << adapted.toStdString();
    }
    // The database is closed here and also on the NotADate path above, so no case leaves its
    // database open.
    sqlite3_close(db);
  }
}

// The adaptation's text, or "241" where it finds a literal that is no date.
QString adaptedOrError(const QString &sql, ado::embedded::DateColumns *dates, bool full) {
  // Choosing between AdaptTsqlFully and AdaptTsql with one flag lets callers compare the two on
  // the same text. A NotADate in either becomes "241", so an error on one side and text on the
  // other shows up as a mismatch.
  try {
    return full ? ado::embedded::AdaptTsqlFully(sql, dates) : ado::embedded::AdaptTsql(sql, dates);
  } catch (const ado::embedded::NotADate &) {
    return QStringLiteral("241");
  }
}

// A save's date statement takes the plain UPDATE path: whatever that path accepts comes out as the
// full adaptation writes it, the error for a literal that is no date included.
TEST(TsqlAdapter, PlainUpdatesComeOutAsTheFullAdaptationWritesThem) {
  // Functions are not registered here: nothing is executed, and only adapted texts are compared.
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, kFixture, nullptr, nullptr, nullptr), SQLITE_OK);
  ado::embedded::DeclaredDateColumns dates(db);
  // AdaptPlainUpdate returns nullopt for a statement it does not take. A taken statement with a
  // literal that is no date becomes "241", as in adaptedOrError.
  auto plainOrError = [&](const QString &sql) -> std::optional<QString> {
    try {
      return ado::embedded::AdaptPlainUpdate(sql, &dates);
    } catch (const ado::embedded::NotADate &) {
      return QStringLiteral("241");
    }
  };
  // Of these heads, only the first three are expected to be taken. A bracketed or dbo.-prefixed
  // table, an alias, or a reserved word used as a table name sends the statement elsewhere.
  const QStringList heads = {"update v_mv_cpte set ",   "UPDATE  mv_cpte  SET ",   " Update Clientes set ",
                             "update [v_mv_cpte] set ", "update dbo.mv_cpte set ", "update v_mv_cpte a set ",
                             "update where set ",       "update isnull set "};
  // Fifteen assignments, of which the closing count expects ten to be taken. They mix date columns
  // in both spellings, empty and non-date text, a doubled quote, a parameter, null and a function
  // name as a column.
  const QStringList sets = {"fechaentrega = '13/12/2026'",
                            "FechaEntCpte='2026-12-13 10:11:12'",
                            "Alta = ''",
                            "Alta = '  '",
                            "Alta = 'abc'",
                            "Nombre = 'O''Brien'",
                            "fecha = '31/02/2026', Nombre = 'x'",
                            "Alta = '1/2/24' , Codigo = '   1'",
                            "Alta = N'1/2/24'",
                            "Saldo = 1",
                            "Alta = ?",
                            "left = 'a'",
                            "FechaEntCpte = null",
                            "fechaentrega = '13/12/2026', FechaEntCpte = '13/12/2026 10:11:12'",
                            "FechaEntCpte = nullo"};
  // Seventeen endings, of which seven are expected to be taken. They vary spacing, case, a missing
  // WHERE, OR, a trailing semicolon, parentheses, a comment and unfinished conditions.
  const QStringList wheres = {" where tc = 'FA' and idcomprobante = '0001000000015'",
                              " WHERE Nombre = 'it''s'  AND  Alta = '31/12/2023'",
                              " where Fecha = '1/11/2023'",
                              " where tc = 'FA'",
                              " where tc = 'FA' or tc = 'NC'",
                              " where tc = 'FA';",
                              " where (tc = 'FA')",
                              " where tc = 'FA' -- x",
                              "where tc = 'FA'",
                              "",
                              " where tc = 'FA'  ",
                              " where tc = 'FA' and",
                              " where tc = 'FA' and FechaEntCpte is null",
                              " where tc = 'FA' and FechaEntCpte IS NOT NULL",
                              " where tc = 'FA' and FechaEntCpte is",
                              " where FechaEntCpte = null",
                              " where tc = 'FA' and FechaEntCpte is not 'x'"};
  // taken counts the statements the plain path accepts. Each of them must match the full
  // adaptation exactly, including the "241" error.
  int taken = 0;
  for (const QString &head : heads)
    for (const QString &set : sets)
      for (const QString &where : wheres) {
        // Every combination is tried: 8 heads × 15 assignments × 17 endings = 2,040 statements. Of
        // these, 3 × 10 × 7 = 210 must be taken.
        const QString sql = head + set + where;
        const std::optional<QString> plain = plainOrError(sql);
        if (!plain) continue;
        ++taken;
        EXPECT_EQ(*plain, adaptedOrError(sql, &dates, true)) << sql.toStdString();
      }
  // The well-formed ones (ten assignments, seven conditions) of the first three heads, and no other.
  EXPECT_EQ(taken, 3 * 10 * 7);
  // A single case pinned by value: the date text '13/12/2026' for datetime FechaEntCpte becomes
  // '2026-12-13 00:00:00'. The text literals in the WHERE stay as written.
  EXPECT_EQ(plainOrError(QStringLiteral("update v_mv_cpte set FechaEntCpte = '13/12/2026' where tc = 'FA' "
                                        "and idcomprobante = '0001000000015'")),
            QStringLiteral("update v_mv_cpte set FechaEntCpte = '2026-12-13 00:00:00' where tc = 'FA' and "
                           "idcomprobante = '0001000000015'"));
  sqlite3_close(db);
}

// Every statement is adapted twice, once with the declared date columns and once with none.
// AdaptTsql must give the same text or error as AdaptTsqlFully. Wherever NeedsNoAdaptation answers
// yes, the full adaptation must return the input unchanged. Its no is not checked here, so the
// scan may send a statement needing no change down the full path.
TEST(TsqlAdapter, QuickScanPassesOnlyWhatTheFullAdaptationLeavesAlone) {
  sqlite3 *db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, kFixture, nullptr, nullptr, nullptr), SQLITE_OK);
  ado::embedded::DeclaredDateColumns dates(db);
  QStringList statements;
  // The fixture cases are joined by extra statements covering numeric forms, N'' literals,
  // variables, unclosed quotes, other hints, bracket edge cases, and literals beside date and
  // non-date columns.
  for (const Case &c : kCases) statements << QString::fromUtf8(c.tsql);
  statements << QStringLiteral("SELECT Nombre FROM Clientes WHERE Codigo = '   1' AND Id = 1")
             << QStringLiteral("UPDATE mv_cpte SET FechaEntCpte = ? WHERE tc = ? AND idcomprobante = ?")
             << QStringLiteral("SELECT Id FROM Clientes c WHERE c.Alta = '1/2/24'")
             << QStringLiteral("SELECT 1e5, 0x1F, 2abc, 1.5e3 FROM Clientes")
             << QStringLiteral("SELECT n'x', N'y', 'it''s' FROM Clientes -- 'a")
             << QStringLiteral("SELECT @a, #t, $b, \"Alta\" FROM Clientes WHERE Alta > '1/2/24'")
             << QStringLiteral("SELECT Id FROM Clientes WHERE Nombre = 'x") << QStringLiteral("SELECT (1")
             << QStringLiteral("select * from ta_usuarios WITH (READCOMMITTEDLOCK) where nombre = 'a'")
             << QStringLiteral("SELECT Ingreso FROM Accesos WHERE Ingreso >= '31/12/2023'")
             // Literals beside names that are no dates, and beside ones that are.
             << QStringLiteral("SELECT Id FROM Clientes WHERE Nombre = 'x' AND Alta = '1/2/24'")
             << QStringLiteral("SELECT Id FROM Clientes c WHERE '1/2/24' < c.Alta AND c.Nombre<>'a'")
             << QStringLiteral("SELECT Id FROM Clientes WHERE Alta NOT BETWEEN '1/1/24' AND '2/2/24'")
             << QStringLiteral("SELECT Id FROM Clientes WHERE Nombre BETWEEN 'a' AND 'm' AND Alta IS NULL")
             << QStringLiteral("SELECT Id FROM Clientes WHERE Alta IN ('1/1/24', '2/1/24')")
             << QStringLiteral("INSERT INTO Accesos (fecha, Ingreso) VALUES ('1/1/24', '1/1/24')")
             << QStringLiteral("SELECT Id FROM Clientes WHERE Alta<>'x'")
             << QStringLiteral("SELECT Id FROM Clientes WHERE Alta>=(SELECT '1/1/24') OR Nombre >= 'b'")
             << QStringLiteral("SELECT Alta FROM Clientes WHERE Nombre = 'x' AND Alta IS NULL")
             << QStringLiteral("UPDATE Clientes SET [Alta] = ? WHERE (Nombre = 'x') AND [Alta] IS NULL")
             << QStringLiteral("SELECT Id FROM Clientes WHERE [Alta] = '1/2/24' OR [Nombre] = 'b'")
             << QStringLiteral("SELECT Id FROM [dbo].Clientes WHERE [a]]b] = 1 OR [] = 2 OR [x");
  // A null DateColumns means no column counts as a date, so date-text conversion beside names
  // cannot apply.
  for (const QString &sql : statements)
    for (ado::embedded::DateColumns *d : {static_cast<ado::embedded::DateColumns *>(&dates),
                                          static_cast<ado::embedded::DateColumns *>(nullptr)}) {
      const QString full = adaptedOrError(sql, d, true);
      EXPECT_EQ(adaptedOrError(sql, d, false), full) << sql.toStdString();
      if (ado::embedded::NeedsNoAdaptation(sql, d)) {
        EXPECT_EQ(full, sql) << sql.toStdString();
      }
    }

  // The statements a load and a save repeat per document are the ones the scan lets through.
  EXPECT_TRUE(ado::embedded::NeedsNoAdaptation(
      QStringLiteral(
          "Select sum(Cantidad) as Cantidad from Clientes where tc = 'FA' and idcomprobante = '1'"),
      &dates));
  // The parameterised update a save repeats has no literal to convert, so the scan lets it
  // through.
  EXPECT_TRUE(ado::embedded::NeedsNoAdaptation(
      QStringLiteral("UPDATE mv_cpte SET FechaEntCpte = ? WHERE tc = ? AND idcomprobante = ?"), &dates));
  // A date column named, but no literal beside it; a located update of the recordset.
  EXPECT_TRUE(ado::embedded::NeedsNoAdaptation(
      QStringLiteral("UPDATE v_mv_cpte SET [FechaEntCpte] = ? WHERE (tc = 'FA' and idcomprobante = '1') AND "
                     "[FechaEntCpte] IS NULL"),
      &dates));
  // Naming a date column, here in lower case, is not enough on its own. Only a literal beside it
  // needs adaptation.
  EXPECT_TRUE(ado::embedded::NeedsNoAdaptation(
      QStringLiteral("select fechaentcpte from v_mv_cpte where tc = 'FA' and idcomprobante = '1'"), &dates));
  // The scan catches a date literal beside alta even though the column is declared as Alta, so
  // names match regardless of case.
  EXPECT_FALSE(ado::embedded::NeedsNoAdaptation(
      QStringLiteral("SELECT Id FROM Clientes WHERE alta = '1/2/24'"), &dates));
  // With no date columns known, a table hint such as WITH (NOLOCK) still has to be removed, so the
  // answer is no.
  EXPECT_FALSE(
      ado::embedded::NeedsNoAdaptation(QStringLiteral("SELECT Id FROM Clientes WITH (NOLOCK)"), nullptr));
  // A table created after the first answer counts once the schema change is reported.
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Nuevos (Vence datetime)", nullptr, nullptr, nullptr), SQLITE_OK);
  // DeclaredDateColumns keeps what it learned earlier. clear() makes it read the schema again,
  // which is how Nuevos.Vence becomes known as a date column.
  dates.clear();
  EXPECT_FALSE(ado::embedded::NeedsNoAdaptation(QStringLiteral("SELECT 1 FROM Nuevos WHERE Vence > '1/2/24'"),
                                                &dates));
  // The database stays open until here, because dates reads from it.
  sqlite3_close(db);
}

}  // namespace
