/*
 * Checks the helpers that build SQL text. AgregarCampo collects name, value and kind into the
 * process-wide list GS().gCamposSQL. ArmarSentencia turns that list into an INSERT or UPDATE,
 * appends it and an empty entry to the caller's statement list, and by default clears the field
 * list. AdaptarTop rewrites "TOP n *" and LEN for Oracle, chosen either by a flag or by the shared
 * connection's provider. The fixture resets the statement state around each test and releases the
 * shared connection used by the provider test.
 */
#include "statement_builders.h"

#include <gtest/gtest.h>

#include "db_dll.h"
#include "qt_gtest.h"

namespace {

class StatementBuilders : public ::testing::Test {
protected:
  void SetUp() override { shell::ResetStatements(); }
  void TearDown() override {
    shell::ResetStatements();
    db::ReleaseSharedConnection();
  }
};

// One field as passed to AgregarCampo. Kind "'" quotes the value with its apostrophes removed, "@"
// writes it bare, and an empty kind writes it raw. A "null" value in any case becomes Null.
struct Campo {
  const char *campo;
  const char *valor;
  const char *tipo;
};

TEST_F(StatementBuilders, BuildInsertAndUpdateTexts) {
  const struct {
    const char *name;
    std::vector<Campo> campos;
    bool esUpdate;
    QString condicion;
    QString expected;
    QString condicionDespues;
  } cases[] = {
      {"insert",
       {{"Maquina", "PC-1", "'"},
        {"Cantidad", "12.5", "@"},
        {"Nota", "O'Brien's", "'"},
        {"Baja", "null", "'"}},
       false,
       {},
       QStringLiteral("INSERT INTO T (Maquina,Cantidad,Nota,Baja) VALUES ('PC-1',12.5,'OBriens',Null)"),
       {}},
      {"update with a bare condition",
       {{"a", "1", "@"}, {"b", "2", "@"}},
       true,
       QStringLiteral("Id = 5"),
       QStringLiteral("UPDATE T SET a = 1,b = 2  WHERE Id = 5"),
       QStringLiteral(" WHERE Id = 5")},
      {"update with its own where",
       {{"a", "NULL", "'"}, {"b", "x", "'"}},
       true,
       QStringLiteral("where Id = 5"),
       QStringLiteral("UPDATE T SET a = Null,b = 'x' where Id = 5"),
       QStringLiteral("where Id = 5")},
      {"a bare kind writes the value as it is",
       {{"f", "getdate()", ""}},
       false,
       {},
       QStringLiteral("INSERT INTO T (f) VALUES (getdate())"),
       {}},
  };
  for (const auto &c : cases) {
    // The first field starts a new list, and the later ones append to it.
    bool nueva = true;
    for (const Campo &f : c.campos) {
      shell::AgregarCampo(QString::fromUtf8(f.campo), QString::fromUtf8(f.valor), QString::fromUtf8(f.tipo),
                          nueva);
      nueva = false;
    }
    // Existing entries are kept, and the new statement and an empty entry go after them.
    QStringList sentencias{QStringLiteral("previa")};
    QString condicion = c.condicion;
    // The condition is in-out. A bare "Id = 5" comes back as " WHERE Id = 5", hence the two blanks
    // before WHERE, while one that already has "where" is joined with a single blank and left
    // unchanged.
    shell::ArmarSentencia(shell::GS().gCamposSQL, sentencias, QStringLiteral("T"), c.esUpdate, condicion);
    EXPECT_EQ(sentencias, (QStringList{QStringLiteral("previa"), c.expected, QString()})) << c.name;
    EXPECT_EQ(condicion, c.condicionDespues) << c.name;
    // After building, the list holds one default CampoSQL rather than being empty.
    EXPECT_EQ(shell::GS().gCamposSQL, shell::CamposSQL{shell::CampoSQL{}}) << c.name;
  }
}

TEST_F(StatementBuilders, ANewListRestartsAndKeptFieldsServeAgain) {
  shell::AgregarCampo(QStringLiteral("viejo"), QStringLiteral("1"), QStringLiteral("@"), true);
  // Passing true again starts a new list, so "viejo" is discarded.
  shell::AgregarCampo(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("@"), true);
  QStringList sentencias;
  QString condicion = QStringLiteral("Id = 1");
  // The extra true keeps the fields after building, so "a = 1" serves the second UPDATE as well.
  shell::ArmarSentencia(shell::GS().gCamposSQL, sentencias, QStringLiteral("T"), true, condicion, true);
  ASSERT_EQ(shell::GS().gCamposSQL, (shell::CamposSQL{{QStringLiteral("a"), QStringLiteral("1")}}));
  condicion = QStringLiteral("Id = 2");
  shell::ArmarSentencia(shell::GS().gCamposSQL, sentencias, QStringLiteral("T"), true, condicion);
  EXPECT_EQ(sentencias, (QStringList{QStringLiteral("UPDATE T SET a = 1  WHERE Id = 1"), QString(),
                                     QStringLiteral("UPDATE T SET a = 1  WHERE Id = 2"), QString()}));
}

TEST_F(StatementBuilders, TheClearedListsEmptyElementNeverReachesTheNextStatement) {
  shell::AgregarCampo(QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("@"), true);
  QStringList sentencias;
  QString condicion;
  shell::ArmarSentencia(shell::GS().gCamposSQL, sentencias, QStringLiteral("T"), false, condicion);
  // A caller that goes on without starting a new list.
  shell::AgregarCampo(QStringLiteral("b"), QStringLiteral("2"), QStringLiteral("@"), false);
  shell::ArmarSentencia(shell::GS().gCamposSQL, sentencias, QStringLiteral("T"), false, condicion);
  condicion = QStringLiteral("Id = 3");
  shell::AgregarCampo(QStringLiteral("c"), QStringLiteral("4"), QStringLiteral("@"), false);
  shell::ArmarSentencia(shell::GS().gCamposSQL, sentencias, QStringLiteral("T"), true, condicion);
  EXPECT_EQ(sentencias, (QStringList{QStringLiteral("INSERT INTO T (a) VALUES (1)"), QString(),
                                     QStringLiteral("INSERT INTO T (b) VALUES (2)"), QString(),
                                     QStringLiteral("UPDATE T SET c = 4  WHERE Id = 3"), QString()}));
}

TEST_F(StatementBuilders, AdaptarTopRewritesOnlyForOracle) {
  const struct {
    QString in;
    QString oracle;
  } cases[] = {
      {QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) "),
       QStringLiteral("Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 ")},
      {QStringLiteral("select top 10 * from T"), QStringLiteral("select  *  from T WHERE ROWNUM <=  10 ")},
      {QStringLiteral("len"), QStringLiteral("LENGTH")},
      {QStringLiteral("LEN"), QStringLiteral("LENGTH")},
      {QStringLiteral("Codigo"), QStringLiteral("Codigo")},
      {QStringLiteral("select * from Stop"), QStringLiteral("select * from Stop")},
      // Without "TOP n *" there is nothing this rewriting knows.
      {QStringLiteral("select top 5 Codigo from T"), QStringLiteral("select top 5 Codigo from T")},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(shell::AdaptarTop(c.in, true), c.oracle) << c.in.toStdString();
    // With the flag false, every input comes back unchanged.
    EXPECT_EQ(shell::AdaptarTop(c.in, false), c.in) << c.in.toStdString();
  }
}

TEST_F(StatementBuilders, AdaptarTopFollowsTheSharedConnectionsProvider) {
  const QString sql = QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) ");
  db::DB_Dll &cnn = db::SharedConnection();
  // The provider decides. "oracle" appearing only as the password value does not trigger the
  // rewrite.
  cnn.gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=SRV;Database =demo;UID=sa;PWD=oracle;");
  EXPECT_EQ(shell::AdaptarTop(sql), sql);
  // An OraOLEDB provider makes the call without a flag rewrite the text.
  cnn.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Password=x;User ID=u;Data Source=ORCL;");
  EXPECT_EQ(shell::AdaptarTop(sql),
            QStringLiteral("Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "));
}

}  // namespace
