// The verbs without a window: ZDLVcpte run on a demo database in a fresh program directory, the
// database read straight through SQLite afterwards; listar compared with what the screen lists.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "../delivery/frm_cec_fixture.h"
#include "../demo/sqlite_probe.h"
#include "cli_args.h"
#include "cli_fixture.h"
#include "document_columns.h"
#include "list_view.h"
#include "query_documents.h"

namespace {

using namespace clitest;

// marcar must stamp the named pending documents and leave every other row, including delivered and
// ambiguous ones, unchanged.
TEST_F(CliTest, MarcarStampsAndDatesThePendingDocumentsNamedAndNothingElse) {
  const auto pending = Unique(false, 3);
  // Unique picks documents whose number no other row has, so the number alone names each of them.
  const auto delivered = Unique(true, 1);
  ASSERT_EQ(pending.size(), 3);
  ASSERT_EQ(delivered.size(), 1);
  // A second document with another one's number: the number alone no longer names one.
  const auto twin = Unique(false, 4).value(3);
  {
    // The twin's row is copied through a temp table, retyped ND and inserted again, so its number
    // now names two documents.
    SqliteProbe probe(database);
    probe.Exec(QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM MV_CPTE WHERE TC = '%1' AND "
                              "IdComprobante = '%2'")
                   .arg(twin.first, twin.second));
    probe.Exec(QStringLiteral("UPDATE copia SET TC = 'ND'"));
    probe.Exec(QStringLiteral("INSERT INTO MV_CPTE SELECT * FROM copia"));
  }
  // Snapshot of every row, keyed by TC|number, taken before the run.
  const QMap<QString, QVariantList> before = Documents();
  // Full key, number alone in lower case with blanks, the same document again, one delivered, one unknown,
  // one ambiguous.
  const QString file =
      keyFile({pending[0].first + pending[0].second,
               QStringLiteral("  ") + pending[1].second.toLower() + QStringLiteral(" "),
               pending[2].first + QStringLiteral(" ") + pending[2].second, QString(), pending[0].second,
               delivered[0].first + delivered[0].second, QStringLiteral("ZZ999"), twin.second});
  // Started one second early because the stamp is compared at whole-second precision: a stamp
  // written in the same second still compares as not earlier.
  const QDateTime start = QDateTime::currentDateTime().addSecs(-1);

