// cargar: "&Cargar Comprobantes" on the pending tab of a demo database of N documents, with no filter
// but the date range that covers them all, against the same SELECT and the same per-document package
// sums run straight on the engine: through the ADO layer, and on SQLite itself with one prepared
// statement re-bound per document; and against the floor: one SELECT on SQLite whose package sum
// is a correlated subquery. Medians of a few rounds.
#include <sqlite3.h>

#include <QDate>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_dialogs.h"
#include "bench_timing.h"
#include "connection.h"
#include "db_dll.h"
#include "frm_cec.h"
#include "list_view.h"
#include "program_dir.h"
#include "query_documents.h"
#include "recordset.h"
#include "variant_util.h"

namespace bench {

namespace {

// The SELECT and the package sums through the ADO connection, reading every column of every row.
long ThroughAdo(ado::Connection &cn, const QString &select) {
  long documents = 0;
  std::shared_ptr<ado::Recordset> rs = cn.Execute(select);
  const int columns = rs->Fields().Count();
  while (!rs->Eof()) {
    for (int i = 0; i < columns; ++i) (void)runtime::TextOf(rs->Fields().Item(i).Value());
    std::shared_ptr<ado::Recordset> lines = cn.Execute(
        delivery::PackagesQuery(runtime::TextOf(rs->Fields().Item(QStringLiteral("TC")).Value()),
                                runtime::TextOf(rs->Fields().Item(QStringLiteral("IdComprobante")).Value())));
    (void)runtime::TextOf(lines->Fields().Item(0).Value());
    ++documents;
    rs->MoveNext();
  }
  return documents;
}

// The same on SQLite: the SELECT in its dialect, one prepared statement for the package sums.
long OnSqlite(const QString &file, const QString &select, QString &error) {
  sqlite3 *db = nullptr;
  long documents = 0;
  sqlite3_stmt *rows = nullptr;
  sqlite3_stmt *sums = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, AdaptedOn(db, select).toUtf8().constData(), -1, &rows, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db,
                         "SELECT sum(Cantidad) FROM V_mv_CpteInsumos WHERE tc = ?1 AND idcomprobante = ?2",
                         -1, &sums, nullptr) != SQLITE_OK) {
    error = QString::fromUtf8(sqlite3_errmsg(db));
  } else {
    int tc = -1, id = -1;
    for (int i = 0; i < sqlite3_column_count(rows); ++i) {
      const QByteArray name = QByteArray(sqlite3_column_name(rows, i)).toLower();
      if (name == "tc") tc = i;
      if (name == "idcomprobante") id = i;
    }
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(rows); ++i) (void)sqlite3_column_text(rows, i);
      sqlite3_bind_text(sums, 1, reinterpret_cast<const char *>(sqlite3_column_text(rows, tc)), -1,
                        SQLITE_TRANSIENT);
      sqlite3_bind_text(sums, 2, reinterpret_cast<const char *>(sqlite3_column_text(rows, id)), -1,
                        SQLITE_TRANSIENT);
      if (sqlite3_step(sums) == SQLITE_ROW) (void)sqlite3_column_double(sums, 0);
      sqlite3_reset(sums);
      ++documents;
    }
  }
  sqlite3_finalize(rows);
  sqlite3_finalize(sums);
  sqlite3_close(db);
  return documents;
}

// The floor: the SELECT with the packages as a correlated subquery, one statement on SQLite.
long FloorOnSqlite(const QString &file, const QString &select, QString &error) {
  const QString withPackages = SelectWithPackages(select);
  sqlite3 *db = nullptr;
  sqlite3_stmt *rows = nullptr;
  long documents = 0;
  if (withPackages.isEmpty() ||
      sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, AdaptedOn(db, withPackages).toUtf8().constData(), -1, &rows, nullptr) !=
          SQLITE_OK) {
    error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("select");
  } else {
    while (sqlite3_step(rows) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(rows); ++i) (void)sqlite3_column_text(rows, i);
      ++documents;
    }
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  return documents;
}

}  // namespace

int Cargar(const QStringList &args) {
  const long long n = DocumentsOption(args, 2000, 10'000'000);
  if (n < 0) return 2;
  QTemporaryDir dir;
  const QDate hoy = QDate::currentDate();
  QString file;
  const double createMs = TimeMs([&] { file = CreateDemoIn(dir, {.documentos = int(n), .hoy = hoy}); });
  if (file.isEmpty()) return 1;

  UnattendedRun dialogs;
  int exitCode = 0;
  {
    FrmCEC form;
    OpenOnDemoPending(form, hoy);
    const QString select = delivery::BuildDocumentQuery(form.FiltroActual()).sql;

    const int rounds = int(std::max(3LL, IntOption(args, QStringLiteral("--vueltas"), 3)));
    std::vector<double> ours, ado, raw, floor;
    long adoDocs = 0, rawDocs = 0, floorDocs = 0;
    QString error;
    ado::Connection &cn = *db::SharedConnection().gCnn();
    // Interleaved, so a load on the machine touches every column alike.
    for (int r = 0; r < rounds; ++r) {
      ours.push_back(TimeMs([&] { form.CargarCPTE(); }));
      ado.push_back(TimeMs([&] { adoDocs = ThroughAdo(cn, select); }));
      raw.push_back(TimeMs([&] { rawDocs = OnSqlite(file, select, error); }));
      floor.push_back(TimeMs([&] { floorDocs = FloorOnSqlite(file, select, error); }));
    }
    const long listed = form.ListView1->Count();
    std::printf(
        "cargar: %lld comprobantes en la base (creada en %.1f s), %ld pendientes listados, mediana de %d "
        "vueltas\n",
        n, createMs / 1000, listed, rounds);
    PrintRow("CargarCPTE, pestana pendientes", Median(ours));
    PrintRow("  contra SELECT + bultos por ADO", Median(ours), Median(ado));
    PrintRow("  contra SELECT + bultos preparado", Median(ours), Median(raw));
    PrintRow("  contra un SELECT con subconsulta", Median(ours), Median(floor));
    if (!error.isEmpty()) std::fprintf(stderr, "SQLite: %s\n", qPrintable(error));
    if (adoDocs != listed || rawDocs != listed || floorDocs != listed || dialogs.shown > 0) {
      std::fprintf(stderr, "resultados distintos: lista %ld, ADO %ld, SQLite %ld, piso %ld, dialogos %d\n",
                   listed, adoDocs, rawDocs, floorDocs, dialogs.shown);
      exitCode = 1;
    }
    form.close();
  }
  return exitCode;
}

}  // namespace bench
