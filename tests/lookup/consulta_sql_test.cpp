/*
 * Checks the lookup module's statement builders without a database. It covers bracketing and row
 * limits, statements built from a catalogue entry or from a table's columns, complete statements
 * given by the caller, reading the encoded catalogue, narrowing a statement for a new search, the
 * shortage insert and the table named after FROM. Most tests run a table of cases through one
 * builder and tag each failure with the case name. Entrada pads entries as the catalogue file
 * stores them, so every builder must cope with trailing blanks.
 */
#include "consulta_sql.h"

#include <gtest/gtest.h>

#include "qt_gtest.h"

namespace {

using lookup::Armado;
using shell::MascaraConsulta;

// The fields, in order, are a fixed name "T", the table padded to 100 characters, the columns
// padded to 500 and the condition padded to 500.
MascaraConsulta Entrada(const char *tabla, const char *campos, const char *condicion = "") {
  // Stored blank-filled, as the file holds them.
  return {QStringLiteral("T"), QString::fromLatin1(tabla).leftJustified(100),
          QString::fromLatin1(campos).leftJustified(500), QString::fromLatin1(condicion).leftJustified(500)};
}

// Empty text and a single character come back untouched. Longer text is wrapped as " (" + text +
// ") ", so "Zona = 'N'" becomes " (Zona = 'N') ". Text that already starts with a parenthesis,
// such as "(a=1)", is left as it is.
TEST(ConsultaSql, WhereIsBracketedOnlyWhenLongerThanOneCharacterAndOpen) {
  EXPECT_EQ(lookup::EncerrarWhere(QString()), QString());
  EXPECT_EQ(lookup::EncerrarWhere(QStringLiteral("x")), QStringLiteral("x"));
  EXPECT_EQ(lookup::EncerrarWhere(QStringLiteral("Zona = 'N'")), QStringLiteral(" (Zona = 'N') "));
  EXPECT_EQ(lookup::EncerrarWhere(QStringLiteral("(a=1)")), QStringLiteral("(a=1)"));
}

// Only a positive number that fits in an int, such as "250", is used. A blank, zero, non-numeric
// or overflowing value falls back to 1000.
TEST(ConsultaSql, RowLimitComesFromTopConsArtWithAThousandForNothingUsable) {
  EXPECT_EQ(lookup::LimiteFilas(QStringLiteral("250")), 250);
  EXPECT_EQ(lookup::LimiteFilas(QStringLiteral(" ")), 1000);
  EXPECT_EQ(lookup::LimiteFilas(QStringLiteral("0")), 1000);
  EXPECT_EQ(lookup::LimiteFilas(QStringLiteral("muchos")), 1000);
  EXPECT_EQ(lookup::LimiteFilas(QStringLiteral("99999999999999")), 1000);
}

// The entry's column list becomes a comma-separated select list, with or without pipes at its
// ends. Its first column orders and searches unless the caller names a search column. Customer and
// supplier tables gain "Dada_De_Baja = 0". The article view is read as VT_MA_ARTICULOS with
// "SUSPENDIDO = 0". Any other table keeps its own spelling in FROM.
TEST(ConsultaSql, CatalogueEntriesBuildTheirStatements) {
  struct Case {
    const char *name;
    MascaraConsulta entrada;
    QString campoBusqueda;
    QString where;
    int limite;
    QString sql;
    QString campo;
  };
  // In the fourth case the entry's "IdFamilia = 'A'" replaces both the article default and the
  // caller's " (x = 1) ", unbracketed. The caller's already bracketed condition is used only when
  // the entry has none.
  const Case cases[] = {
      {"customers get their default condition",
       Entrada("VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"),
       {},
       {},
       1000,
       "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
       "ORDER BY RAZON_SOCIAL",
       "RAZON_SOCIAL"},
      {"suppliers too",
       Entrada("vt_proveedores", "RAZON_SOCIAL|CODIGO"),
       {},
       {},
       250,
       "SELECT TOP 250 RAZON_SOCIAL,CODIGO FROM vt_proveedores  with(nolock)  WHERE Dada_De_Baja = 0 ORDER "
       "BY "
       "RAZON_SOCIAL",
       "RAZON_SOCIAL"},
      {"articles read the view with prices",
       Entrada("V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"),
       {},
       {},
       1000,
       "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE SUSPENDIDO = 0 "
       "ORDER "
       "BY DESCRIPCION",
       "DESCRIPCION"},
      {"the entry's condition wins",
       Entrada("V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|", "IdFamilia = 'A'"),
       {},
       QStringLiteral(" (x = 1) "),
       1000,
       "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_MA_ARTICULOS  with(nolock)  WHERE IdFamilia = 'A' "
       "ORDER "
       "BY DESCRIPCION",
       "DESCRIPCION"},
      {"the caller's condition when the entry has none",
       Entrada("V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"),
       {},
       QStringLiteral(" (Zona = 'N') "),
       1000,
       "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES  with(nolock)  WHERE  (Zona = 'N')  ORDER BY "
       "NOMBRE",
       "NOMBRE"},
      {"no condition, no WHERE",
       Entrada("V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"),
       QStringLiteral("IDVENDEDOR"),
       {},
       1000,
       "SELECT TOP 1000 NOMBRE,IDVENDEDOR FROM V_TA_VENDEDORES  with(nolock)  ORDER BY IDVENDEDOR",
       "IDVENDEDOR"},
      {"one column with a search column",
       Entrada("MA_CUENTAS", "|DESCRIPCION|"),
       QStringLiteral("DESCRIPCION"),
       {},
       1000,
       "SELECT TOP 1000 DESCRIPCION FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION",
       "DESCRIPCION"},
  };
  for (const Case &c : cases) {
    // The limit is taken from this argument, as the supplier case with 250 shows, not from
    // configuration.
    const Armado a = lookup::SentenciaDesdeCatalogo(c.entrada, c.limite, c.campoBusqueda, c.where);
    EXPECT_FALSE(a.faltaConfigurar) << c.name;
    EXPECT_EQ(a.sql, c.sql) << c.name;
    EXPECT_EQ(a.campoBusqueda, c.campo) << c.name;
  }
  // One column and no search column, or no columns at all: the entry must be configured.
  EXPECT_TRUE(
      lookup::SentenciaDesdeCatalogo(Entrada("MA_CUENTAS", "|DESCRIPCION|"), 1000, {}, {}).faltaConfigurar);
  // A list holding only pipes counts as no columns at all.
  EXPECT_TRUE(lookup::SentenciaDesdeCatalogo(Entrada("MA_CUENTAS", "||"), 1000, {}, {}).faltaConfigurar);
}

// These tables have no catalogue entry, so the statement is built from the column names read from
// the table. ID and FECHAHORA_ columns are dropped for sellers but kept for v_mv_mutuales. NOMBRE
// orders the sellers, while MA_ZONAS, with CODIGO and ZONA, takes its first column. No
// with(nolock) is added, and an empty condition leaves two blanks after the table.
TEST(ConsultaSql, TablesWithoutEntryBuildFromTheirColumns) {
  const QStringList vendedores = {"ID", "IDVENDEDOR", "NOMBRE", "FECHAHORA_GRABACION"};
  struct Case {
    const char *name;
    QString tabla;
    QStringList campos;
    QString where;
    QString opcional;
    QString sql;
    QString campo;
  };
  // v_ta_deposito is recognised whatever its case or surrounding blanks. It always gets a fixed
  // three-column list ordered by IDDEPOSITO, and its name goes into FROM exactly as passed. Any
  // other table without columns reads " * " with an empty ORDER BY. A non-empty optional statement
  // is returned unchanged. Neither of these last two has a search column.
  const Case cases[] = {
      {"sellers: description column orders, ID and stamps left out",
       "V_TA_VENDEDORES",
       vendedores,
       {},
       {},
       "SELECT TOP 1000 IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES  ORDER BY NOMBRE",
       "NOMBRE"},
      {"with a condition",
       "V_TA_VENDEDORES",
       vendedores,
       " (Zona = 'N') ",
       {},
       "SELECT TOP 1000 IDVENDEDOR,NOMBRE FROM V_TA_VENDEDORES WHERE   (Zona = 'N')  ORDER BY NOMBRE",
       "NOMBRE"},
      {"mutuales keep their stamps",
       "v_mv_mutuales",
       {"ID", "CODIGO", "FECHAHORA_MODIFICACION"},
       {},
       {},
       "SELECT TOP 1000 ID,CODIGO,FECHAHORA_MODIFICACION FROM v_mv_mutuales  ORDER BY FECHAHORA_MODIFICACION",
       "FECHAHORA_MODIFICACION"},
      {"first plain column orders",
       "MA_ZONAS",
       {"CODIGO", "ZONA"},
       {},
       {},
       "SELECT TOP 1000 CODIGO,ZONA FROM MA_ZONAS  ORDER BY CODIGO",
       "CODIGO"},
      {"deposits never read their columns",
       "v_ta_deposito",
       {},
       {},
       {},
       "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM v_ta_deposito  ORDER BY IDDEPOSITO",
       "IDDEPOSITO"},
      {"deposits named with blanks around",
       " V_TA_DEPOSITO ",
       {},
       {},
       {},
       "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM  V_TA_DEPOSITO   ORDER BY IDDEPOSITO",
       "IDDEPOSITO"},
      {"no columns read", "MA_NADA", {}, {}, {}, "SELECT TOP 1000  *  FROM MA_NADA  ORDER BY ", ""},
      {"the optional statement replaces everything", "MA_ZONAS", {"CODIGO"}, {}, "SELECT 1", "SELECT 1", ""},
  };
  for (const Case &c : cases) {
    // The search column is passed empty and the limit is fixed at 1000, so the cases vary only the
    // table, columns, condition and optional statement.
    const Armado a = lookup::SentenciaDesdeColumnas(c.tabla, c.campos, 1000, {}, c.where, c.opcional);
    EXPECT_EQ(a.sql, c.sql) << c.name;
    EXPECT_EQ(a.campoBusqueda, c.campo) << c.name;
  }
}

// The where argument is both input and output. Text not starting with "where" (blanks aside) gets
// " WHERE " in front, and that prefixed text is appended and also written back. Text already
// starting with where is appended as it is, and blank text changes nothing. V_MA_ARTICULOS is
// renamed VT_MA_ARTICULOS here too.
TEST(ConsultaSql, CompleteStatementsTakeTheConditionAndTheArticleView) {
  // The condition comes back as it was appended.
  const struct {
    const char *sql, *where, *expected, *whereAfter;
  } cases[] = {
      {"select a from V_MA_ARTICULOS", " (b=1) ", "select a from VT_MA_ARTICULOS WHERE  (b=1) ",
       " WHERE  (b=1) "},
      {"select a from T", " where b=1", "select a from T where b=1", " where b=1"},
      {"select a from T", "  ", "select a from T", "  "},
  };
  for (const auto &c : cases) {
    QString where = QString::fromUtf8(c.where);
    EXPECT_EQ(lookup::SentenciaDesdeSelect(QString::fromUtf8(c.sql), where), QString::fromUtf8(c.expected))
        << c.sql << c.where;
    EXPECT_EQ(where, QString::fromUtf8(c.whereAfter)) << c.sql << c.where;
  }
}

// Records are read front to back, and the search name is trimmed and compared without case. That
// is why " VT_CLIENTES " returns the earlier lowercase record with UNO|DOS. A last record cut to
// 600 bytes is never read, and bytes too short for one record give no match.
TEST(ConsultaSql, CatalogueLookupTakesTheFirstMatchAndIgnoresATornTail) {
  QByteArray bytes = shell::CodificarMascara(Entrada("OTRA", "|A|B|")) +
                     shell::CodificarMascara(Entrada("vt_clientes", "|UNO|DOS|")) +
                     shell::CodificarMascara(Entrada("VT_CLIENTES", "|TRES|CUATRO|"));
  bytes += shell::CodificarMascara(Entrada("MA_ROTA", "|X|Y|")).left(600);
  const auto m = lookup::BuscarEnCatalogo(bytes, QStringLiteral(" VT_CLIENTES "));
  ASSERT_TRUE(m.has_value());
  EXPECT_EQ(m->Campos.trimmed(), QStringLiteral("|UNO|DOS|"));
  EXPECT_FALSE(lookup::BuscarEnCatalogo(bytes, QStringLiteral("MA_ROTA")).has_value());
  EXPECT_FALSE(lookup::BuscarEnCatalogo(QByteArray("basura"), QStringLiteral("OTRA")).has_value());
  // Characters 0 and 255 around the name do not hide it.
  QByteArray sucia = shell::CodificarMascara(Entrada("MA_X", "|A|B|"));
  sucia[104] = '\0';
  sucia[105] = char(0xFF);
  EXPECT_TRUE(lookup::BuscarEnCatalogo(sucia, QStringLiteral("MA_X")).has_value());
}

// Adds a LIKE on the search column to the statement in force and returns the text for the search
// box. The condition joins with " and " after an existing WHERE, otherwise with " where ". It goes
// before any ORDER BY or GROUP BY tail, which is kept whole, and clause words inside a quoted
// literal are ignored. For example, "PER" inserts " and RAZON_SOCIAL like 'PER%'" before "ORDER BY
// RAZON_SOCIAL ".
TEST(ConsultaSql, NewSearchesNarrowTheStatementInForce) {
  const QString clientes = QStringLiteral(
      "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 "
      "ORDER BY RAZON_SOCIAL ");
  struct Case {
    const char *name;
    QString sql;
    QString campo;
    QString texto;
    bool contiene;
    QString esperado;
    QString caja;
  };
  // A star becomes % in both the pattern and the box text, so "A*B" gives 'A%B%' and "A%B". In
  // contains mode the blanks become % and the whole pattern is wrapped in %, while the box keeps
  // the typed text. Apostrophes are doubled. An underscore is escaped with ! and the statement
  // gains ESCAPE '!'. Article-view columns are qualified with the table name.
  const Case cases[] = {
      {"prefix before the ORDER BY", clientes, "RAZON_SOCIAL", "PER", false,
       "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0  "
       "and RAZON_SOCIAL like 'PER%' ORDER BY RAZON_SOCIAL ",
       "PER"},
      {"star becomes percent", "select NOMBRE from T ", "NOMBRE", "A*B", false,
       "select NOMBRE from T  where NOMBRE like 'A%B%' ", "A%B"},
      {"contains: blanks become percent", "select NOMBRE from T where x=1 ", "NOMBRE", "JUAN PEREZ", true,
       "select NOMBRE from T where x=1  and NOMBRE like '%JUAN%PEREZ%' ", "JUAN PEREZ"},
      {"group by tail kept whole", "select A, count(*) from T group by A order by A ", "A", "X", false,
       "select A, count(*) from T  where A like 'X%' group by A order by A ", "X"},
      {"article columns qualified", "select v_ma_articulos.DESCRIPCION from v_ma_articulos ", "DESCRIPCION",
       "TOR", false,
       "select v_ma_articulos.DESCRIPCION from v_ma_articulos  where v_ma_articulos.DESCRIPCION like 'TOR%' ",
       "TOR"},
      {"apostrophes doubled", clientes, "RAZON_SOCIAL", "O'BRIEN", false,
       "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0  "
       "and RAZON_SOCIAL like 'O''BRIEN%' ORDER BY RAZON_SOCIAL ",
       "O'BRIEN"},
      {"underscore matched as itself", "select C from T ", "C", "A_1", false,
       "select C from T  where C like 'A!_1%' ESCAPE '!' ", "A_1"},
      {"typed clause words stay inside the literal", "select C from T where C like 'x order by y%' ", "C",
       "Z", false, "select C from T where C like 'x order by y%'  and C like 'Z%' ", "Z"},
  };
  for (const Case &c : cases) {
    const lookup::NuevaBusqueda n =
        lookup::SentenciaNuevaBusqueda(c.sql, c.sql, c.campo, c.texto, c.contiene);
    EXPECT_EQ(n.sql, c.esperado) << c.name;
    EXPECT_EQ(n.textoCaja, c.caja) << c.name;
  }
}

// The article code is right-justified to 25 characters, hence the 23 blanks before "A1". The
// description is trimmed. Every value is quoted with its apostrophes doubled.
TEST(ConsultaSql, ShortageInsertQuotesEveryValue) {
  EXPECT_EQ(lookup::SentenciaFaltante(QStringLiteral("15/03/2026 10:00:00"), QStringLiteral("A1"),
                                      QStringLiteral(" TORNILLO 1/4\" "), QStringLiteral("ADMIN")),
            QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) "
                           "values('15/03/2026 10:00:00','") +
                QString(23, QLatin1Char(' ')) + QStringLiteral("A1','TORNILLO 1/4\"','ADMIN')"));
  EXPECT_TRUE(lookup::SentenciaFaltante(QStringLiteral("x"), QStringLiteral("1"),
                                        QStringLiteral("D'AGOSTINO"), QStringLiteral("O'NEIL"))
                  .endsWith(QStringLiteral("'D''AGOSTINO','O''NEIL')")));
}

// Takes the word after FROM in its own case, without hints such as with(nolock). A statement with
// no FROM gives an empty name.
TEST(ConsultaSql, TableOfAStatementIsTheWordAfterFrom) {
  EXPECT_EQ(lookup::TablaDeSentencia(QStringLiteral("SELECT TOP 5 A FROM VT_CLIENTES  with(nolock) ")),
            QStringLiteral("VT_CLIENTES"));
  EXPECT_EQ(lookup::TablaDeSentencia(QStringLiteral("select a from stk_ma_articulos")),
            QStringLiteral("stk_ma_articulos"));
  EXPECT_EQ(lookup::TablaDeSentencia(QStringLiteral("select 1")), QString());
}

}  // namespace
