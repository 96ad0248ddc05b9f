#pragma once
#include <QList>
#include <QString>
#include <cstdint>
#include <random>

namespace demo {

// Seeded random source whose sequence is fixed by the seed alone. The engine (mt19937_64) is
// fully specified by the C++ standard; the distributions are written here because the standard
// library's differ between implementations and versions.
class Random {
public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}

  std::uint64_t Next() { return engine_(); }
  // Uniform in [lo, hi], both included.
  qint64 Between(qint64 lo, qint64 hi);
  // Uniform in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  bool Chance(double p) { return Unit() < p; }
  // Index drawn with the given non-negative weights.
  int Weighted(const QList<int> &weights);

  template <typename T>
  const T &Pick(const QList<T> &items) {
    return items.at(static_cast<int>(Between(0, items.size() - 1)));
  }
  template <typename T, std::size_t N>
  const T &Pick(const T (&items)[N]) {
    return items[Between(0, static_cast<qint64>(N) - 1)];
  }
  template <typename T>
  void Shuffle(QList<T> &items) {
    for (qsizetype i = items.size() - 1; i > 0; --i) items.swapItemsAt(i, Between(0, i));
  }

private:
  std::mt19937_64 engine_;
};

}  // namespace demo
