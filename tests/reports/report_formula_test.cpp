// The report engine's formulas: criteria to formula text (with the bad-bounds messages), the
// formula to a SQL condition (good and malformed formulas), and the assignments read back.
#include "report_formula.h"

#include <gtest/gtest.h>

#include "qt_gtest.h"

using maker::BuildSelectionFormula;
using maker::FormulaToWhere;
using maker::SelectionCriterion;

namespace {

// The cases pair tipo 7 with the date field and 129 with the text fields, and the formula builder
// treats those bounds accordingly.
SelectionCriterion Crit(const char *desde, const char *hasta, const char *campo, qint16 tipo) {
  SelectionCriterion c;
  c.desde = QString::fromUtf8(desde);
  c.hasta = QString::fromUtf8(hasta);
  c.campo = QString::fromUtf8(campo);
  c.tipo = tipo;
  return c;
}

// Fields are written as {view.column}, the form the formula text uses.
const char *const kFecha = "{V_MV_CPTE.Fecha}";
const char *const kCuenta = "{V_MV_CPTE.Cuenta}";

}  // namespace

TEST(BuildSelectionFormula, TurnsTheBoundsIntoFormulaText) {
  struct Case {
    const char *name;
    QList<SelectionCriterion> criterios;
    QString formula;
  } cases[] = {
      {"nothing_typed", {SelectionCriterion{}, Crit("", "", kFecha, 7), Crit(" ", "", kCuenta, 129)}, ""},
      {"date_range",
       {SelectionCriterion{}, Crit(" 1/3/2026", "31/03/26", kFecha, 7)},
       "{V_MV_CPTE.Fecha} >= Date(2026,03,01) and {V_MV_CPTE.Fecha} <= Date(2026,03,31)"},
      {"text_bounds_with_apostrophe",
       {Crit("", "", kFecha, 7), Crit("O'Brien", "", kCuenta, 129),
        Crit("", "0002", "{V_MV_CPTE.IdVendedor}", 129)},
       "{V_MV_CPTE.Cuenta} >= 'O''Brien' and {V_MV_CPTE.IdVendedor} <= '0002'"},
      {"equal_bounds",
       {Crit("C1", "c1", kCuenta, 129)},
       "{V_MV_CPTE.Cuenta} >= 'C1' and {V_MV_CPTE.Cuenta} <= 'c1'"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const maker::SelectionFormula f = BuildSelectionFormula(c.criterios);
    // An empty message means success.
    EXPECT_EQ(f.mensaje, QString());
    EXPECT_EQ(f.formula, c.formula);
  }
}

TEST(BuildSelectionFormula, BadBoundsGiveASpanishMessageAndNoFormula) {
  struct Case {
    const char *name;
    QList<SelectionCriterion> criterios;
    QString message;
  } cases[] = {
      {"not_a_date",
       {Crit("31/02/2026", "", kFecha, 7)},
       "La fecha \"31/02/2026\" de Fecha no es válida. Escríbala como dd/mm/aaaa."},
      {"letters_in_date",
       {Crit("", "1/3/2O26", kFecha, 7)},
       "La fecha \"1/3/2O26\" de Fecha no es válida. Escríbala como dd/mm/aaaa."},
      {"dates_reversed",
       {Crit("15/03/2026", "1/3/2026", kFecha, 7)},
       "El rango de Fecha es incorrecto: la fecha desde (15/03/2026) es posterior a la fecha hasta "
       "(1/3/2026)."},
      {"texts_reversed",
       {Crit("", "", kFecha, 7), Crit("Z1", "A9", kCuenta, 129)},
       "El rango de Cuenta es incorrecto: el valor desde (Z1) es posterior al valor hasta (A9)."},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const maker::SelectionFormula f = BuildSelectionFormula(c.criterios);
    EXPECT_EQ(f.mensaje, c.message);
    // Whenever a message is given, the formula is empty.
    EXPECT_EQ(f.formula, QString());
  }
}

TEST(FormulaToWhere, GoodFormulasBecomeConditionsWithRequotedValues) {
  struct Case {
    QString formula;
    QString sql;
    QString view;
  } cases[] = {
      {"", "", ""},
      {"{V_MV_CPTE.Fecha} >= Date(2026,03,01)", "Fecha >= '01/03/2026'", "V_MV_CPTE"},
      {"{V_MV_CPTE.Cuenta} >= 'O''Brien'", "Cuenta >= 'O''Brien'", "V_MV_CPTE"},
      {" AND isnull({v_mv_cpte.fechaentcpte})", "fechaentcpte IS NULL", "v_mv_cpte"},
      {"{V_MV_CPTE.Cuenta} <= 'B' AND not isnull({v_mv_cpte.fechaentcpte}) and ({v_mv_cpte.tc}= 'FA' or "
       "{v_mv_cpte.tc}= 'NC')",
       "(Cuenta <= 'B' AND NOT (fechaentcpte IS NULL) AND (tc = 'FA' OR tc = 'NC'))", "V_MV_CPTE"},
      {"{V.Kg}<>12.5 OR {V.BL}<3 or {V.M3} > 0", "(Kg <> 12.5 OR BL < 3 OR M3 > 0)", "V"},
      {"{V.A} = 1 and {V.B} = 2 or {V.C} = 3 and not ({V.D} = 4 or {V.E} = 5)",
       "((A = 1 AND B = 2) OR (C = 3 AND NOT ((D = 4 OR E = 5))))", "V"},
      {"(({V.A} = 1 or {V.B} = 2)) or {V.C} = 3", "((A = 1 OR B = 2) OR C = 3)", "V"},
      {"not not ({V.TC} = 'FA')", "NOT (NOT (TC = 'FA'))", "V"},
      {"{ V . Zona } = 'a;b -- c'", "Zona = 'a;b -- c'", "V"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.formula.toStdString());
    const maker::WhereClause w = FormulaToWhere(c.formula);
    // An empty formula is not an error: it gives empty SQL and an empty view.
    EXPECT_EQ(w.error, QString());
    EXPECT_EQ(w.sql, c.sql);
    EXPECT_EQ(w.view, c.view);
  }
}

TEST(FormulaToWhere, MalformedFormulasAreClearErrorsAndGiveNoSql) {
  struct Case {
    QString formula;
    QString error;
  } cases[] = {
      {"{V.Cuenta} >= 'abc", "texto sin cerrar (posición 15)"},
      {"{V.Cuenta; DROP TABLE MV_CPTE} = 'a'", "campo \"{V.Cuenta; DROP TABLE MV_CPTE}\" no válido"},
      {"{V.Cuenta} = 'a'; DELETE FROM MV_CPTE", "carácter inesperado \";\""},
      {"{V.Cuenta} = 'a' -- x", "carácter inesperado \"-\""},
      {"{V.Cuenta} = 'a' or", "se esperaba un campo o un valor y hay \"fin\""},
      {"{V.Cuenta} = 'a' 'b'", "sobra \"'b'\""},
      {"({V.Cuenta} = 'a'", "se esperaba \")\" y hay \"fin\""},
      {"{V.Cuenta} 'a'", "se esperaba una comparación"},
      {"Date(2026,02,30) = {V.Fecha}", "fecha inexistente"},
      {"{V.Fecha} = Date(2026,3)", "se esperaba \",\""},
      {"isnull('a')", "isnull pide un campo"},
      {"{V.Cuenta} = 'a' and {MA_CLIENTES.Codigo} = 'b'", "la fórmula nombra dos vistas (V, MA_CLIENTES)"},
      {"{Cuenta} = 'a'", "campo \"{Cuenta}\" no válido"},
      {"{V.Cuenta = 'a'", "falta \"}\""},
      {"{V.Cuenta} == 'a'", "se esperaba un campo o un valor y hay \"=\""},
      {"{V.TC} = 'FA' union select IdUsuario from ta_usuarios", "sobra \"union\""},
      {"1 = 1 union select * from ta_usuarios", "carácter inesperado \"*\""},
      {"{V.select} = 1", "campo \"{V.select}\": \"select\" es una palabra reservada"},
      {"isnull({V.NULL})", "campo \"{V.NULL}\": \"NULL\" es una palabra reservada"},
      {"{V.A} = {V.From}", "\"From\" es una palabra reservada"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.formula.toStdString());
    const maker::WhereClause w = FormulaToWhere(c.formula);
    // Every error carries the same Spanish prefix and gives no SQL.
    EXPECT_TRUE(w.error.startsWith(QStringLiteral("Fórmula de selección incorrecta: ")))
        << w.error.toStdString();
    EXPECT_TRUE(w.error.contains(c.error)) << w.error.toStdString();
    EXPECT_EQ(w.sql, QString());
  }
}

// Nesting is bounded, so no formula exhausts the parser's stack nor the engines' parsers; a chain
// of comparisons is bounded below the embedded engine's expression depth.
TEST(FormulaToWhere, DeepOrHugeFormulasAreRefusedWithAClearError) {
  const QString term = QStringLiteral("{V.TC} = 'FA'");
  auto nested = [&](int levels, const QString &open, const QString &close) {
    return open.repeated(levels) + term + close.repeated(levels);
  };
  auto chain = [&](int terms, const QString &t, const QString &op) {
    QStringList all;
    for (int i = 0; i < terms; ++i) all << t;
    return all.join(op);
  };
  const QString sql = QStringLiteral("TC = 'FA'");
  struct Case {
    QString formula;
    QString error;  // empty: accepted, giving `sql`
    QString sql;
  } cases[] = {
      {nested(16, QStringLiteral("("), QStringLiteral(")")), {}, sql},
      {nested(8, QStringLiteral("not ("), QStringLiteral(")")),
       {},
       QStringLiteral("NOT (").repeated(8) + sql + QStringLiteral(")").repeated(8)},
      {nested(17, QStringLiteral("("), QStringLiteral(")")),
       "más de 16 niveles de paréntesis o \"not\" anidados (posición 17)",
       {}},
      {nested(9, QStringLiteral("not ("), QStringLiteral(")")), "más de 16 niveles", {}},
      {QStringLiteral("not ").repeated(17) + term, "más de 16 niveles", {}},
      {nested(100000, QStringLiteral("("), QStringLiteral(")")), "más de 16 niveles", {}},
      {chain(900, term, QStringLiteral(" or ")),
       {},
       QLatin1Char('(') + chain(900, sql, QStringLiteral(" OR ")) + QLatin1Char(')')},
      {chain(901, term, QStringLiteral(" or ")), "más de 900 comparaciones", {}},
  };
  for (const Case &c : cases) {
    // The trace keeps only the first 80 characters, since some of these formulas run to hundreds
    // of thousands.
    SCOPED_TRACE(c.formula.left(80).toStdString());
    const maker::WhereClause w = FormulaToWhere(c.formula);
    if (c.error.isEmpty()) {
      EXPECT_EQ(w.error, QString());
      EXPECT_EQ(w.sql, c.sql);
    } else {
      EXPECT_TRUE(w.error.startsWith(QStringLiteral("Fórmula de selección incorrecta: ")));
      EXPECT_TRUE(w.error.contains(c.error)) << w.error.toStdString();
      EXPECT_EQ(w.sql, QString());
    }
  }
}

// An assignment is a name, then "=", then a single-quoted value. Spaces around "=" are optional,
// doubled apostrophes collapse to one, and '' gives an empty value. A missing "=", an unquoted
// value or an empty name gives nothing.
TEST(ParseAssignment, ReadsNameAndValueWithDoubledApostrophes) {
  auto a = maker::ParseAssignment(QStringLiteral("Encabezado = 'Reparto de O''Brien'"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, QStringLiteral("Encabezado"));
  EXPECT_EQ(a->value, QStringLiteral("Reparto de O'Brien"));
  a = maker::ParseAssignment(QStringLiteral("parametros= '(Comprobantes Pendientes)'"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, QStringLiteral("parametros"));
  EXPECT_EQ(a->value, QStringLiteral("(Comprobantes Pendientes)"));
  a = maker::ParseAssignment(QStringLiteral("PiePagina = ''"));
  ASSERT_TRUE(a);
  EXPECT_EQ(a->value, QString());
  EXPECT_FALSE(maker::ParseAssignment(QStringLiteral("empresa")));
  EXPECT_FALSE(maker::ParseAssignment(QStringLiteral("empresa = Quorvel")));
  EXPECT_FALSE(maker::ParseAssignment(QStringLiteral(" = 'x'")));
}
