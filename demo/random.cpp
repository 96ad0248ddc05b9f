/*
 * Draws bounded and weighted values from the raw 64-bit engine output without the standard
 * distributions.
 */
#include "random.h"

#include <limits>

namespace demo {

qint64 Random::Between(qint64 lo, qint64 hi) {
  if (hi <= lo) return lo;
  // For lo 1 and hi 6, span is 6.
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit =
      std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % span;
  std::uint64_t x = Next();
  while (x >= limit) x = Next();
  return lo + static_cast<qint64>(x % span);
}

int Random::Weighted(const QList<int> &weights) {
  qint64 total = 0;
  for (int w : weights) total += w;
  if (total <= 0) return 0;
  // For weights {3, 1}, r 0 to 2 returns 0 and r 3 returns 1; an empty list returns 0.
  qint64 r = Between(0, total - 1);
  for (int i = 0; i < weights.size(); ++i) {
    if (r < weights.at(i)) return i;
    r -= weights.at(i);
  }
  return static_cast<int>(weights.size()) - 1;
}

}  // namespace demo
