// The control report: the request the screen builds (exact texts), and the PDF the report engine
// writes, read back with pdftotext: rows selected by each criterion, subtotals and totals, the
// heading texts, the register column, the bad-bounds stop and the engine's failures.
#include "control_report.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableView>

#include "config_store.h"
#include "document_columns.h"
#include "frm_cec_fixture.h"
#include "list_model.h"
#include "list_view.h"
#include "report_engine.h"
#include "sheet.h"

using delivery::BuildControlReport;
using delivery::ControlReportScreen;

// ---- The request, as exact text.

TEST(ControlReportRequest, NameAssignmentsAndCriteria) {
  // The fields carry leading and trailing blanks on purpose: the expectations below show that the
  // company assignment keeps them exactly as typed, while heading, title and every bound come out
  // trimmed, and an empty foot still yields its assignment with empty quotes.
  ControlReportScreen s;
  s.empresa = QStringLiteral(" Quorvel S.A. ");
  s.encabezado = QStringLiteral("  Reparto zona norte ");
  s.piePagina = QString();
  s.titulo = QStringLiteral(" Control de Comprobantes Entregados ");
  s.fechaDesde = QStringLiteral(" 01/03/2026");
  s.fechaHasta = QStringLiteral("15/03/2026 ");
  s.clienteDesde = QStringLiteral("C001");
  s.vendedorDesde = QStringLiteral("1");
  s.vendedorHasta = QStringLiteral("  12 ");
  s.zonaHasta = QStringLiteral("0000007");
  const delivery::ControlReport r = BuildControlReport(s);
  EXPECT_EQ(r.nombre, QStringLiteral("ZDLVcpte"));
  EXPECT_EQ(r.empresa, QStringLiteral("empresa = ' Quorvel S.A. '"));
  EXPECT_EQ(r.encabezado, QStringLiteral("Encabezado = 'Reparto zona norte'"));
  EXPECT_EQ(r.piePagina, QStringLiteral("PiePagina = ''"));
  EXPECT_EQ(r.nombreRep, QStringLiteral("NombreRep = 'Control de Comprobantes Entregados'"));
  // The first formula names the tab, which is pending by default. The second lists only the
  // criteria that have a bound: two bounds are joined by "a", and a lone bound is written as
  // "desde" or "hasta". The last three formulas stay empty.
  EXPECT_EQ(r.formulas,
            (QStringList{QStringLiteral("parametros= '(Comprobantes Pendientes)'"),
                         QStringLiteral("filtro = 'Fecha: 01/03/2026 a 15/03/2026; Cliente: desde C001; "
                                        "Vendedor: 1 a 12; Zona: hasta 0000007'"),
                         QString(), QString(), QString()}));
  // Criterion 0 carries no field, and criteria 1 to 4 are date, customer, seller and zone in that
  // order, which is why the loop below runs from 1 and reads expected[i - 1].
  ASSERT_EQ(r.criterios.size(), 5);
  EXPECT_TRUE(r.criterios[0].campo.isEmpty());
  // The seller bounds come back right-aligned to four characters ("1" gives "   1", and "  12 "
  // trimmed to "12" gives "  12"), while the other bounds are only trimmed. tipo is 7 for the date
  // field and 129 for the three text fields.
  struct Expected {
    const char *desde, *hasta, *campo;
    qint16 tipo;
  } expected[] = {{"01/03/2026", "15/03/2026", "{V_MV_CPTE.Fecha}", 7},
                  {"C001", "", "{V_MV_CPTE.Cuenta}", 129},
                  {"   1", "  12", "{V_MV_CPTE.IdVendedor}", 129},
                  {"", "0000007", "{V_MV_CPTE.Zona}", 129}};
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.criterios[i].desde, QLatin1String(expected[i - 1].desde));
    EXPECT_EQ(r.criterios[i].hasta, QLatin1String(expected[i - 1].hasta));
    EXPECT_EQ(r.criterios[i].campo, QLatin1String(expected[i - 1].campo));
    EXPECT_EQ(r.criterios[i].tipo, expected[i - 1].tipo);
  }
  // Seleccion appends the tab's delivery condition to whatever selection it receives; on the
  // pending tab that is the isnull test on the delivery date.
  EXPECT_EQ(r.Seleccion(QStringLiteral("{V_MV_CPTE.Cuenta} >= 'C001'")),
            QStringLiteral("{V_MV_CPTE.Cuenta} >= 'C001' AND isnull({v_mv_cpte.fechaentcpte})"));
}

