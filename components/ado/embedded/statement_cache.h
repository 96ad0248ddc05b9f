#pragma once
// Prepared statements kept by their shape (statement_shape.h), so that statements differing only
// in their values are parsed and planned once. Bounded: the least recently used goes first.
#include <QByteArray>
#include <QHash>
#include <list>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::embedded {

struct StatementDeleter {
  void operator()(sqlite3_stmt *stmt) const;
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// Statements prepared and statements reused, over every connection since the program started.
struct StatementCacheCounts {
  long prepared = 0;
  long reused = 0;
};
StatementCacheCounts StatementCacheTotals();

class StatementCache {
public:
  static constexpr int kCapacity = 256;

  explicit StatementCache(int capacity = kCapacity) : capacity_(capacity) {}
  StatementCache(const StatementCache &) = delete;
  StatementCache &operator=(const StatementCache &) = delete;
  ~StatementCache() { clear(); }

  // The statement of a shape, taken out of the cache while it runs, or prepared now. On a
  // failed prepare returns SQLite's code and leaves `out` empty; the message is the handle's.
  int take(sqlite3 *db, const QByteArray &shape, Statement &out);
  // Back into the cache once run, reset and with its values cleared.
  void put(const QByteArray &shape, Statement stmt);
  // Finalizes them all: before the handle closes, and after a schema change.
  void clear();
  int size() const { return int(index_.size()); }

private:
  using Entry = std::pair<QByteArray, Statement>;
  int capacity_;
  std::list<Entry> entries_;  // most recently used first
  QHash<QByteArray, std::list<Entry>::iterator> index_;
};

}  // namespace ado::embedded
