/*
 * Tests helpers that build SQL text without a database. They cover classifying column type codes,
 * writing values as SQL literals under a regional locale, and splitting and bracketing dotted
 * names. They also cover cutting a script into statements and the wording of error messages and
 * log lines. The literal test switches the process-wide regional locale to Argentine Spanish and
 * sets the system one back at its end.
 */
#include <gtest/gtest.h>

#include "error_text.h"
#include "qt_gtest.h"
#include "regional_settings.h"
#include "runtime_error.h"
#include "script_pieces.h"
#include "sql_literals.h"
#include "utility.h"
#include "variant_util.h"

using namespace db;

// Each predicate takes a type code as a number or as its decimal text, and rejects non-numeric
// text and Null. ADOComilla gives the quote that wraps a value of that type, empty when none is
// needed.
TEST(SqlLiterals, TypeClassesAcceptNumbersAndTheirText) {
  EXPECT_TRUE(adodate(7));
  EXPECT_TRUE(adodate(QStringLiteral("7")));
  EXPECT_TRUE(adodate(135));
  EXPECT_FALSE(ADONumeric(6));
  EXPECT_TRUE(ADOCurrency(6));
  EXPECT_TRUE(ADONumeric(131));
  EXPECT_FALSE(ADONumeric(139));
  EXPECT_TRUE(ADOText(200));
  EXPECT_TRUE(ADOBoolean(QStringLiteral("11")));
  EXPECT_EQ(ADOComilla(11), QString());
  EXPECT_EQ(ADOComilla(200), QStringLiteral("'"));
  EXPECT_FALSE(ADOText(QStringLiteral("abc")));
  EXPECT_FALSE(adodate(runtime::Null()));
}

// Under the Argentine locale the comma in 12,5 is the decimal separator, so the literal comes out
// as 12.5. The type string picks the form: @ is numeric with Null as 0, ' is quoted text with Null
// as NULL and inner apostrophes doubled, and # passes a date through as given.
TEST(SqlLiterals, SqlValueQuotesAndDoublesApostrophes) {
  maker::SetRegionalLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
  struct Case {
    QVariant valor;
    const char *tipo;
    const char *out;
  };
  const Case cases[] = {
      {QStringLiteral("12,5"), "@", "12.5"}, {12.5, "@", "12.5"},
      {runtime::Null(), "@", "0"},           {QStringLiteral("CLIENTE"), "'", "'CLIENTE'"},
      {runtime::Null(), "'", "NULL"},        {QStringLiteral("15/03/2024"), "#", "15/03/2024"},
      {runtime::Null(), "#", "NULL"},        {QStringLiteral("D'Angelo"), "'", "'D''Angelo'"},
  };
  for (const Case &c : cases) EXPECT_EQ(SQLValue(c.valor, c.tipo).toString(), QString(c.out)) << c.out;
  maker::UseSystemLocale();
}

// stSTF takes its argument by reference. A two-part name is left alone, but a three-part name
// loses its owner prefix in place before the split. StripOwner likewise edits its argument.
TEST(SqlLiterals, NameUtilities) {
  QString dotted = QStringLiteral("ARTICULOS.CODIGO");
  EXPECT_EQ(stSTF(dotted, 0), QStringLiteral("ARTICULOS"));
  EXPECT_EQ(stSTF(dotted, 1), QStringLiteral("CODIGO"));
  EXPECT_EQ(dotted, QStringLiteral("ARTICULOS.CODIGO"));
  QString owned = QStringLiteral("dbo.ARTICULOS.CODIGO");
  EXPECT_EQ(stSTF(owned, 0), QStringLiteral("ARTICULOS.CODIGO"));
  EXPECT_EQ(owned, QStringLiteral("ARTICULOS.CODIGO"));
  EXPECT_EQ(AddBrackets("Nombre Cliente"), QStringLiteral("[Nombre Cliente]"));
  EXPECT_EQ(AddBrackets("CLIENTES"), QStringLiteral("CLIENTES"));
  EXPECT_EQ(AddBrackets("[Nombre Cliente]"), QStringLiteral("[Nombre Cliente]"));
  EXPECT_EQ(StripBrackets("[Nombre Cliente]"), QStringLiteral("Nombre Cliente"));
  // With an opening bracket but no closing one the last character is still dropped, so [abc gives
  // ab.
  EXPECT_EQ(StripBrackets("[abc"), QStringLiteral("ab"));
  QString table = QStringLiteral("dbo.CLIENTES");
  EXPECT_EQ(StripOwner(table), QStringLiteral("CLIENTES"));
  EXPECT_EQ(table, QStringLiteral("CLIENTES"));
  EXPECT_EQ(StripConnect("CLIENTES ->DATOS"), QStringLiteral("CLIENTES"));
  EXPECT_EQ(StripFileName("C:\\DATOS\\EMPRESA.MDB"), QStringLiteral("C:\\DATOS"));
  EXPECT_EQ(StripFileName("EMPRESA.MDB"), QString());

  // A name without a dot, a connect marker at position zero and a lone bracket each throw
  // RuntimeError instead of giving an empty result.
  QString noDot = QStringLiteral("CLIENTES");
  EXPECT_THROW(stSTF(noDot, 0), runtime::RuntimeError);
  EXPECT_THROW(StripConnect("->X"), runtime::RuntimeError);
  EXPECT_THROW(StripBrackets("["), runtime::RuntimeError);
}