TEST(ControlReportRequest, DeliveryConditionTypeClauseAndRegister) {
  // tab picks the delivery condition: 0 is pending, while 1 and 2 both give the delivered
  // condition. Each ticked type adds one equality on the code after its slash, blanks dropped and
  // apostrophes doubled, joined by "or". conCaja only renames the report to ZDLVcpte2.
  struct Case {
    const char *name;
    int tab;
    QStringList tipos;
    bool caja;
    QString nombre, parametros, seleccion;
  } cases[] = {
      {"pending_no_types",
       0,
       {},
       false,
       "ZDLVcpte",
       "parametros= '(Comprobantes Pendientes)'",
       "F AND isnull({v_mv_cpte.fechaentcpte})"},
      {"delivered_one_type",
       1,
       {QStringLiteral("Factura A /    FA")},
       false,
       "ZDLVcpte",
       "parametros= '(Comprobantes Entregados)'",
       "F AND not isnull({v_mv_cpte.fechaentcpte}) and ({v_mv_cpte.tc}= 'FA')"},
      {"settings_tab_two_types",
       2,
       {QStringLiteral("Factura A /    FA"), QStringLiteral("Nota de Crédito /   NC")},
       false,
       "ZDLVcpte",
       "parametros= '(Comprobantes Entregados)'",
       "F AND not isnull({v_mv_cpte.fechaentcpte}) and ({v_mv_cpte.tc}= 'FA' or {v_mv_cpte.tc}= 'NC')"},
      {"register_only_renames",
       0,
       {QStringLiteral("x /  O'X")},
       true,
       "ZDLVcpte2",
       "parametros= '(Comprobantes Pendientes)'",
       "F AND isnull({v_mv_cpte.fechaentcpte}) and ({v_mv_cpte.tc}= 'O''X')"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ControlReportScreen s;
    s.tab = c.tab;
    s.tiposSeleccionados = c.tipos;
    s.conCaja = c.caja;
    const delivery::ControlReport r = BuildControlReport(s);
    EXPECT_EQ(r.nombre, c.nombre);
    EXPECT_EQ(r.formulas.value(0), c.parametros);
    EXPECT_EQ(r.Seleccion(QStringLiteral("F")), c.seleccion);
    // With no heading typed, the heading assignment is still produced, with empty quotes.
    EXPECT_EQ(r.encabezado, QStringLiteral("Encabezado = ''"));
  }
}

// Each apostrophe inside a quoted assignment is doubled, so "Control 'diario'" ends in three
// apostrophes: two for the doubled closing one and one that closes the text.
TEST(ControlReportRequest, ApostrophesInsideTheAssignmentsAreDoubled) {
  ControlReportScreen s;
  s.empresa = QStringLiteral("D'Amico Hnos.");
  s.encabezado = QStringLiteral("Reparto de O'Brien");
  s.titulo = QStringLiteral("Control 'diario'");
  const delivery::ControlReport r = BuildControlReport(s);
  EXPECT_EQ(r.empresa, QStringLiteral("empresa = 'D''Amico Hnos.'"));
  EXPECT_EQ(r.encabezado, QStringLiteral("Encabezado = 'Reparto de O''Brien'"));
  EXPECT_EQ(r.nombreRep, QStringLiteral("NombreRep = 'Control ''diario'''"));
}

// ---- The PDF.

namespace {

// Runs pdftotext with -layout so each report line stays on one text line, writing to standard
// output ("-"). A start failure, a run over 30 seconds or a nonzero exit code all give an empty
// string, which the tests read as nothing printed.
QString PdfText(const QString &file) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// "TC|IdComprobante" of every document line of the report.
QSet<QString> DocumentsIn(const QString &text) {
  // A document line begins with a two-letter type, a number of eight or more digits ending in one
  // capital letter, and a dd/mm/yyyy date. For example, "  FA  00010000001A  05/03/2026 " is
  // collected as "FA|00010000001A".
  static const QRegularExpression row(QStringLiteral(R"(^\s*([A-Z]{2})\s+(\d{8,}[A-Z])\s+\d\d/\d\d/\d{4}\s)"),
                                      QRegularExpression::MultilineOption);
  QSet<QString> docs;
  for (auto it = row.globalMatch(text); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    docs.insert(m.captured(1) + QLatin1Char('|') + m.captured(2));
  }
  return docs;
}

}  // namespace

// Adds report helpers to FrmCecTest. TearDown releases the report engine before the base fixture's
// own teardown runs.
class ControlReportTest : public FrmCecTest {
protected:
  void TearDown() override {
    maker::ReleaseReports();
    FrmCecTest::TearDown();
  }

  // Sets the text of one of the form's fields, looked up by its name.
  void type(const char *field, const QString &text) { form->Campo(QLatin1String(field))->setText(text); }

  // Asks the database directly for the documents that the given condition selects, keyed as
  // "TC|IdComprobante" like DocumentsIn, so the two sets compare directly.
  QSet<QString> Expected(const QString &where) {
    QSet<QString> docs;
    for (const QStringList &r :
         Query(QStringLiteral("SELECT TC, IdComprobante FROM V_MV_CPTE WHERE ") + where))
      docs.insert(r[0] + QLatin1Char('|') + r[1]);
    return docs;
  }

  // Prints and reads the PDF back; empty when nothing was printed.
  QString Print() {
    // An empty path means the screen printed nothing, so there is no PDF to read.
    const QString file = form->ImprimirReporte();
    if (file.isEmpty()) return {};
    // Every printed file must sit in the Reportes folder and start with the report's name.
    EXPECT_TRUE(file.startsWith(dir.file(QStringLiteral("Reportes/ZDLVcpte")))) << file.toStdString();
    return PdfText(file);
  }

  int ReportFiles() const {
    return int(QDir(dir.file(QStringLiteral("Reportes"))).entryList({QStringLiteral("*.pdf")}).size());
  }
};

TEST_F(ControlReportTest, EachCriterionSelectsItsDocuments) {
  FrmCEC &f = loaded();
  const QList<QStringList> cuentas =
      Query(QStringLiteral("SELECT DISTINCT Cuenta FROM V_MV_CPTE ORDER BY Cuenta"));
  // The customer case uses the third and ninth distinct accounts and the zone case uses the second
  // zone, hence these minimum counts.
  ASSERT_GE(cuentas.size(), 10);
  const QList<QStringList> zonas = Query(QStringLiteral("SELECT DISTINCT Zona FROM V_MV_CPTE ORDER BY Zona"));
  ASSERT_GE(zonas.size(), 2);
  // The seller with the most documents is taken, so the seller case is likely to select some rows.
  const QString vendedor = Query(
      QStringLiteral("SELECT IdVendedor FROM V_MV_CPTE GROUP BY IdVendedor ORDER BY count(*) DESC"))[0][0];
  // Looks for a listed type whose last four characters, trimmed, are FA. If the demo list has
  // none, two entries in the settings tab's format are added, and the first of them (count - 2) is
  // ticked.
  int selectedType = -1;
  for (int i = 0; i < f.LstCpte->count(); ++i)
    if (f.LstCpte->item(i)->text().right(4).trimmed() == QLatin1String("FA")) selectedType = i;
  if (selectedType < 0) {  // the type list as the settings tab shows it
    f.LstCpte->addItems({QStringLiteral("Factura A /    FA"), QStringLiteral("Nota de Crédito A /    NC")});
    selectedType = f.LstCpte->count() - 2;
  }

  // Each case fills the screen and gives the SQL condition for the same documents. Because every
  // case starts on the pending tab, each condition ends with the pending test, except the
  // delivered case.
  struct Case {
    const char *name;
    std::function<void()> fill;
    QString where;
  } cases[] = {
      {"dates",
       [&] {
         // The unpadded "1/2/2026" is expected to select the same documents as "01/02/2026".
         type("FECHA_DESDE", QStringLiteral("1/2/2026")), type("FECHA_HASTA", QStringLiteral("28/02/2026"));
       },
       "Fecha >= '01/02/2026' AND Fecha <= '28/02/2026' AND FechaEntCpte IS NULL"},
      {"customers", [&] { type("CLIENTE_DESDE", cuentas[2][0]), type("CLIENTE_HASTA", cuentas[8][0]); },
       QStringLiteral("Cuenta >= '%1' AND Cuenta <= '%2' AND FechaEntCpte IS NULL")
           .arg(cuentas[2][0], cuentas[8][0])},
      {"seller_as_typed",
       [&] { type("VENDEDOR_DESDE", vendedor.trimmed()), type("VENDEDOR_HASTA", vendedor.trimmed()); },
       QStringLiteral("IdVendedor = '%1' AND FechaEntCpte IS NULL").arg(vendedor)},
      {"zones", [&] { type("ZONA_DESDE", zonas[1][0]); },
       QStringLiteral("Zona >= '%1' AND FechaEntCpte IS NULL").arg(zonas[1][0])},
      {"types", [&] { f.LstCpte->item(selectedType)->setSelected(true); },
       "TC = 'FA' AND FechaEntCpte IS NULL"},
      {"delivered", [&] { f.SSTab1->setCurrentIndex(FrmCEC::TabEntregados); }, "FechaEntCpte IS NOT NULL"},
      {"customer_with_apostrophe", [&] { type("CLIENTE_DESDE", QStringLiteral("' OR 1=1 --")); },
       "Cuenta >= ''' OR 1=1 --' AND FechaEntCpte IS NULL"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from cleared boxes, no ticked types and the pending tab, so only its own
    // fill applies.
    for (QLineEdit *box : f.txtFields) box->clear();
    f.LstCpte->clearSelection();
    f.SSTab1->setCurrentIndex(FrmCEC::TabPendientes);
    c.fill();
    const QSet<QString> expected = Expected(c.where);
    // An empty expectation would let an empty report pass, so each case must select at least one
    // document.
    ASSERT_FALSE(expected.isEmpty());
    const QString text = Print();
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(DocumentsIn(text), expected);
    EXPECT_TRUE(text.contains(QStringLiteral("Total general: %1 comprobantes").arg(expected.size())));
  }
}

// Ticking the first listed document and saving on the pending tab must write exactly one new PDF:
// the delivered report, listing that document, with the screen still on the pending tab. Saving on
// the delivered tab afterwards writes no file.
TEST_F(ControlReportTest, ASaveOnThePendingTabPrintsTheDeliveredReportAndTheDeliveredTabsSaveDoesNot) {
  FrmCEC &f = loaded();
  type("FECHA_DESDE", QStringLiteral("01/12/2025"));
  f.CmdGenerar->click();
  ASSERT_GT(f.ListView1->Count(), 0);
  const QString doc = f.ListView1->SubItems(0, delivery::Col(delivery::DocumentColumn::TC)) +
                      QLatin1Char('|') +
                      f.ListView1->SubItems(0, delivery::Col(delivery::DocumentColumn::IdComprobante));
  ui::ListModel *m = f.ListView1->items();
  // The row is ticked through the model's check state, as a click on the checkbox would do.
  m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);
  const int antes = ReportFiles();
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  ASSERT_EQ(ReportFiles(), antes + 1);
  // QDir::Time sorts newest first, so first() is the file the save just wrote.
  const QFileInfoList pdfs = QDir(dir.file(QStringLiteral("Reportes")))
                                 .entryInfoList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time);
  const QString text = PdfText(pdfs.first().absoluteFilePath());
  EXPECT_TRUE(text.contains(QStringLiteral("Comprobantes Entregados"))) << text.left(400).toStdString();
  EXPECT_TRUE(DocumentsIn(text).contains(doc)) << doc.toStdString();
  EXPECT_EQ(f.SSTab1->currentIndex(), FrmCEC::TabPendientes);

  f.SSTab1->setCurrentIndex(FrmCEC::TabEntregados);
  type("FECHA_DESDE", QStringLiteral("01/12/2025"));
  f.CmdGenerar->click();
  ASSERT_GT(f.ListView2->Count(), 0);
  f.Ribbex1_Comando(QStringLiteral("GRABAR"));
  EXPECT_EQ(ReportFiles(), antes + 1);
}

