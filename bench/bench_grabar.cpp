// grabar: the save of the pending tab with every one of N pending documents ticked (one transaction,
// per document its row read, its delivery date and its stamp), against one prepared UPDATE of the
// same rows in one transaction on SQLite itself: of the view the program writes through, and of the
// table under it. Beside them, the program's own statements prepared on SQLite: the engine's share
// of the save. Medians of a few rounds; every round starts from the same N pending documents.
#include <sqlite3.h>

#include <QCoreApplication>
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
#include "document_columns.h"
#include "frm_cec.h"
#include "list_view.h"

namespace bench {

namespace {

bool Exec(sqlite3 *db, const char *sql) {
  char *message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  std::fprintf(stderr, "SQLite: %s\n", message ? message : "?");
  sqlite3_free(message);
  return false;
}

// The baseline: stamp and date of every document by one prepared UPDATE of `target` in one
// transaction: the view the program writes through (its trigger updates the table), or the table.
void PreparedUpdate(sqlite3 *db, const char *target,
                    const std::vector<std::pair<QByteArray, QByteArray>> &keys) {
  sqlite3_stmt *update = nullptr;
  Exec(db, "BEGIN IMMEDIATE");
  const QByteArray sql = QByteArray("UPDATE ") + target +
                         " SET FechaEntCpte = ?1, fechaentrega = ?2 WHERE TC = ?3 AND IdComprobante = ?4";
  sqlite3_prepare_v2(db, sql.constData(), -1, &update, nullptr);
  const QByteArray now =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
  const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
  for (const auto &[tc, id] : keys) {
    sqlite3_bind_text(update, 1, now.constData(), int(now.size()), SQLITE_STATIC);
    sqlite3_bind_text(update, 2, today.constData(), int(today.size()), SQLITE_STATIC);
    sqlite3_bind_text(update, 3, tc.constData(), int(tc.size()), SQLITE_STATIC);
    sqlite3_bind_text(update, 4, id.constData(), int(id.size()), SQLITE_STATIC);
    sqlite3_step(update);
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
  Exec(db, "COMMIT");
}

// The engine's own share of the save: per document the same statements the program runs (the row
// read, the delivery date, the stamp located as the recordset locates it, inside its savepoint),
// each prepared once and re-bound, in one transaction.
void SameStatementsPrepared(sqlite3 *db, const std::vector<std::pair<QByteArray, QByteArray>> &keys) {
  const char *const texts[] = {
      "SELECT fechaentcpte FROM v_mv_cpte WHERE tc = ?1 AND idcomprobante = ?2",
      "UPDATE v_mv_cpte SET fechaentrega = ?3 WHERE tc = ?1 AND idcomprobante = ?2",
      "SAVEPOINT ado_expecting",
      ("UPDATE v_mv_cpte SET [fechaentcpte] = ?3 WHERE (tc = ?1 AND idcomprobante = ?2) "
       "AND [fechaentcpte] IS NULL"),
      "RELEASE ado_expecting",
  };
  std::vector<sqlite3_stmt *> statements;
  Exec(db, "BEGIN IMMEDIATE");
  for (const char *text : texts) {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, text, -1, &st, nullptr);
    statements.push_back(st);
  }
  const QByteArray now =
      QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
  const QByteArray today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd 00:00:00")).toUtf8();
  for (const auto &[tc, id] : keys) {
    for (size_t i = 0; i < statements.size(); ++i) {
      sqlite3_stmt *st = statements[i];
      if (sqlite3_bind_parameter_count(st) >= 2) {
        sqlite3_bind_text(st, 1, tc.constData(), int(tc.size()), SQLITE_STATIC);
        sqlite3_bind_text(st, 2, id.constData(), int(id.size()), SQLITE_STATIC);
      }
      if (sqlite3_bind_parameter_count(st) == 3) {
        const QByteArray &value = i == 1 ? today : now;
        sqlite3_bind_text(st, 3, value.constData(), int(value.size()), SQLITE_STATIC);
      }
      while (sqlite3_step(st) == SQLITE_ROW) {
      }
      sqlite3_reset(st);
    }
  }
  for (sqlite3_stmt *st : statements) sqlite3_finalize(st);
  Exec(db, "COMMIT");
}

}  // namespace

int Grabar(const QStringList &args) {
  const long long n = DocumentsOption(args, 2000, 1'000'000);
  if (n < 0) return 2;
  QTemporaryDir dir;
  const QDate hoy = QDate::currentDate();
  const QString file = CreateDemoIn(dir, {.documentos = int(n), .hoy = hoy});
  if (file.isEmpty()) return 1;

  sqlite3 *raw = OpenForWriting(file);
  if (!raw) return 1;

  UnattendedRun dialogs;
  int exitCode = 0;
  {
    FrmCEC form;
    OpenOnDemoPending(form, hoy);

    const int rounds = n <= 5000 ? 5 : 3;
    std::vector<double> ours, base, table, same;
    long pending = 0, listed = 0, marked = 0, baseMarked = 0, tableMarked = 0, sameMarked = 0;
    for (int r = 0; r < rounds; ++r) {
      pending = ResetToPending(raw);
      form.CargarCPTE();
      form.CmdMarcar_Click();
      listed = form.ListView1->items()->checkedCount();
      // The window settles before the operator can press the button: the loaded list's first
      // paint and the scan box's index are not the save's work.
      QCoreApplication::processEvents();
      ours.push_back(TimeMs([&] { form.GrabarMarcas(); }));
      marked = MarkedDocuments(raw);

      std::vector<std::pair<QByteArray, QByteArray>> keys;
      keys.reserve(size_t(listed));
      for (int i = 0; i < form.ListView1->Count(); ++i)
        keys.emplace_back(
            form.ListView1->SubItems(i, delivery::Col(delivery::DocumentColumn::TC)).toUtf8(),
            form.ListView1->SubItems(i, delivery::Col(delivery::DocumentColumn::IdComprobante)).toUtf8());
      ResetToPending(raw);
      base.push_back(TimeMs([&] { PreparedUpdate(raw, "V_MV_CPTE", keys); }));
      baseMarked = MarkedDocuments(raw);
      ResetToPending(raw);
      table.push_back(TimeMs([&] { PreparedUpdate(raw, "MV_CPTE", keys); }));
      tableMarked = MarkedDocuments(raw);
      ResetToPending(raw);
      same.push_back(TimeMs([&] { SameStatementsPrepared(raw, keys); }));
      sameMarked = MarkedDocuments(raw);
    }
    std::printf("grabar: %lld comprobantes, %ld pendientes, %ld marcados y grabados, mediana de %d vueltas\n",
                n, pending, listed, rounds);
    PrintRow("Grabar (una transaccion)", Median(ours));
    PrintRow("  contra UPDATE preparado (vista)", Median(ours), Median(base));
    PrintRow("  contra UPDATE preparado (tabla)", Median(ours), Median(table));
    PrintRow("  contra sus sentencias, preparadas", Median(ours), Median(same));
    PrintRow("  (sus sentencias contra la vista)", Median(same), Median(base));
    if (listed != pending || marked != listed || baseMarked != listed || tableMarked != listed ||
        sameMarked != listed || form.HuboError || dialogs.shown > 0) {
      std::fprintf(stderr,
                   "resultados distintos: pendientes %ld, marcados %ld, grabados %ld / %ld, dialogos %d\n",
                   pending, listed, marked, baseMarked, dialogs.shown);
      exitCode = 1;
    }
    form.close();
  }
  sqlite3_close(raw);
  return exitCode;
}

}  // namespace bench