// NormaliseScript joins the lines with spaces, drops a GO that ends a line, and shortens BEGIN and
// COMMIT TRANSACTION to SET TRANSACTION and COMMIT. TakeScriptPiece then removes one statement at
// a time from the front, cutting before the next statement keyword, and returns false once the
// text is used up.
TEST(ScriptPieces, NormalisesAndCutsAtStatementKeywords) {
  QString script = NormaliseScript(
      QStringLiteral("begin transaction\r\nINSERT INTO T VALUES (1)\r\nGO\r\nCOMMIT TRANSACTION"));
  EXPECT_EQ(script, QStringLiteral("SET TRANSACTION INSERT INTO T VALUES (1) COMMIT"));
  QStringList pieces;
  QString piece;
  while (TakeScriptPiece(script, piece)) pieces << TrimBlanks(piece);
  EXPECT_EQ(pieces, (QStringList{"SET TRANSACTION", "INSERT INTO T VALUES (1)", "COMMIT"}));
  EXPECT_TRUE(script.isEmpty());

  // Keywords are found inside identifiers too: FECHA_UPDATE is cut before UPDATE, and the
  // remainder starts there.
  QString keywordInName = QStringLiteral("UPDATE T SET FECHA_UPDATE = 1");
  ASSERT_TRUE(TakeScriptPiece(keywordInName, piece));
  EXPECT_EQ(piece, QStringLiteral("UPDATE T SET FECHA_"));
  EXPECT_EQ(keywordInName, QStringLiteral("UPDATE = 1"));

  // A text with no later keyword to cut at yields no piece and is left untouched.
  QString select = QStringLiteral("SELECT * FROM T");
  EXPECT_FALSE(TakeScriptPiece(select, piece));
  EXPECT_EQ(select, QStringLiteral("SELECT * FROM T"));

  // The IF NOT EXISTS guard comes out as a piece of its own, which DepuraSentencia reduces to
  // empty, clearing the piece variable as well.
  QString ifNot = QStringLiteral("IF NOT EXISTS (SELECT 1) CREATE TABLE X (A INT)");
  ASSERT_TRUE(TakeScriptPiece(ifNot, piece));
  EXPECT_EQ(DepuraSentencia(piece), QString());
  EXPECT_TRUE(piece.isEmpty());
  ASSERT_TRUE(TakeScriptPiece(ifNot, piece));
  EXPECT_EQ(piece, QStringLiteral("CREATE TABLE X (A INT)"));
  // A final GO without a line break stays in the last piece.
  EXPECT_EQ(NormaliseScript(QStringLiteral("DROP TABLE X\r\nGO")), QStringLiteral("DROP TABLE X GO"));
}

// ErrorMessage trims the description and embeds the number. ErrorLogLine writes the time as
// month-day-year and names the answer, Reintentar for 4 and nothing for 1, before a CRLF.
TEST(ErrorText, MessageAndLogLine) {
  EXPECT_EQ(maker::ErrorMessage(-2147217900, "  Incorrect syntax  "),
            QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900) Incorrect syntax"));
  const QDateTime when(QDate(2026, 3, 7), QTime(9, 5, 4));
  EXPECT_EQ(
      ErrorLogLine(when, RoutinePart(QStringLiteral("AbrirRecordset")), "msg", 4),
      QStringLiteral("03-07-2026 09:05:04 Rutina: - AbrirRecordset Mensaje msg Respondió : Reintentar\r\n"));
  EXPECT_EQ(ErrorLogLine(when, RoutinePart(QVariant()), "msg", 1),
            QStringLiteral("03-07-2026 09:05:04 Rutina:  Mensaje msg Respondió : \r\n"));
}