  const Result r = run({QStringLiteral("marcar"), kDemoParams, file});

  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  // Traced from the key file: pending[0], pending[1] lower case with blanks, and pending[2] with a
  // space are marked (3); the blank line is skipped; pending[0]'s number again adds nothing; the
  // delivered one is "ya entregados" (1); ZZ999 and the twin's number are "no encontrados" (2).
  EXPECT_EQ(r.out, QStringLiteral("marcados: 3, ya entregados: 1, no encontrados: 2\n"));
  EXPECT_TRUE(r.err.contains(QStringLiteral("ZZ999: no existe"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(delivered[0].first + QLatin1Char(' ') + delivered[0].second +
                             QStringLiteral(": ya estaba entregado")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(twin.second + QStringLiteral(": hay más de un comprobante con ese número")))
      << r.err.toStdString();
  QMap<QString, QVariantList> after = Documents();
  const QString today = QDate::currentDate().toString(Qt::ISODate);
  for (const auto &d : pending) {
    const QVariantList s = Stamps(d);
    const QDateTime stamp =
        QDateTime::fromString(s.value(0).toString().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_TRUE(stamp.isValid() && stamp >= start) << s.value(0).toString().toStdString();
    // fechaentrega must begin with today's ISO date.
    EXPECT_TRUE(s.value(1).toString().startsWith(today)) << s.value(1).toString().toStdString();
    after.remove(Key(d));
  }
  QMap<QString, QVariantList> rest = before;
  for (const auto &d : pending) rest.remove(Key(d));
  // Removing the three marked documents from both snapshots, the rest must be identical, the twin
  // and the delivered document included.
  EXPECT_EQ(after, rest);
}

// A key such as "FA770001" can be read as type FA plus a number or as a number alone; the number
// alone is used when no document has the whole key split that way.
TEST_F(CliTest, MarcarTakesAKeyThatBeginsWithATypeAsANumberAloneWhenNoDocumentHasItWhole) {
  const auto source = Unique(false, 1);
  ASSERT_EQ(source.size(), 1);
  // Numbers that begin with a type's letters: "FA770001" names NC FA770001 (there is no FA 770001),
  // "FB880001" two documents, "FA990001" none.
  {
    SqliteProbe probe(database);
    // NC FA770001 is unique, FB880001 exists under NC and ND, and no document has FA990001 in
    // either reading.
    const QList<QPair<QString, QString>> copies = {
        {"NC", "FA770001"}, {"NC", "FB880001"}, {"ND", "FB880001"}};
    for (const auto &[tc, id] : copies) {
      probe.Exec(QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM MV_CPTE WHERE TC = '%1' AND "
                                "IdComprobante = '%2'")
                     .arg(source[0].first, source[0].second));
      probe.Exec(QStringLiteral("UPDATE copia SET TC = '%1', IdComprobante = '%2'").arg(tc, id));
      probe.Exec(QStringLiteral("INSERT INTO MV_CPTE SELECT * FROM copia"));
      // The temp table is dropped so the next iteration can create it again.
      probe.Exec(QStringLiteral("DROP TABLE copia"));
    }
  }
  const QMap<QString, QVariantList> before = Documents();
  // The same document by its whole key and by its number alone counts once, in either order.
  const QString file =
      keyFile({QStringLiteral("fa 770001"), QStringLiteral("NCFA770001"), QStringLiteral("FB880001"),
               QStringLiteral("FA990001"), source[0].first + source[0].second});

  const Result r = run({QStringLiteral("marcar"), kDemoParams, file});

  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  // "fa 770001" and "NCFA770001" both resolve to NC FA770001 and count once, plus the source
  // document: 2 marked; FB880001 (ambiguous) and FA990001 (unknown): 2 not found.
  EXPECT_EQ(r.out, QStringLiteral("marcados: 2, ya entregados: 0, no encontrados: 2\n"))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("FB880001: hay más de un comprobante con ese número")))
      << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("FA990001: no existe"))) << r.err.toStdString();
  // No message mentions 770001, so "fa 770001" was resolved to a document rather than reported.
  EXPECT_FALSE(r.err.contains(QStringLiteral("770001"))) << r.err.toStdString();
  QMap<QString, QVariantList> after = Documents();
  for (const QPair<QString, QString> &d :
       {qMakePair(QStringLiteral("NC"), QStringLiteral("FA770001")), source[0]}) {
    // Both resolved documents now carry a delivery stamp.
    EXPECT_FALSE(Stamps(d).value(0).isNull()) << d.second.toStdString();
    after.remove(Key(d));
  }
  QMap<QString, QVariantList> rest = before;
  rest.remove(Key(qMakePair(QStringLiteral("NC"), QStringLiteral("FA770001"))));
  rest.remove(Key(source[0]));
  // Everything but those two documents is byte-for-byte unchanged, the FB880001 pair included.
  EXPECT_EQ(after, rest) << "nothing else changed";
}

