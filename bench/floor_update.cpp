// zdlv-floor-update FILE KEYS: the save of the documents named in KEYS (one key a line, the type's two
// letters then the number, as the scan box reads them) done straight on SQLite: their stamp and
// delivery date by one prepared UPDATE of the view the program writes through, in one transaction.
// The floor of the screen's save and of the command line's marcar.
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "floor.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "uso: zdlv-floor-update ARCHIVO.db CLAVES\n");
    return 2;
  }
  const floors::Stopwatch watch;
  std::vector<std::string> keys;
  std::ifstream in(argv[2]);
  for (std::string line; std::getline(in, line);)
    if (line.size() > 2) keys.push_back(line);
  sqlite3 *db = floors::Open(argv[1], true);
  if (!db) return 1;
  char now[32], today[32];
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  std::strftime(now, sizeof now, "%Y-%m-%d %H:%M:%S", &local);
  std::strftime(today, sizeof today, "%Y-%m-%d 00:00:00", &local);

  sqlite3_stmt *update = nullptr;
  long changed = 0;
  bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "UPDATE V_MV_CPTE SET FechaEntCpte = ?1, fechaentrega = ?2 "
                               "WHERE TC = ?3 AND IdComprobante = ?4 AND FechaEntCpte IS NULL",
                               -1, &update, nullptr) == SQLITE_OK;
  for (size_t i = 0; ok && i < keys.size(); ++i) {
    const std::string &key = keys[i];
    const sqlite3_int64 before = sqlite3_total_changes64(db);
    sqlite3_bind_text(update, 1, now, -1, SQLITE_STATIC);
    sqlite3_bind_text(update, 2, today, -1, SQLITE_STATIC);
    sqlite3_bind_text(update, 3, key.data(), 2, SQLITE_STATIC);
    sqlite3_bind_text(update, 4, key.data() + 2, int(key.size() - 2), SQLITE_STATIC);
    ok = sqlite3_step(update) == SQLITE_DONE;
    sqlite3_reset(update);
    if (sqlite3_total_changes64(db) > before) ++changed;
  }
  sqlite3_finalize(update);
  ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  if (!ok) std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
  sqlite3_close(db);
  floors::Report(watch, changed);
  return ok ? 0 : 1;
}
