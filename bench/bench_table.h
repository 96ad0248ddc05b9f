#pragma once
// The one table every command's figures go to: per work its median, the median of its floor and the
// ratio, side by side; for whole processes also their peak resident memory and its ratio.
#include <QString>
#include <cstdio>
#include <vector>

namespace bench {

struct Figure {
  QString work;
  double ours = 0;      // ms
  double floor = -1;    // ms; <= 0: no floor
  double oursMiB = -1;  // peak resident memory of a whole process; < 0: not measured
  double floorMiB = -1;
};

class Table {
public:
  void Add(Figure f) { figures_.push_back(std::move(f)); }
  bool empty() const { return figures_.empty(); }

  void Print(std::FILE *out) const {
    std::fprintf(out, "\n%-46s %11s %11s %7s %10s %10s %7s\n", "trabajo (medianas)", "nuestro", "piso",
                 "razon", "mem.", "mem. piso", "razon");
    for (const Figure &f : figures_) {
      std::fprintf(out, "%-46s %8.1f ms", qPrintable(f.work), f.ours);
      if (f.floor > 0)
        std::fprintf(out, " %8.1f ms %6.2fx", f.floor, f.ours / f.floor);
      else
        std::fprintf(out, " %11s %7s", "", "");
      if (f.oursMiB >= 0 && f.floorMiB > 0)
        std::fprintf(out, " %6.1f MiB %6.1f MiB %6.2fx", f.oursMiB, f.floorMiB, f.oursMiB / f.floorMiB);
      std::fprintf(out, "\n");
    }
  }

private:
  std::vector<Figure> figures_;
};

}  // namespace bench