// desmarcar reads keys from standard input when given "-", clears FechaEntCpte of delivered
// documents and keeps fechaentrega.
TEST_F(CliTest, DesmarcarFromStandardInputClearsStampsOnlyOfTheDeliveredDocumentsNamed) {
  const auto delivered = Unique(true, 2);
  const auto pending = Unique(false, 1);
  ASSERT_EQ(delivered.size(), 2);
  const QMap<QString, QVariantList> before = Documents();
  QList<QVariantList> stampsBefore;
  for (const auto &d : delivered) stampsBefore << Stamps(d);
  // The first line ends in CRLF, the second is a number alone, the third names a pending document.
  const QByteArray input =
      (delivered[0].first + delivered[0].second + QStringLiteral("\r\n") + delivered[1].second +
       QStringLiteral("\n") + pending[0].first + pending[0].second + QStringLiteral("\n"))
          .toUtf8();

  const Result r = run({QStringLiteral("desmarcar"), kDemoParams, QStringLiteral("-")}, input);

  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  // Both delivered documents are cleared; the pending one is counted as "no estaban entregados".
  EXPECT_EQ(r.out, QStringLiteral("desmarcados: 2, no estaban entregados: 1, no encontrados: 0\n"));
  QMap<QString, QVariantList> after = Documents();
  QMap<QString, QVariantList> expected = before;
  for (int i = 0; i < delivered.size(); ++i) {
    const auto &d = delivered[i];
    const QVariantList s = Stamps(d);
    EXPECT_TRUE(s.value(0).isNull()) << s.value(0).toString().toStdString();
    // The date is checked non-null beforehand, so the check that it stays is not comparing two
    // nulls.
    EXPECT_FALSE(stampsBefore[i].value(1).isNull());
    EXPECT_EQ(s.value(1), stampsBefore[i].value(1));  // the date stays
    expected.remove(Key(d));
    after.remove(Key(d));
  }
  EXPECT_EQ(after, expected);
}

TEST_F(CliTest, AFailedWriteKeepsNothingAndEndsWithStatusTwo) {
  const auto pending = Unique(false, 3);
  ASSERT_EQ(pending.size(), 3);
  {
    SqliteProbe probe(database);
    // The trigger is created in the database file, so the ZDLVcpte process sees it and its update
    // of fechaentrega aborts for pending[1]'s number only.
    probe.Exec(
        QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE OF fechaentrega ON MV_CPTE WHEN "
                       "NEW.IdComprobante = '%1' BEGIN SELECT RAISE(ABORT, 'documento bloqueado'); END")
            .arg(pending[1].second));
  }
  const QMap<QString, QVariantList> before = Documents();
  const QString file = keyFile({pending[0].second, pending[1].second, pending[2].second});

  const Result r = run({QStringLiteral("marcar"), kDemoParams, file});

  // Status 2 is a failed write, unlike the 1 of bad arguments.
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(r.err.contains(QStringLiteral("documento bloqueado"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("no se marcó ningún comprobante"))) << r.err.toStdString();
  // pending[0] precedes the blocked document in the key file, yet it is not stamped either: the
  // marks are kept all together or not at all.
  EXPECT_EQ(Documents(), before);
}

TEST_F(CliTest, ListarGivesTheRowsTheScreenListsAsCsvAndJson) {
  const QString nombre = QStringLiteral("Pérez; \"El Rápido\"");
  {
    SqliteProbe probe(database);
    // The latest pending document gets a name with ';' and quotes; the name has no single quote,
    // so the SQL literal stays intact.
    probe.Exec(
        QStringLiteral("UPDATE MV_CPTE SET Nombre = '%1' WHERE rowid = (SELECT rowid FROM MV_CPTE WHERE "
                       "FechaEntCpte IS NULL ORDER BY Fecha DESC LIMIT 1)")
            .arg(nombre));
  }
  const QList<QStringList> screen = ScreenRows(FrmCEC::TabPendientes, kDesde);
  // More than five rows, so ordering differences would show.
  ASSERT_GT(screen.size(), 5);

  const Result csv = run({QStringLiteral("listar"), kDemoParams, QStringLiteral("--desde"), kDesde});
  ASSERT_EQ(csv.status, 0) << csv.err.toStdString();
  EXPECT_TRUE(csv.out.contains(QStringLiteral(";\"Pérez; \"\"El Rápido\"\"\";"))) << csv.out.toStdString();
  QList<QStringList> rows = ParseCsv(csv.out);
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(rows.takeFirst(),
            (QStringList{"TC", "Nº Comprobante", "Fecha", "Cuenta", "Razon Social", "Importe", "Cantidad",
                         "Domicilio", "Localidad", "Vendedor", "Fecha Entrega", "Kilos", "M3"}));
  // The CSV's kilos and m3 are dropped before comparing with the screen, cell by cell and in the
  // screen's order.
  EXPECT_EQ(ScreenColumns(rows), screen);

  const Result json = run({QStringLiteral("listar"), kDemoParams, QStringLiteral("--formato"),
                           QStringLiteral("json"), QStringLiteral("--desde"), kDesde});
  ASSERT_EQ(json.status, 0) << json.err.toStdString();
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json.out.toUtf8(), &error);
  ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  // Eleven keys, the screen's columns; kilos and m3 are left out because the screen does not show
  // them.
  const char *names[] = {"tc",       "idComprobante", "fecha",     "cuenta",   "razonSocial", "importe",
                         "cantidad", "domicilio",     "localidad", "vendedor", "fechaEntrega"};
  QList<QStringList> parsed;
  for (const QJsonValue &v : doc.array()) {
    QStringList cells;
    for (const char *name : names) cells << v.toObject().value(QLatin1String(name)).toString();
    parsed << cells;
  }
  EXPECT_EQ(parsed, screen);
}

