/*
 * Keeps prepared statements keyed by their exact text (shape), with the most recently returned
 * first. entries_ holds the shape and statement pairs, and index_ maps each shape to its list
 * position. take() removes a cached statement or prepares a new one. put() resets the statement
 * and returns it to the front, dropping the oldest past capacity_. The counters are totals over
 * every cache.
 */
#include "statement_cache.h"

#include <sqlite3.h>

#include <atomic>

namespace ado::embedded {
namespace {

// Atomic because every cache in the process bumps these same counters.
std::atomic<long> preparedCount{0};
std::atomic<long> reusedCount{0};

bool onlyBlanksOrComments(const char *p, const char *end) {
  while (p < end) {
    if (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') {
      ++p;
    } else if (end - p >= 2 && p[0] == '-' && p[1] == '-') {
      while (p < end && *p != '\n') ++p;
    } else if (end - p >= 2 && p[0] == '/' && p[1] == '*') {
      for (p += 2; p < end && !(end - p >= 2 && p[0] == '*' && p[1] == '/');) ++p;
      if (p >= end) return false;
      p += 2;
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

void StatementDeleter::operator()(sqlite3_stmt *stmt) const {
  sqlite3_finalize(stmt);
}

StatementCacheCounts StatementCacheTotals() {
  return {preparedCount.load(), reusedCount.load()};
}

int StatementCache::take(sqlite3 *db, const QByteArray &shape, Statement &out) {
  // out is emptied first, so a statement it held is finalized and a failure leaves it empty.
  out.reset();
  if (const auto found = index_.constFind(shape); found != index_.constEnd()) {
    // Taking removes the entry, so a statement in use is never in the cache and no two callers
    // share it until put returns it.
    out = std::move(found.value()->second);
    entries_.erase(found.value());
    index_.erase(found);
    ++reusedCount;
    return SQLITE_OK;
  }
  sqlite3_stmt *raw = nullptr;
  const char *tail = nullptr;
  const int rc =
      sqlite3_prepare_v3(db, shape.constData(), int(shape.size()), SQLITE_PREPARE_PERSISTENT, &raw, &tail);
  out.reset(raw);
  if (rc != SQLITE_OK) {
    out.reset();
    return rc;
  }
  // A shape is one statement; anything else is left to the text as written.
  if (!raw || !onlyBlanksOrComments(tail, shape.constData() + shape.size())) {
    out.reset();
    return SQLITE_MISUSE;
  }
  ++preparedCount;
  return SQLITE_OK;
}

void StatementCache::put(const QByteArray &shape, Statement stmt) {
  if (!stmt) return;
  // Reset and cleared bindings let the next take start fresh, with no values left from this use.
  sqlite3_reset(stmt.get());
  sqlite3_clear_bindings(stmt.get());
  if (const auto found = index_.constFind(shape); found != index_.constEnd()) {
    // Any statement already cached under this shape is dropped and finalized by its deleter, so
    // each shape is held once.
    entries_.erase(found.value());
    index_.erase(found);
  }
  entries_.emplace_front(shape, std::move(stmt));
  index_.insert(shape, entries_.begin());
  // Eviction drops the least recently returned statements, finalizing each as its list entry is
  // destroyed.
  while (int(entries_.size()) > capacity_) {
    index_.remove(entries_.back().first);
    entries_.pop_back();
  }
}

void StatementCache::clear() {
  index_.clear();
  entries_.clear();
}

}  // namespace ado::embedded
