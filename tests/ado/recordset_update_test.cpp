// What an updatable recordset makes of its SELECT, and the statements it writes from it.
#include "recordset_update.h"

#include <gtest/gtest.h>

#include "qt_gtest.h"
#include "variant_util.h"

namespace {

using namespace ado::detail;

// Each case runs AnalyzeSelect with the field names A, B and C. A writable SELECT yields the table
// as written and the WHERE with any alias replaced by that table. It also yields, for each field,
// its source column, or "" for a computed one. DISTINCT, comma or JOIN lists, GROUP BY, derived
// tables, UNION and statements other than SELECT yield nothing.
TEST(RecordsetUpdate, ReadsSingleTableSelects) {
  struct Case {
    const char *sql;
    const char *table;  // nullptr: not writable
    const char *where;
    QStringList sources;  // for the fields A, B, C
  };
  const Case cases[] = {
      {"SELECT * FROM T", "T", "", {"A", "B", "C"}},
      {"SELECT TOP 5 t.* FROM dbo.T t WITH (NOLOCK) WHERE t.A = 1 ORDER BY t.B",
       "dbo.T",
       "dbo.T.A = 1",
       {"A", "B", "C"}},
      {"select a, x.b as B, len(c) C from [T] x (nolock) where (x.a > 0 and x.b in (select b from U))",
       "[T]",
       "([T].a > 0 and [T].b in (select b from U))",
       {"a", "b", ""}},
      {"SELECT A, B = C + 1, 'k' AS C FROM T WHERE A IS NULL;", "T", "A IS NULL", {"A", "", ""}},
      {"SELECT A, B, C FROM T AS z WHERE z.C = 'a''b'", "T", "T.C = 'a''b'", {"A", "B", "C"}},
      {"SELECT DISTINCT A FROM T", nullptr, nullptr, {}},
      {"SELECT A FROM T, U", nullptr, nullptr, {}},
      {"SELECT A FROM T INNER JOIN U ON U.A = T.A", nullptr, nullptr, {}},
      {"SELECT A FROM T WHERE A = 1 GROUP BY A", nullptr, nullptr, {}},
      {"SELECT A FROM (SELECT A FROM T) q", nullptr, nullptr, {}},
      {"SELECT A FROM T UNION SELECT A FROM U", nullptr, nullptr, {}},
      {"UPDATE T SET A = 1", nullptr, nullptr, {}},
  };
  for (const Case &c : cases) {
    const auto target = AnalyzeSelect(c.sql, {"A", "B", "C"});
    ASSERT_EQ(target.has_value(), c.table != nullptr) << c.sql;
    if (!target) continue;
    EXPECT_EQ(target->table, c.table) << c.sql;
    EXPECT_EQ(target->where, c.where) << c.sql;
    EXPECT_EQ(target->sourceColumns, c.sources) << c.sql;
  }
  // tableName drops the schema and the brackets: "dbo.[Mi tabla]" gives "Mi tabla", while table
  // keeps the text as written.
  EXPECT_EQ(AnalyzeSelect("SELECT * FROM dbo.[Mi tabla]", {})->tableName, "Mi tabla");
}

// Only fields whose third member is true are set. The WHERE compares original values of fields
// that have a source column and a true fourth member. Here the third field has no column and the
// fourth has that member false, so only A and B are compared.
TEST(RecordsetUpdate, WritesOnlyChangedFieldsAsParameters) {
  UpdateTarget target{"dbo.T", "T", "T.A > 0", {"A", "B", "", "D"}, {}};
  const QList<FieldWrite> fields = {{1, 1, false, true},
                                    {"x'y", "z", true, true},
                                    {5, 5, false, true},
                                    {runtime::Null(), "memo", true, false}};

  // Parameters come in the order SET values first, then original values: "z", "memo", 1, "x'y".
  // The target's where is wrapped in parentheses. The quote in "x'y" travels as a parameter and
  // never enters the SQL text.
  const WriteStatement byValues = BuildUpdate(target, fields);
  EXPECT_EQ(byValues.sql, "UPDATE dbo.T SET [B] = ?, [D] = ? WHERE (T.A > 0) AND [A] = ? AND [B] = ?");
  EXPECT_EQ(byValues.params, (QVariantList{"z", "memo", 1, "x'y"}));

  // With a key column among the fields read, only the key locates the row, and the target's where
  // is dropped. "a" matches column A regardless of case, giving the single parameter 1.
  target.key = {"a"};
  const WriteStatement byKey = BuildUpdate(target, fields);
  EXPECT_EQ(byKey.sql, "UPDATE dbo.T SET [B] = ?, [D] = ? WHERE [A] = ?");
  EXPECT_EQ(byKey.params, (QVariantList{"z", "memo", 1}));

  target.key = {"A", "Z"};  // a key column not read: located by the values
  EXPECT_EQ(BuildUpdate(target, fields).sql, byValues.sql);

  // A Null original value becomes IS NULL and takes no parameter, so only 2 and "b" are bound.
  const QList<FieldWrite> nulls = {{runtime::Null(), 2, true, true}, {"b", "b", false, true}};
  EXPECT_EQ(BuildUpdate(UpdateTarget{"T", "T", "", {"A", "B"}, {}}, nulls).sql,
            "UPDATE T SET [A] = ? WHERE [A] IS NULL AND [B] = ?");

  // The insert lists only changed fields, in field order. With no fields at all it falls back to
  // DEFAULT VALUES.
  const WriteStatement insert = BuildInsert(target, fields);
  EXPECT_EQ(insert.sql, "INSERT INTO dbo.T ([B], [D]) VALUES (?, ?)");
  EXPECT_EQ(insert.params, (QVariantList{"z", "memo"}));
  EXPECT_EQ(BuildInsert(target, {}).sql, "INSERT INTO dbo.T DEFAULT VALUES");
}

}  // namespace
