/*
 * Checks the SQL layer's text helpers against fixed case tables: a case-blind substring test
 * compared with Qt's own search, the rewriting of restricted table names for non-administrators,
 * and the translation of statements into Oracle syntax. Each test loops over its table and streams
 * the failing input after the expectation. The Oracle tests also fix which connection strings
 * count as Oracle, and that malformed input is reported as runtime error number 5.
 */
#include <gtest/gtest.h>

#include "oracle_dialect.h"
#include "qt_gtest.h"
#include "runtime_error.h"
#include "sql_synonyms.h"
#include "text_search.h"

using namespace db;

// The keyword checks must answer exactly as Qt's case-blind search, whose folding also takes the
// long s and the Kelvin sign for "s" and "k".
TEST(TextSearch, AnswersAsQtsCaseBlindSearch) {
  // The texts include the long s (U+017F), the Kelvin sign (U+212A), accented Latin letters and a
  // character outside the basic plane, so a fold that treated plain ASCII alone would disagree
  // with Qt on some pair.
  const QString texts[] = {QString(),
                           QStringLiteral("select * from t"),
                           QStringLiteral("DeLeTe FROM x"),
                           QStringLiteral("DELET"),
                           QStringLiteral("delete"),
                           QStringLiteral("x @admin_MA_CUENTAS y"),
                           QStringLiteral("MA_CUENTA\u017F"),
                           QStringLiteral("\u212Aey mv_a\u017Fientos"),
                           QStringLiteral("ma_cuentaS"),
                           QStringLiteral("caf\u00E9 \u00C9T\u00C9"),
                           QStringLiteral("dd\U0001F600drop")};
  // The needles are Latin-1 byte strings. The empty needle makes the empty-match case part of the
  // comparison, and the last needle holds non-ASCII Latin-1 bytes to match against the accented
  // text.
  const char *const needles[] = {"",           "DELETE", "drop",        "@ADMIN_",
                                 "MA_CUENTAS", "KEY",    "MV_ASIENTOS", "\xC9t\xE9"};
  // Every text is paired with every needle, 11 by 8 or 88 comparisons, with Qt's case-insensitive
  // contains as the reference answer.
  for (const QString &text : texts)
    for (const char *needle : needles) {
      const QLatin1StringView n(needle);
      EXPECT_EQ(ContainsIgnoringCase(text, n), text.contains(n, Qt::CaseInsensitive))
          << qPrintable(text) << " / " << needle;
    }
  // These two cases are checked on their own. The long s folds to s, so MA_CUENTAſ holds
  // ma_cuentas, and a needle longer than the text is not found.
  EXPECT_TRUE(ContainsIgnoringCase(u"MA_CUENTA\u017F", QLatin1StringView("ma_cuentas")));
  EXPECT_FALSE(ContainsIgnoringCase(u"DELET", QLatin1StringView("DELETE")));
}

