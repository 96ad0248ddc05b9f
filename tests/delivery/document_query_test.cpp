// The document statement as a pure function of the filter: the exact text for each kind of filter.
#include <gtest/gtest.h>

#include "document_types.h"
#include "qt_gtest.h"
#include "query_documents.h"
#include "regional_settings.h"

namespace {

using delivery::BuildDocumentQuery;
using delivery::DocumentFilter;

// The base filter has only a date from and the first ordering option, which orders by seller,
// date, type and number.
DocumentFilter DateOnly(const QString &desde = QStringLiteral("01/11/2023")) {
  DocumentFilter f;
  f.fechaDesde = desde;
  f.orden = {true, false, false, false};
  return f;
}

// caja is the register value the built query must report, empty when no register applies.
struct QueryCase {
  const char *name;
  DocumentFilter filter;
  QString sql;
  QString caja;
};

class DocumentQueryTable : public ::testing::TestWithParam<QueryCase> {};

TEST_P(DocumentQueryTable, BuildsTheExactStatement) {
  const QueryCase &c = GetParam();
  const delivery::DocumentQuery q = BuildDocumentQuery(c.filter);
  EXPECT_EQ(q.sql, c.sql);
  EXPECT_EQ(q.caja, c.caja);
}

// The expected texts are exact, double blanks included, so any change to the builder's spacing
// breaks them.
QList<QueryCase> Cases() {
  QList<QueryCase> cases;

  cases.append(
      {"date_from_only_pending", DateOnly(),
       "SELECT  *  FROM  v_mv_cpte  a  WHERE   a.FECHA >=  '01/11/2023'  AND (FechaEntCpte is null)  "
       "order by a.idvendedor,a.Fecha,a.tc,a.idcomprobante",
       ""});

  // With no ordering option the order is by seller only. The trimmed customer bound comes before
  // the date in the WHERE clause.
  DocumentFilter customerTo = DateOnly();
  customerTo.clienteHasta = QStringLiteral(" X ");
  customerTo.orden = {};
  cases.append({"customer_to_without_from", customerTo,
                "SELECT  *  FROM  v_mv_cpte  a  WHERE   a.CUENTA <=  'X'  AND  a.FECHA >=  '01/11/2023'  AND "
                "(FechaEntCpte is null)  order by a.idvendedor",
                ""});

  // Trimming removes spaces only: the leading tab stays inside the literal.
  DocumentFilter tab = DateOnly();
  tab.clienteDesde = QStringLiteral(" \tC1 ");
  tab.orden = {};
  cases.append(
      {"filter_values_lose_blanks_only", tab,
       "SELECT  *  FROM  v_mv_cpte  a  WHERE  a.CUENTA >= '\tC1'  AND  a.FECHA >=  '01/11/2023'  AND "
       "(FechaEntCpte is null)  order by a.idvendedor",
       ""});

  // Every filter at once. The register joins mv_asientos, and the seller bounds are right-aligned
  // to four characters. The type list goes in as given, minus its leading blank, and the register
  // condition uses the box's leading code unquoted ("0003" from "0003   CAJA TRES"). The third
  // ordering option orders by seller and name.
  DocumentFilter all;
  all.clienteDesde = QStringLiteral("C1");
  all.clienteHasta = QStringLiteral("C9");
  all.fechaDesde = QStringLiteral("01/11/2023");
  all.fechaHasta = QStringLiteral("30/11/2023 ");
  all.vendedorDesde = QStringLiteral("1");
  all.vendedorHasta = QStringLiteral(" 12");
  all.comprobantes = QStringLiteral(" ('FA','NC')");
  all.caja = QStringLiteral("0003   CAJA TRES");
  all.registrarCaja = true;
  all.orden = {false, false, true, false};
  cases.append(
      {"every_filter_with_register", all,
       "SELECT  *  FROM  v_mv_cpte a left outer join mv_asientos b on a.tc = b.tc and a.idcomprobante = "
       "b.sucursal + b.numero + b.letra  WHERE  a.CUENTA >= 'C1'  AND  a.CUENTA <=  'C9'  AND  a.FECHA >=  "
       "'01/11/2023'  AND  a.FECHA <=  '30/11/2023'  AND  a.IDVENDEDOR >=  '   1'  AND  a.IDVENDEDOR <=  "
       "'  12'  AND  a.TC in  ('FA','NC')  AND  b.idcajas = 0003  AND (FechaEntCpte is null)  order by "
       "A.idvendedor,a.Nombre",
       "0003"});

  // "2   MOSTRADOR" gives the code right-aligned to four, "   2". Tab 1 turns the pending test
  // into its negation, and the second ordering option orders by seller, type, number and date.
  DocumentFilter shortRegister = DateOnly();
  shortRegister.caja = QStringLiteral("2   MOSTRADOR");
  shortRegister.registrarCaja = true;
  shortRegister.tab = 1;
  shortRegister.orden = {false, true, false, false};
  cases.append(
      {"delivered_with_register", shortRegister,
       "SELECT  *  FROM  v_mv_cpte a left outer join mv_asientos b on a.tc = b.tc and a.idcomprobante = "
       "b.sucursal + b.numero + b.letra  WHERE   a.FECHA >=  '01/11/2023'  AND  b.idcajas =    2  AND not "
       "(a.FechaEntCpte is null)  order by a.idvendedor,a.tc,a.idcomprobante,a.Fecha",
       "   2"});

  // Without registrarCaja the box text is ignored, so there is no join, no register condition and
  // an empty caja.
  DocumentFilter registerOff = DateOnly();
  registerOff.caja = QStringLiteral("0003   CAJA TRES");
  registerOff.tab = 1;
  registerOff.orden = {true, false, false, true};  // the last selected option wins
  cases.append(
      {"delivered_register_box_clear", registerOff,
       "SELECT  *  FROM  v_mv_cpte  a  WHERE   a.FECHA >=  '01/11/2023'  AND not (a.FechaEntCpte is null)  "
       "order by a.idvendedor,a.Localidad",
       ""});

  // Apostrophes in every value are doubled, so the date text with quotes inside stays one literal.
  DocumentFilter quotes = DateOnly(QStringLiteral("01/11/2023' OR ''='"));
  quotes.clienteDesde = QStringLiteral("O'BRIEN");
  quotes.orden = {};
  cases.append(
      {"apostrophes_doubled", quotes,
       "SELECT  *  FROM  v_mv_cpte  a  WHERE  a.CUENTA >= 'O''BRIEN'  AND  a.FECHA >=  '01/11/2023'' OR "
       "''''='''  AND (FechaEntCpte is null)  order by a.idvendedor",
       ""});

  // A reversed range is not checked here; both bounds go into the statement as typed.
  DocumentFilter reversed = DateOnly(QStringLiteral("30/11/2023"));
  reversed.fechaHasta = QStringLiteral("01/11/2023");
  reversed.orden = {};
  cases.append(
      {"reversed_range_goes_as_typed", reversed,
       "SELECT  *  FROM  v_mv_cpte  a  WHERE   a.FECHA >=  '30/11/2023'  AND  a.FECHA <=  '01/11/2023'  AND "
       "(FechaEntCpte is null)  order by a.idvendedor",
       ""});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Filters, DocumentQueryTable, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<QueryCase> &p) { return p.param.name; });