TEST_F(CliTest, ListarDeliveredWithASellerRangeMatchesTheDeliveredTab) {
  const QList<QStringList> screen =
      ScreenRows(FrmCEC::TabEntregados, kDesde, QStringLiteral("2"), QStringLiteral("3"));
  ASSERT_FALSE(screen.isEmpty());
  const Result r = run({QStringLiteral("listar"), kDemoParams, QStringLiteral("--entregados"),
                        QStringLiteral("--desde"), kDesde, QStringLiteral("--vendedor-desde"),
                        QStringLiteral("2"), QStringLiteral("--vendedor-hasta"), QStringLiteral("3")});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  QList<QStringList> rows = ParseCsv(r.out);
  rows.removeFirst();
  EXPECT_EQ(ScreenColumns(rows), screen);
  // Cell 10 is Fecha Entrega, which must be filled on every delivered row.
  for (const QStringList &row : rows) EXPECT_FALSE(row.value(10).isEmpty());
}

TEST_F(CliTest, ListarWithoutFiltersTakesTheScreensStoredTypesAndRegister) {
  // The default date-from is the first of this month: documents up to today, enough on any day.
  demo::Options options;
  // 600 documents dated up to today, so the default month still holds pending documents on any run
  // date.
  options.documentos = 600;
  options.hoy = QDate::currentDate();
  options.forzar = true;
  demo::CreateDemoDatabase(database, options);
  {
    SqliteProbe probe(database);
    // The register setting is switched on and the stored types set to ('FA','NC'); the doubled
    // quotes are SQL escapes.
    probe.Exec(
        QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'SI' WHERE Clave = 'REGISTROCAJAENTREGACPTES'"));
    probe.Exec(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', 'ZDLV_TC', "
                       "' (''FA'',''NC'')')"));
  }
  // The screen is given the default date-from that delivery::DefaultDateFrom computes for today,
  // while listar runs with no filters.
  const QString desde = delivery::DefaultDateFrom(QDate::currentDate());
  const QList<QStringList> screen = ScreenRows(FrmCEC::TabPendientes, desde);
  const Result r = run({QStringLiteral("listar"), kDemoParams});
  ASSERT_EQ(r.status, 0) << r.err.toStdString();
  QList<QStringList> rows = ParseCsv(r.out);
  rows.removeFirst();
  ASSERT_FALSE(rows.isEmpty());
  EXPECT_EQ(ScreenColumns(rows), screen);
  // The defaults did filter: the stored types only, and fewer rows than those types have this month
  // in every register.
  SqliteProbe probe(database);
  // Pending FA and NC documents this month in every register; listar listing fewer shows the
  // register filter was applied.
  const qint64 everyRegister = probe.Count(
      QStringLiteral("SELECT COUNT(*) FROM MV_CPTE WHERE FechaEntCpte IS NULL AND TC IN ('FA', 'NC') AND "
                     "Fecha >= '%1'")
          .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-01"))));
  EXPECT_LT(rows.size(), everyRegister);
  // Each listed row's type is one of the stored types.
  for (const QStringList &row : rows)
    EXPECT_TRUE(row.value(0) == QLatin1String("FA") || row.value(0) == QLatin1String("NC"))
        << row.value(0).toStdString();
}

TEST_F(CliTest, ReporteWritesTheControlReportAsAPdf) {
  const QString pdf = dir.file(QStringLiteral("control.pdf"));
  const Result r = run({QStringLiteral("reporte"), kDemoParams, pdf, QStringLiteral("--desde"), kDesde});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // A PDF header and more than 1000 bytes: a real report, not an empty file.
  EXPECT_TRUE(f.read(5) == "%PDF-");
  EXPECT_GT(f.size(), 1000);
}

TEST_F(CliTest, HelpExplainsInSpanish) {
  const Result general = run({QStringLiteral("--help")});
  EXPECT_EQ(general.status, 0);
  // General help names each verb.
  for (const char *verb : {"listar", "marcar", "desmarcar", "reporte"})
    EXPECT_TRUE(general.out.contains(QLatin1String(verb)));
  const Result marcar = run({QStringLiteral("marcar"), QStringLiteral("--help")});
  EXPECT_EQ(marcar.status, 0);
  // Help for one verb explains its key file.
  EXPECT_TRUE(marcar.out.contains(QStringLiteral("una clave por línea"))) << marcar.out.toStdString();
}

TEST_F(CliTest, BadArgumentsSayOneLineEndWithOneAndTouchNothing) {
  const QString missing = dir.file(QStringLiteral("no_existe.txt"));
  const QString keys = keyFile({QStringLiteral("FA0001")});
  const QString p = kDemoParams;
  // Dates in messages are echoed as read, so "9/01/2026" appears as "09/01/2026"; an option right
  // after one that needs a value is not taken as that value.
  const struct {
    QStringList args;
    const char *says;
  } cases[] = {
      {{"borrar", p}, "verbo desconocido: borrar"},
      {{"listar"}, "falta PARAMETROS"},
      {{"listar", p, "--desde", "31/02/2026"}, "--desde: \"31/02/2026\" no es una fecha"},
      {{"listar", p, "--hasta", "ayer"}, "--hasta: \"ayer\" no es una fecha"},
      {{"listar", p, "--desde"}, "la opción --desde necesita un valor"},
      {{"listar", p, "--cliente-desde", "--entregados"}, "la opción --cliente-desde necesita un valor"},
      {{"listar", p, "--formato", "xml"}, "--formato: \"xml\" no es un formato"},
      {{"listar", p, "--caja", "1 or 1=1"}, "--caja: \"1 or 1=1\" no es un número de caja"},
      {{"listar", p, "--tipos", "FA,N'C"}, "--tipos: \"N'C\" no es un tipo de comprobante"},
      {{"listar", p, "--otra"}, "opción desconocida: --otra"},
      {{"marcar", p, missing}, "no existe el archivo"},
      {{"marcar", p}, "falta ARCHIVO"},
      {{"desmarcar", p, keys, "otro"}, "argumento de más: otro"},
      {{"marcar", p, keys, "--desde", "01/01/2026"}, "opción desconocida: --desde"},
      {{"reporte", p, dir.file(QStringLiteral("no/hay/carpeta.pdf"))}, "la carpeta no existe"},
      {{"reporte", p, dir.file(QStringLiteral("r.pdf")), "--formato", "csv"},
       "opción desconocida: --formato"},
      // An empty value is a mistake, not "not given"; a range that ends before it starts lists nothing.
      {{"listar", p, "--desde", ""}, "la opción --desde necesita un valor"},
      {{"listar", p, "--zona-hasta", " "}, "la opción --zona-hasta necesita un valor"},
      {{"listar", p, "--desde", "10/01/2026", "--hasta", "9/01/2026"},
       "--hasta: \"09/01/2026\" es anterior a --desde \"10/01/2026\""},
      {{"reporte", p, dir.file(QStringLiteral("r.pdf")), "--desde", "10/01/2026", "--hasta", "09/01/2026"},
       "es anterior a --desde"},
      {{"listar", p, "--hasta", "01/01/2000"}, "es anterior al primer día del mes"},
      // Where the report cannot go: refused before anything opens.
      {{"reporte", p, ""}, "falta SALIDA.pdf, el archivo del reporte: el nombre está vacío"},
      {{"reporte", p, dir.path()}, "es una carpeta"},
      {{"reporte", p, "/dev/null"}, "no se puede escribir \"/dev/null\": no es un archivo común"},
      {{"marcar", p, dir.path()}, "no existe el archivo"},
  };
  // Hash of the database file before any case runs.
  const QByteArray hash = FileHash();
  ASSERT_FALSE(hash.isEmpty());
  for (const auto &c : cases) {
    const Result r = run(c.args);
    SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    // Exactly one newline on standard error: each refusal is a single line.
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
  }
  // The database file is byte-for-byte unchanged by every refused run.
  EXPECT_EQ(FileHash(), hash);
  // No journal file for QV_ESTADISTICAS.db exists, so no write to it was begun.
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("QV_ESTADISTICAS.db-journal"))));
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("consultas.qvl"))));  // the start-up never ran
  // /dev/null is still not a regular file: the refused report did not replace it.
  EXPECT_FALSE(QFileInfo(QStringLiteral("/dev/null")).isFile());
}