// Each case gives the input, the admin flag, the confidentiality flag and the exact expected
// statement. A restricted name followed by a space, dot or similar gets SS_ for
// non-administrators, but not at the very end. The @Admin_ marker is dropped in any letter case
// for everyone. MV_ASIENTOS and V_TA_CAJAS change only with confidentiality on, and
// AC_CUENTASDIARIO_CCOSTO maps to a differently spelled synonym.
TEST(Synonyms, RewritesRestrictedTablesForNonAdministrators) {
  struct Case {
    const char *in;
    bool admin;
    bool confidencial;
    const char *out;
  };
  const Case cases[] = {
      {"SELECT * FROM MA_CUENTAS WHERE X=1", false, false, "SELECT * FROM SS_MA_CUENTAS WHERE X=1"},
      {"SELECT * FROM MA_CUENTAS WHERE X=1", true, false, "SELECT * FROM MA_CUENTAS WHERE X=1"},
      {"SELECT * FROM @Admin_MA_CUENTAS WHERE X=1", true, false, "SELECT * FROM MA_CUENTAS WHERE X=1"},
      {"SELECT * FROM @admin_MA_CUENTAS WHERE X=1", false, false, "SELECT * FROM MA_CUENTAS WHERE X=1"},
      // A name at the very end matches no pattern.
      {"SELECT * FROM MA_CUENTAS", false, false, "SELECT * FROM MA_CUENTAS"},
      {"SELECT m.a FROM x,ma_cuentas.y (MA_CUENTAS.z", false, false,
       "SELECT m.a FROM x,SS_MA_CUENTAS.y (SS_MA_CUENTAS.z"},
      {"{MA_CUENTAS.CODIGO}", false, false, "{SS_MA_CUENTAS.CODIGO}"},
      // MV_ASIENTOS with confidentiality off: nothing is rewritten, only the marker goes.
      {"SELECT * FROM MV_ASIENTOS a JOIN V_TA_CAJAS c ON 1=1 JOIN @Admin_X", false, false,
       "SELECT * FROM MV_ASIENTOS a JOIN V_TA_CAJAS c ON 1=1 JOIN X"},
      {"SELECT * FROM MV_ASIENTOS a JOIN V_TA_CAJAS c ON 1=1", false, true,
       "SELECT * FROM SS_MV_ASIENTOS a JOIN SS_V_TA_CAJAS c ON 1=1"},
      {"SELECT * FROM AC_CUENTASDIARIO_CCOSTO WHERE 1=1", false, false,
       "SELECT * FROM SS_AC_CUENTAS_DIARIO_CCOSTO WHERE 1=1"},
      {"SELECT * FROM AC_CUENTASDIARIO WHERE 1=1", false, false,
       "SELECT * FROM SS_AC_CUENTASDIARIO WHERE 1=1"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RewriteSynonyms(c.in, c.admin, c.confidencial), QString(c.out)) << c.in;
}

TEST(OracleDialect, TranslatesOnlyOracleConnections) {
  const QString ora = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;User Id=U;Password=P;");
  const QString sql = QStringLiteral("PROVIDER=SQLOLEDB;Server=S;Database =D;UId=U;Pwd=P;");
  struct Case {
    const char *in;
    const char *out;
  };
  // TOP n becomes a ROWNUM condition, joined with WHERE or AND and placed before ORDER BY. LEN
  // becomes LENGTH, brackets become double quotes, and every dd/mm/yyyy literal is wrapped in
  // TO_DATE. An empty literal compared after WHERE becomes IS NULL, while the one in the select
  // list stays. The doubled spaces in the expected text are part of the exact output.
  const Case cases[] = {
      {"SELECT TOP 5 CODIGO FROM T ORDER BY CODIGO",
       "SELECT  CODIGO FROM T    WHERE ROWNUM <= 5  ORDER BY CODIGO"},
      {"SELECT TOP 1 * FROM T WHERE A = 1", "SELECT  * FROM T WHERE A = 1  AND ROWNUM <= 1  "},
      {"len", "LENGTH"},
      {"CODIGO", "CODIGO"},
      {"SELECT LEN (A), [Nombre Cliente] FROM T", "SELECT LENGTH(A), \"Nombre Cliente\" FROM T"},
      {"SELECT * FROM T WHERE F = '15/03/2024'",
       "SELECT * FROM T WHERE F = TO_DATE('15/03/2024','DD/MM/YYYY')"},
      {"SELECT * FROM T WHERE F = '15/03/2024' OR G = '15/03/2024'",
       "SELECT * FROM T WHERE F = TO_DATE('15/03/2024','DD/MM/YYYY') OR G = "
       "TO_DATE('15/03/2024','DD/MM/YYYY')"},
      {"SELECT * FROM T WHERE C = 'A1'", "SELECT * FROM T WHERE C = 'A1'"},
      {"SELECT A='' FROM T WHERE B = '' AND C=''", "SELECT A='' FROM T WHERE B  IS NULL  AND C IS NULL "},
      {"SELECT CONVERT(NVARCHAR,FECHA,103) FROM T", "SELECT TO_CHAR(FECHA,'DD/MM/YYYY') FROM T"},
      {"SELECT CONVERT(INT,X), Charindex('a',b), SUBSTRING(c,1,2), ISNULL(d,0) FROM T",
       "SELECT TO_NUMBER(X), InStr('a',b), SUBSTR(c,1,2), NVL(d,0) FROM T"},
  };
  // The same input goes through with an Oracle and a SQL Server connection string; with the latter
  // it must come back unchanged.
  for (const Case &c : cases) {
    EXPECT_EQ(TranslateToOracle(c.in, ora), QString(c.out)) << c.in;
    EXPECT_EQ(TranslateToOracle(c.in, sql), QString(c.in)) << c.in;
  }
}

// An unclosed quote and a TOP with nothing after its count both throw RuntimeError numbered 5.
// Reaching the line after the call means nothing was thrown.
TEST(OracleDialect, UnclosedQuoteOrBareTopCountIsAnInvalidArgument) {
  const QString ora = QStringLiteral("Provider=OraOLEDB.Oracle.1;");
  for (const char *bad : {"SELECT * FROM T WHERE A = 'x", "SELECT TOP 5"}) {
    try {
      TranslateToOracle(bad, ora);
      ADD_FAILURE() << bad;
    } catch (const runtime::RuntimeError &e) {
      EXPECT_EQ(e.number, 5) << bad;
    }
  }
}

// Only the provider or driver names Oracle; server, database, user and password are anyone's words.
TEST(OracleDialect, DecidedByProviderOrDriverOnly) {
  // The server, database, user and password parts contain "oracle" in several letter cases. The
  // empty string counts as not Oracle.
  struct Case {
    const char *connString;
    bool oracle;
  };
  const Case cases[] = {
      {"Provider=OraOLEDB.Oracle.1;Data Source=BASE;User Id=u;Password=p;", true},
      {"Driver={Oracle in OraClient19Home1};DBQ=BASE;", true},
      {"PROVIDER=SQLOLEDB;Server=SQLITE;Database =demo;UId=ADMIN;Password=myoracle1;", false},
      {"PROVIDER=SQLOLEDB;Server=SQLITE;Database =ORACLEDEMO;UId=oracle;Pwd=x;", false},
      {"PROVIDER=SQLOLEDB;Server=oracle-host;Database =demo;", false},
      {"", false},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(NamesOracle(c.connString), c.oracle) << c.connString;
    // The translator must agree with NamesOracle: a TOP statement changes exactly when the string
    // names Oracle.
    EXPECT_EQ(TranslateToOracle("SELECT TOP 1 * FROM T", c.connString) != "SELECT TOP 1 * FROM T", c.oracle)
        << c.connString;
  }
}
