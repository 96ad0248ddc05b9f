// zdlv-floor-select FILE SELECT.sql [--csv]: one SELECT (already in SQLite's dialect) read straight
// from the file, every column of every row fetched as text; with --csv written to standard output as
// the command line's listing writes it (UTF-8, ';', a header row, a field holding ';', a quote or a
// break between quotes). The floor of the document load, the picker and the listing.
#include <cstring>

#include "floor.h"

namespace {

void CsvField(const char *text, int size, std::FILE *out) {
  if (!std::memchr(text, ';', size_t(size)) && !std::memchr(text, '"', size_t(size)) &&
      !std::memchr(text, '\n', size_t(size)) && !std::memchr(text, '\r', size_t(size))) {
    std::fwrite(text, 1, size_t(size), out);
    return;
  }
  std::fputc('"', out);
  for (int i = 0; i < size; ++i) {
    if (text[i] == '"') std::fputc('"', out);
    std::fputc(text[i], out);
  }
  std::fputc('"', out);
}

}  // namespace

int main(int argc, char **argv) {
  const bool csv = argc == 4 && std::strcmp(argv[3], "--csv") == 0;
  if (argc != 3 && !csv) {
    std::fprintf(stderr, "uso: zdlv-floor-select ARCHIVO.db SELECT.sql [--csv]\n");
    return 2;
  }
  const std::string select = floors::ReadWhole(argv[2]);
  const floors::Stopwatch watch;
  sqlite3 *db = floors::Open(argv[1], false);
  sqlite3_stmt *rows = nullptr;
  if (!db || sqlite3_prepare_v2(db, select.c_str(), int(select.size()), &rows, nullptr) != SQLITE_OK) {
    if (db) std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  const int columns = sqlite3_column_count(rows);
  if (csv)
    for (int i = 0; i < columns; ++i) {
      const char *name = sqlite3_column_name(rows, i);
      CsvField(name, int(std::strlen(name)), stdout);
      std::fputc(i + 1 < columns ? ';' : '\n', stdout);
    }
  long n = 0;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    for (int i = 0; i < columns; ++i) {
      const char *text = reinterpret_cast<const char *>(sqlite3_column_text(rows, i));
      if (csv) {
        CsvField(text ? text : "", sqlite3_column_bytes(rows, i), stdout);
        std::fputc(i + 1 < columns ? ';' : '\n', stdout);
      }
    }
    ++n;
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);
  std::fflush(stdout);
  floors::Report(watch, n);
  return 0;
}