// Dates are read day first, as the screen's fields take them: days above 12 and pairs that read
// otherwise the other way round.
TEST(CliArgs, DatesAreReadDayFirst) {
  // 13/02 and 28/02 can only be day first; 5/3 is padded to 05/03; 02/11/2025 must read as 2
  // November, not 11 February.
  const struct {
    const char *desde, *hasta, *desdeLeida, *hastaLeida;
  } cases[] = {
      {"13/02/2026", "28/02/2026", "13/02/2026", "28/02/2026"},
      {"5/3/2026", "1/12/2026", "05/03/2026", "01/12/2026"},
      {"02/11/2025", "11/02/2026", "02/11/2025", "11/02/2026"},
  };
  for (const auto &c : cases) {
    // ParseArguments is called in this process, with no program run and no database opened.
    const cli::Invocation inv = cli::ParseArguments({QStringLiteral("listar"), kDemoParams,
                                                     QStringLiteral("--desde"), QString::fromUtf8(c.desde),
                                                     QStringLiteral("--hasta"), QString::fromUtf8(c.hasta)});
    EXPECT_TRUE(inv.error.isEmpty()) << inv.error.toStdString();
    EXPECT_EQ(inv.filters.desde, QString::fromUtf8(c.desdeLeida)) << c.desde;
    EXPECT_EQ(inv.filters.hasta, QString::fromUtf8(c.hastaLeida)) << c.hasta;
  }
}

TEST_F(CliTest, ADatabaseThatCannotBeOpenedEndsWithTwoAndNeverShowsThePassword) {
  // The database path does not exist, so opening it fails.
  const QString params = QStringLiteral(
      "@Server=SQLITE; @DbName=NOHAY/NOEXISTE; @Usuario=ADMIN; @Password=clave-secreta; "
      "@UsuarioLogeado=ADMIN;");
  const Result r = run({QStringLiteral("listar"), params});
  // Status 2 is the failure to open, not an argument refusal.
  EXPECT_EQ(r.status, 2) << r.err.toStdString();
  EXPECT_FALSE(r.err.isEmpty());
  // The password from the parameters must appear on neither standard error nor standard output.
  EXPECT_FALSE(r.err.contains(QStringLiteral("clave-secreta"))) << r.err.toStdString();
  EXPECT_FALSE(r.out.contains(QStringLiteral("clave-secreta")));
}

}  // namespace