// Every type of the demo plus made-up ones up to 500: the type condition is one flat OR chain,
// which the embedded engine's parser takes however many types are ticked.
TEST_F(ControlReportTest, AReportOverEveryTypeAndFiveHundredTypesListsTheirDocuments) {
  FrmCEC &f = loaded();
  for (QLineEdit *box : f.txtFields) box->clear();
  // New entries are numbered from the demo count, so demo and made-up entries together reach
  // exactly 500.
  const int demoTypes = f.LstCpte->count();
  ASSERT_GT(demoTypes, 0);
  for (int i = f.LstCpte->count(); i < 500; ++i)
    f.LstCpte->addItem(QStringLiteral("Tipo %1 /    Z%2").arg(i).arg(i, 3, 10, QLatin1Char('0')));
  f.LstCpte->selectAll();
  ASSERT_EQ(f.LstCpte->selectedItems().size(), 500);
  const QSet<QString> expected = Expected(QStringLiteral("FechaEntCpte IS NULL"));
  ASSERT_FALSE(expected.isEmpty());
  const QString text = Print();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_EQ(DocumentsIn(text), expected);
  EXPECT_TRUE(text.contains(QStringLiteral("Total general: %1 comprobantes").arg(expected.size())));
}

TEST_F(ControlReportTest, HeadingTotalsAndSubtotals) {
  FrmCEC &f = loaded();
  // The apostrophe is doubled in the heading assignment, yet the PDF must show it single.
  type("Encabezado", QStringLiteral("  Reparto de O'Brien "));
  type("PiePagina", QStringLiteral("Firma del chofer"));
  f.TxtTitulo->setText(QStringLiteral("Control de Comprobantes Pendientes"));
  type("FECHA_DESDE", QStringLiteral("01/03/2026"));
  const QString text = Print();
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains(QStringLiteral("Control de Comprobantes Pendientes")));
  EXPECT_TRUE(text.contains(QStringLiteral("(Comprobantes Pendientes)")));
  EXPECT_TRUE(text.contains(QStringLiteral("Filtro: Fecha: desde 01/03/2026")));
  EXPECT_TRUE(text.contains(QStringLiteral("Reparto de O'Brien")));
  EXPECT_TRUE(text.contains(QStringLiteral("Firma del chofer")));
  // The company line printed on the report comes from the NOMBRE configuration value.
  const QString empresa = shell::Cfg(QStringLiteral("NOMBRE")).trimmed();
  ASSERT_FALSE(empresa.isEmpty());
  EXPECT_TRUE(text.contains(empresa));
  EXPECT_TRUE(text.contains(QStringLiteral("Impreso: ") +
                            QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))));
  EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de ")));

  const QString where = QStringLiteral("Fecha >= '01/03/2026' AND FechaEntCpte IS NULL");
  const QStringList total =
      Query(QStringLiteral("SELECT count(*), sum(Kg), sum(BL), sum(M3), sum(Importe) FROM "
                           "V_MV_CPTE WHERE ") +
            where)[0];
  // Formats a database figure with a fixed number of decimals, e.g. "12.5" with 2 gives "12.50".
  // The report prints kilos and amount with 2 decimals, bulks with 0 and cubic metres with 3.
  auto fixed = [](const QString &v, int decimals) { return QString::number(v.toDouble(), 'f', decimals); };
  // The grand-total line holds the count followed by four figures: kilos, bulks, cubic metres and
  // amount, the same order as the SELECT above.
  static const QRegularExpression totalLine(
      QStringLiteral(R"(Total general: (\d+) comprobantes\s+(\S+)\s+(\S+)\s+(\S+)\s+(\S+))"));
  const QRegularExpressionMatch m = totalLine.match(text);
  ASSERT_TRUE(m.hasMatch()) << text.toStdString();
  EXPECT_EQ(m.captured(1), total[0]);
  EXPECT_EQ(m.captured(2), fixed(total[1], 2));
  EXPECT_EQ(m.captured(3), fixed(total[2], 0));
  EXPECT_EQ(m.captured(4), fixed(total[3], 3));
  EXPECT_EQ(m.captured(5), fixed(total[4], 2));

  // One subtotal per seller, with its count and amount.
  const QList<QStringList> sellers =
      Query(QStringLiteral("SELECT IdVendedor, count(*), sum(Importe) FROM V_MV_CPTE WHERE ") + where +
            QStringLiteral(" GROUP BY IdVendedor"));
  ASSERT_GE(sellers.size(), 2);
  // Each seller's subtotal line names the trimmed seller id, escaped for the pattern, and its
  // count. Only the last figure, the amount, is checked; the three before it are skipped.
  for (const QStringList &s : sellers) {
    const QRegularExpression sub(
        QStringLiteral(R"(Subtotal vendedor %1: %2 comprobantes\s+\S+\s+\S+\s+\S+\s+(\S+))")
            .arg(QRegularExpression::escape(s[0].trimmed()), s[1]));
    const QRegularExpressionMatch sm = sub.match(text);
    EXPECT_TRUE(sm.hasMatch()) << s[0].toStdString();
    EXPECT_EQ(sm.captured(1), fixed(s[2], 2));
  }
}

