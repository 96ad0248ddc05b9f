#pragma once
// What the floor programs share: the database file opened straight with SQLite, a statement read from
// a file, and the line with their own timing of the work that zdlv-bench reads back.
#include <sqlite3.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace floors {

inline std::string ReadWhole(const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The file opened read-only or for writing (waiting for other writers), or null with the reason said.
inline sqlite3 *Open(const char *file, bool write) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(file, &db, write ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "SQLite: %s\n", db ? sqlite3_errmsg(db) : file);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 30000);
  return db;
}

// The CPU time the process has spent so far, user and system, in milliseconds.
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

class Stopwatch {
public:
  double ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
  }
  double cpuMs() const { return CpuMs() - cpuStart_; }

private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  double cpuStart_ = CpuMs();
};

// The line zdlv-bench reads: the work's wall and CPU milliseconds and the rows it handled.
inline void Report(const Stopwatch &watch, long rows) {
  std::fprintf(stderr, "ms=%.3f cpu=%.3f filas=%ld\n", watch.ms(), watch.cpuMs(), rows);
}

}  // namespace floors
