#pragma once
// Small helpers shared by the bench commands.
#include <time.h>

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace bench {

// A work's wall time and the CPU time it took (user and system, every thread of its process); the
// CPU time moves less with what else the machine is doing. cpuMs < 0: not measured.
struct Sample {
  Sample(double wall = 0, double cpu = -1) : ms(wall), cpuMs(cpu) {}  // NOLINT: a bare time converts
  double ms;
  double cpuMs;
};

// The CPU time this process has spent so far, in milliseconds.
inline double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Milliseconds taken by f().
template <typename F>
double TimeMs(F &&f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e6;
}

// Wall and CPU milliseconds taken by f().
template <typename F>
Sample Measure(F &&f) {
  const double cpu = ProcessCpuMs();
  const double ms = TimeMs(f);
  return {ms, ProcessCpuMs() - cpu};
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Value of "--name N" in args, or the fallback; -1 when the value is not a positive number.
inline long long IntOption(const QStringList &args, const QString &name, long long fallback) {
  const qsizetype at = args.indexOf(name);
  if (at < 0) return fallback;
  bool ok = false;
  const long long v = args.value(at + 1).toLongLong(&ok);
  return ok && v > 0 ? v : -1;
}

// "--documentos N" for the commands that take only it: the fallback when not given, -1 with the
// reason on stderr when it is not a number from 1 to `most`.
inline long long DocumentsOption(const QStringList &args, long long fallback, long long most) {
  const long long n = IntOption(args, QStringLiteral("--documentos"), fallback);
  if (n > 0 && n <= most) return n;
  std::fprintf(stderr, "--documentos N: un numero positivo\n");
  return -1;
}

// Resident memory of the process in MiB, from the kernel's status file; 0 where unknown.
inline double ResidentMiB() {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0;
}

// One line of a timing table: what, ours, the baseline and the ratio (baseline <= 0: none).
inline void PrintRow(const char *what, double ours, double base = -1) {
  if (base > 0)
    std::printf("  %-34s %10.1f ms %10.1f ms %8.2fx\n", what, ours, base, ours / base);
  else
    std::printf("  %-34s %10.1f ms\n", what, ours);
}

}  // namespace bench