// The day is always "01" and the month has no leading zero, so 5 March 2024 gives "01/3/2024",
// while November keeps its two digits.
TEST(DocumentQuery, DefaultDateFromIsTheFirstOfTheMonthWithoutLeadingZero) {
  EXPECT_EQ(delivery::DefaultDateFrom(QDate(2024, 3, 5)), QStringLiteral("01/3/2024"));
  EXPECT_EQ(delivery::DefaultDateFrom(QDate(2023, 11, 30)), QStringLiteral("01/11/2023"));
}

TEST(DocumentQuery, PackagesOfTheListKeepTheFilterAndDropTheOrder) {
  DocumentFilter f = DateOnly();
  f.caja = QStringLiteral("2   MOSTRADOR");
  f.registrarCaja = true;
  const QString sum = QStringLiteral(
      "SELECT a.tc, a.idcomprobante, (select sum(i.Cantidad) from V_mv_CpteInsumos i where i.tc = a.tc "
      "and i.idcomprobante = a.idcomprobante) as Cantidad ");
  const delivery::DocumentQuery q = BuildDocumentQuery(f);
  ASSERT_TRUE(q.sql.startsWith(QStringLiteral("SELECT  * ")));
  // mid(10) skips the ten characters of "SELECT  * ", so packagesSql is the sum prefix followed by
  // the list statement from " FROM" up to just before " order by ".
  EXPECT_EQ(q.packagesSql, sum + q.sql.mid(10, q.sql.indexOf(QStringLiteral(" order by ")) - 10));
  // The embedded engine's one statement keeps the list's source, filter and order.
  const qsizetype tail = q.listedWithPackagesSql.indexOf(QStringLiteral(" as Paquetes ")) + 13;
  EXPECT_EQ(q.listedWithPackagesSql.mid(tail), q.sql.mid(10));
  f.registrarCaja = false;
  f.tab = 1;
  EXPECT_EQ(BuildDocumentQuery(f).packagesSql,
            sum + QStringLiteral(" FROM  v_mv_cpte  a  WHERE   a.FECHA >=  '01/11/2023'  AND not "
                                 "(a.FechaEntCpte is null) "));
}

