#pragma once
// The one table every command's figures go to: per work the median of its wall time, the median of
// its floor's and the ratio, side by side; the same for their CPU time where measured; for whole
// processes also their peak resident memory and its ratio.
#include <QString>
#include <cstdio>
#include <vector>

#include "bench_timing.h"

namespace bench {

struct Figure {
  QString work;
  Sample ours;          // ms
  Sample floor = -1;    // ms; <= 0: no floor
  double oursMiB = -1;  // peak resident memory of a whole process; < 0: not measured
  double floorMiB = -1;
};

class Table {
public:
  void Add(Figure f) { figures_.push_back(std::move(f)); }
  bool empty() const { return figures_.empty(); }

  void Print(std::FILE *out) const {
    std::fprintf(out, "\n%-46s %11s %11s %7s %11s %11s %7s %10s %10s %7s\n", "trabajo (medianas)", "nuestro",
                 "piso", "razon", "cpu", "cpu piso", "razon", "mem.", "mem. piso", "razon");
    for (const Figure &f : figures_) {
      std::fprintf(out, "%-46s %8.1f ms", qPrintable(f.work), f.ours.ms);
      if (f.floor.ms > 0)
        std::fprintf(out, " %8.1f ms %6.2fx", f.floor.ms, f.ours.ms / f.floor.ms);
      else
        std::fprintf(out, " %11s %7s", "", "");
      if (f.ours.cpuMs >= 0 && f.floor.cpuMs > 0)
        std::fprintf(out, " %8.1f ms %8.1f ms %6.2fx", f.ours.cpuMs, f.floor.cpuMs,
                     f.ours.cpuMs / f.floor.cpuMs);
      else
        std::fprintf(out, " %11s %11s %7s", "", "", "");
      if (f.oursMiB >= 0 && f.floorMiB > 0)
        std::fprintf(out, " %6.1f MiB %6.1f MiB %6.2fx", f.oursMiB, f.floorMiB, f.oursMiB / f.floorMiB);
      std::fprintf(out, "\n");
    }
  }

private:
  std::vector<Figure> figures_;
};

}  // namespace bench