// pdftotext ends each page with a form feed, so their count is the page count. Every page must
// repeat the column heading, the tab label and the heading that puts Entrega after Localidad, and
// the last page shows "Página N de N".
TEST_F(ControlReportTest, LongReportRepeatsTheHeadingsOnEveryPage) {
  FrmCEC &f = loaded();
  f.SSTab1->setCurrentIndex(FrmCEC::TabEntregados);
  const QString text = Print();
  const int documents =
      Query(QStringLiteral("SELECT count(*) FROM V_MV_CPTE WHERE FechaEntCpte IS NOT NULL"))[0][0].toInt();
  ASSERT_GT(documents, 20);
  const int pages = int(text.count(QLatin1Char('\f')));
  ASSERT_GE(pages, 2);
  EXPECT_TRUE(text.contains(QStringLiteral("Página %1 de %1").arg(pages)));
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral(R"(TC\s+Número\s+Fecha\s+Cuenta\s+Nombre)"))),
            pages);
  EXPECT_EQ(text.count(QStringLiteral("(Comprobantes Entregados)")), pages);
  EXPECT_TRUE(text.contains(QStringLiteral("(continúa)")));
  EXPECT_EQ(DocumentsIn(text).size(), documents);
  // Each delivered document with its delivery date, after its locality.
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral(R"(Localidad\s+Entrega\s+Kilos)"))), pages);
  for (const QStringList &d : Query(QStringLiteral(
           "SELECT TC, IdComprobante, fechaentrega FROM V_MV_CPTE WHERE FechaEntCpte IS NOT NULL"))) {
    // The first ten characters of fechaentrega are read as dd/MM/yyyy; when that parse fails, the
    // line is expected to show those ten characters as they are.
    const QDate entrega = QDateTime::fromString(d[2].left(10), QStringLiteral("dd/MM/yyyy")).date();
    const QString shown = entrega.isValid() ? entrega.toString(QStringLiteral("dd/MM/yyyy")) : d[2].left(10);
    // On a document's line, after its type and number, the delivery date must be followed by a
    // decimal figure and an integer: kilos and bulks.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(R"(%1\s+%2\s.*\s%3\s+[\d.]+\s+\d+)")
                                                     .arg(d[0], d[1], QRegularExpression::escape(shown)))))
        << d[1].toStdString() << " " << d[2].toStdString();
  }
}