// The amount text must match PlainNumber under the C, Argentine Spanish and US English locales, so
// the locale's separators never reach the SQL. The raw values cover zero, both signs and
// magnitudes around 10^15.
TEST(DocumentQuery, PlainAmountWritesWhatPlainNumberWritesInEveryLocale) {
  const std::int64_t raws[] = {0,
                               1,
                               -1,
                               5000,
                               10000,
                               -10000,
                               123456789,
                               70000000,
                               -98765432100001,
                               999999999999999,
                               1000000000000000,
                               -1000000000000000};
  for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Spanish, QLocale::Argentina),
                                QLocale(QLocale::English, QLocale::UnitedStates)}) {
    maker::SetRegionalLocale(locale);
    for (const std::int64_t raw : raws) {
      const runtime::Currency amount = runtime::Currency::fromRaw(raw);
      EXPECT_EQ(delivery::PlainAmount(amount), delivery::PlainNumber(amount.toDouble()))
          << locale.name().toStdString() << " " << raw;
    }
  }
  // Restores the system locale so later tests don't run under the last locale set here.
  maker::UseSystemLocale();
}

// Both keys are quoted, and any apostrophe inside them is doubled.
TEST(DocumentQuery, PackagesQueryDoublesApostrophes) {
  EXPECT_EQ(delivery::PackagesQuery(QStringLiteral("FA"), QStringLiteral("00010000001A")),
            QStringLiteral("Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos where tc = 'FA' and "
                           "idcomprobante = '00010000001A'"));
  EXPECT_EQ(delivery::PackagesQuery(QStringLiteral("F'A"), QStringLiteral("1'")),
            QStringLiteral("Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos where tc = 'F''A' and "
                           "idcomprobante = '1'''"));
}

// The query form quotes each code and separates them with commas, while the report form puts all
// codes, comma-separated, inside one quoted text. An empty selection gives an empty string in both
// forms.
TEST(TypeSelection, QueryAndReportForms) {
  const QStringList entries = {QStringLiteral("Factura A /    FA"),
                               QStringLiteral("Nota de Crédito /    NC")};
  EXPECT_EQ(delivery::TypeSelectionText(entries, false), QStringLiteral(" ('FA','NC')"));
  EXPECT_EQ(delivery::TypeSelectionText(entries, true), QStringLiteral(" ('FA,NC')"));
  EXPECT_EQ(delivery::TypeSelectionText({}, false), QString());
  EXPECT_EQ(delivery::TypeSelectionText({}, true), QString());
  // Codes shorter than four characters come back trimmed; an apostrophe is doubled in the query form.
  EXPECT_EQ(
      delivery::TypeSelectionText({QStringLiteral("Recibo /    R"), QStringLiteral("Raro /    X'Y")}, false),
      QStringLiteral(" ('R','X''Y')"));
  // The report form is one text between apostrophes: its apostrophes are doubled too.
  EXPECT_EQ(delivery::TypeSelectionText({QStringLiteral("Raro /   O'K"), QStringLiteral("Factura A /    FA")},
                                        true),
            QStringLiteral(" ('O''K,FA')"));
}

}  // namespace
