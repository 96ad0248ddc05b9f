// Which literals of an adapted statement become parameters, and which stay as written.
#include "statement_shape.h"

#include <gtest/gtest.h>

#include <QStringList>

#include "qt_gtest.h"

namespace {

using ado::embedded::Literal;
using ado::embedded::ShapeStatements;

// A literal as the cases write it: texts quoted, integers bare.
QString describe(const Literal &l) {
  return l.isText ? u'\'' + QString::fromUtf8(l.text) + u'\'' : QString::number(l.integer);
}

TEST(StatementShape, ValuesBecomeParametersWhereTheirTextCannotMatter) {
  struct Case {
    const char *sql;
    const char *shape;
    QStringList literals;
    int userMarkers = 0;
  };
  const Case cases[] = {
      // Select list, ORDER BY and LIMIT stay: they name columns or positions.
      {"SELECT a, 'x', 5 FROM t WHERE b = 'y' AND c = 7 ORDER BY 1 LIMIT 3",
       "SELECT a, 'x', 5 FROM t WHERE b = ?1 AND c = ?2 ORDER BY 1 LIMIT 3",
       {"'y'", "7"}},
      {"SELECT a FROM t GROUP BY 1 HAVING count(*) > 2",
       "SELECT a FROM t GROUP BY 1 HAVING count(*) > ?1",
       {"2"}},
      // The caller's markers keep their numbers; the literals follow them.
      {"UPDATE t SET a = ?, b = 'x' WHERE c = ? AND d = 2",
       "UPDATE t SET a = ?1, b = ?3 WHERE c = ?2 AND d = ?4",
       {"'x'", "2"},
       2},
      {"SELECT a FROM t WHERE b = ?2 AND c = ? AND d = 'x'",
       "SELECT a FROM t WHERE b = ?2 AND c = ?3 AND d = ?4",
       {"'x'"},
       3},
      {"INSERT INTO t (a, b) VALUES (1, 'it''s')", "INSERT INTO t (a, b) VALUES (?1, ?2)", {"1", "'it's'"}},
      // Quotes, percent signs and comment markers inside a literal are data.
      {"DELETE FROM t WHERE b LIKE '--x /*y*/ 100%' -- note",
       "DELETE FROM t WHERE b LIKE ?1 -- note",
       {"'--x /*y*/ 100%'"}},
      // A subquery in the select list is part of a column's name; one in WHERE is not.
      {"SELECT (SELECT max(x) FROM u WHERE u.k = 'a') FROM t WHERE k IN (SELECT 'c' FROM v WHERE w = 'b')",
       "SELECT (SELECT max(x) FROM u WHERE u.k = 'a') FROM t WHERE k IN (SELECT 'c' FROM v WHERE w = ?1)",
       {"'b'"}},
      // Types and type arguments stay.
      {"SELECT a FROM t WHERE CAST(b AS varchar(10)) = '5' AND convert('varchar(8)', c, 103) = 'z'",
       "SELECT a FROM t WHERE CAST(b AS varchar(10)) = ?1 AND convert('varchar(8)', c, ?2) = ?3",
       {"'5'", "103", "'z'"}},
      // A quoted name before "=" in SET is a column; numbers SQLite reads otherwise stay.
      {"UPDATE t SET 'a' = 'b', c = 1.5, d = 0x10, e = 9223372036854775808, f = -9223372036854775807",
       "UPDATE t SET 'a' = ?1, c = 1.5, d = 0x10, e = 9223372036854775808, f = -?2",
       {"'b'", "9223372036854775807"}},
      {"SELECT a FROM t WHERE b = '' AND c = 00012", "SELECT a FROM t WHERE b = ?1 AND c = ?2", {"''", "12"}},
      // Text that is not ASCII around and inside the literals; a marker kept apart from a word.
      {"SELECT ñ FROM t WHERE b = 'ñ''x'AND c = 'é' AND d = ?1?2e",
       "SELECT ñ FROM t WHERE b = ?3 AND c = ?4 AND d = ?1 ?2 e",
       {"'ñ'x'", "'é'"},
       2},
  };
  for (const Case &c : cases) {
    const auto statements = ShapeStatements(QString::fromUtf8(c.sql));
    ASSERT_TRUE(statements) << c.sql;
    ASSERT_EQ(statements->size(), 1) << c.sql;
    const auto &st = statements->first();
    EXPECT_EQ(QString::fromUtf8(st.shape), QString::fromUtf8(c.shape)) << c.sql;
    QStringList literals;
    for (const Literal &l : st.literals) literals.append(describe(l));
    EXPECT_EQ(literals, c.literals) << c.sql;
    EXPECT_EQ(st.userMarkers, c.userMarkers) << c.sql;
    EXPECT_EQ(st.text, QString::fromUtf8(c.sql));
  }
}

TEST(StatementShape, TextsSplitIntoStatementsAndOnlyPlainOnesAreShaped) {
  const auto statements =
      ShapeStatements("UPDATE t SET a = 1 WHERE b = ';';\n SELECT 2; BEGIN TRANSACTION; -- end\n");
  ASSERT_TRUE(statements);
  ASSERT_EQ(statements->size(), 4);
  EXPECT_EQ((*statements)[0].shape, "UPDATE t SET a = ?1 WHERE b = ?2;");
  EXPECT_TRUE((*statements)[0].changesRows);
  EXPECT_EQ((*statements)[1].text, "\n SELECT 2;");
  EXPECT_FALSE((*statements)[1].changesRows);
  EXPECT_TRUE((*statements)[2].shape.isEmpty());  // transactions run as written
  EXPECT_TRUE((*statements)[2].hasSignificantText);
  EXPECT_FALSE((*statements)[3].hasSignificantText);

  // Run as written, all of it: a trigger's body holds ";", and unclosed or unbalanced text gets
  // SQLite's own message.
  for (const char *sql : {"CREATE TRIGGER x AFTER INSERT ON t BEGIN DELETE FROM u; END", "SELECT 'a",
                          "SELECT (1; SELECT 2", "SELECT 1 /* open"})
    EXPECT_FALSE(ShapeStatements(sql)) << sql;
  // Run as written, alone: named parameters, blobs, numbers glued to words.
  for (const char *sql : {"SELECT a FROM t WHERE b = :x AND c = 1", "SELECT a FROM t WHERE b = x'00'",
                          "SELECT a FROM t WHERE b = 2abc", "PRAGMA user_version = 3"}) {
    const auto one = ShapeStatements(sql);
    ASSERT_TRUE(one) << sql;
    EXPECT_TRUE(one->first().shape.isEmpty()) << sql;
    EXPECT_TRUE(one->first().literals.isEmpty()) << sql;
  }
}

}  // namespace