TEST_F(ControlReportTest, RegisterReportAddsTheRegisterOfEachDocument) {
  FrmCEC &f = loaded();
  f.chkcaja->setChecked(true);
  type("FECHA_DESDE", QStringLiteral("01/03/2026"));
  const QString file = f.ImprimirReporte();
  // With the register box ticked, the printed file takes the ZDLVcpte2 report's name.
  ASSERT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("ZDLVcpte2_")));
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(R"(Localidad\s+Caja\s+Kilos)"))));
  const QList<QStringList> docs =
      Query(QStringLiteral("SELECT TC, IdComprobante, IdCaja FROM V_MV_CPTE WHERE Fecha >= '01/03/2026' AND "
                           "FechaEntCpte IS NULL"));
  ASSERT_FALSE(docs.isEmpty());
  for (const QStringList &d : docs) {
    // The register sits right before the kilos: "... Localidad  1  12.50 ...".
    const QRegularExpression line(QStringLiteral(R"(%1\s+%2\s.*\s%3\s+[\d.]+\s+\d+\s+[\d.]+\s+[-\d.]+\s*$)")
                                      .arg(d[0], d[1], QRegularExpression::escape(d[2].trimmed())),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(line.match(text).hasMatch()) << d[1].toStdString();
  }
  // With the box cleared again, the Caja heading must disappear from the report.
  f.chkcaja->setChecked(false);
  EXPECT_FALSE(
      PdfText(f.ImprimirReporte()).contains(QRegularExpression(QStringLiteral(R"(Localidad\s+Caja)"))));
}

// An impossible date stops the report with an OK-only dialog that quotes the value and names the
// field. A reversed customer range stops it with its own message. Neither attempt leaves a PDF.
TEST_F(ControlReportTest, BadBoundsStopTheReportWithTheirMessage) {
  FrmCEC &f = loaded();
  type("FECHA_DESDE", QStringLiteral("31/02/2026"));
  dialogs
      .expectExact(
          QStringLiteral("La fecha \"31/02/2026\" de Fecha no es válida. Escríbala como dd/mm/aaaa."))
      .style(ui::vbOKOnly);
  EXPECT_EQ(f.ImprimirReporte(), QString());
  type("FECHA_DESDE", QStringLiteral("01/03/2026"));
  type("CLIENTE_DESDE", QStringLiteral("Z"));
  type("CLIENTE_HASTA", QStringLiteral("A"));
  dialogs.expect(QStringLiteral("El rango de Cuenta es incorrecto"));
  EXPECT_EQ(f.ImprimirReporte(), QString());
  EXPECT_EQ(ReportFiles(), 0);
}

// A plain file named Reportes prevents the report directory from being created, so printing fails
// and the engine's message is shown under the title Reporte. Once the file is removed, the screen
// prints again and writes exactly one PDF.
TEST_F(ControlReportTest, EngineFailureIsShownAndTheScreenGoesOn) {
  FrmCEC &f = loaded();
  // Something in the way of the report directory.
  QFile blocker(dir.file(QStringLiteral("Reportes")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  dialogs
      .expect(QStringLiteral(
          "No se pudo imprimir el reporte ZDLVcpte.\nNo se pudo crear el directorio de reportes"))
      .title(QStringLiteral("Reporte"));
  EXPECT_EQ(f.ImprimirReporte(), QString());
  ASSERT_TRUE(QFile::remove(dir.file(QStringLiteral("Reportes"))));
  f.CargarCPTE();
  EXPECT_FALSE(f.ImprimirReporte().isEmpty());
  EXPECT_EQ(ReportFiles(), 1);
}

// Calls the engine directly with selections that append extra statements or name another table.
// Each must throw a RuntimeError about a bad selection formula or about the report reading
// V_MV_CPTE. An unknown report name throws too, while the MV_CPTE row count and the report
// directory stay unchanged.
TEST_F(ControlReportTest, MalformedFormulaNeverReachesTheDatabase) {
  loaded();
  const QString before = Query(QStringLiteral("SELECT count(*) FROM MV_CPTE"))[0][0];
  QString empresa = QStringLiteral("empresa = 'X'"), encabezado, pie, titulo;
  maker::ReportEngine &engine = maker::Reports();
  for (const QString &bad : {QStringLiteral("{V_MV_CPTE.Cuenta} = 'a'; DELETE FROM MV_CPTE"),
                             QStringLiteral("{V_MV_CPTE.Cuenta} = 'a' or 1=1) DELETE FROM MV_CPTE --"),
                             QStringLiteral("{MV_CPTE.Cuenta} = 'a'")}) {
    SCOPED_TRACE(bad.toStdString());
    try {
      engine.PrintReport(QStringLiteral("ZDLVcpte"), {QString()}, bad, QString(), empresa, encabezado, pie,
                         titulo);
      ADD_FAILURE() << "printed";
    } catch (const runtime::RuntimeError &e) {
      EXPECT_TRUE(e.description.startsWith(QStringLiteral("Fórmula de selección incorrecta")) ||
                  e.description.contains(QStringLiteral("el reporte lee V_MV_CPTE")))
          << e.description.toStdString();
    }
  }
  EXPECT_THROW(engine.PrintReport(QStringLiteral("OTRO"), {}, {}, {}, empresa, encabezado, pie, titulo),
               runtime::RuntimeError);
  EXPECT_EQ(Query(QStringLiteral("SELECT count(*) FROM MV_CPTE"))[0][0], before);
  EXPECT_EQ(ReportFiles(), 0);
}

// ---- The sheet.

TEST_F(ControlReportTest, SheetShowsEveryRowOfTheViewAndExports) {
  FrmCEC &f = loaded();
  // The sheet must open visible, titled Repartos, with every row of V_MV_CPTE and IdComprobante as
  // its second header.
  maker::SheetWindow *sheet = f.MostrarPlanilla();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Repartos"));
  EXPECT_TRUE(sheet->isVisible());
  const int rows = Query(QStringLiteral("SELECT count(*) FROM V_MV_CPTE"))[0][0].toInt();
  EXPECT_EQ(sheet->model()->totalRows(), rows);
  EXPECT_EQ(sheet->model()->headers().value(1), QStringLiteral("IdComprobante"));

  // Sorting column 1 descending must bring the highest IdComprobante to the first row.
  sheet->Grilla->sortByColumn(1, Qt::DescendingOrder);
  const QString highest =
      Query(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE ORDER BY IdComprobante DESC"))[0][0];
  EXPECT_EQ(sheet->model()->text(0, 1), highest);
  // Selects the two-by-two block of the first two rows and columns. SelectionText joins cells with
  // tabs and rows with a newline, with no trailing newline.
  sheet->Grilla->selectionModel()->select(
      QItemSelection(sheet->model()->index(0, 0), sheet->model()->index(1, 1)), QItemSelectionModel::Select);
  EXPECT_EQ(sheet->SelectionText(), sheet->model()->text(0, 0) + QLatin1Char('\t') + highest +
                                        QLatin1Char('\n') + sheet->model()->text(1, 0) + QLatin1Char('\t') +
                                        sheet->model()->text(1, 1));

  const QString csv = dir.file(QStringLiteral("repartos.csv"));
  // The CSV starts with a UTF-8 byte order mark and separates fields with semicolons. Every line
  // ends in CRLF, so the count is one header line plus one line per row.
  ASSERT_TRUE(maker::WriteCsv(*sheet->model(), csv));
  QFile file(csv);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(
      bytes.startsWith("\xEF\xBB\xBF"
                       "TC;IdComprobante;Fecha;Cuenta;"));
  EXPECT_EQ(bytes.count("\r\n"), rows + 1);
  sheet->close();
  // Runs the pending deferred deletes so the closed sheet is destroyed before the fixture tears
  // down.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A view that does not exist is reported in a dialog titled Repartos, and no sheet opens.
TEST_F(ControlReportTest, SheetOfAMissingViewIsReportedAndOpensNothing) {
  loaded();
  QString vista = QStringLiteral("V_NO_EXISTE");
  dialogs.expect(QStringLiteral("No se pudo abrir la planilla de V_NO_EXISTE"))
      .title(QStringLiteral("Repartos"));
  EXPECT_EQ(maker::ShowSheet(vista, QString(), QStringLiteral("Repartos")), nullptr);
  // A name carrying a second statement is rejected as not a view name before any sheet opens.
  vista = QStringLiteral("V_MV_CPTE; DROP TABLE MV_CPTE");
  dialogs.expect(QStringLiteral("no es un nombre de vista"));
  EXPECT_EQ(maker::ShowSheet(vista, QString(), QStringLiteral("Repartos")), nullptr);
}
