#pragma once
// Programs run to their end as whole processes: the program itself and the floors beside it in the
// build's folder. Wall time, CPU time and peak resident memory from the kernel; a floor's own timing
// of its work from the line it writes last on standard error ("ms=T cpu=C filas=N").
#include <QString>
#include <QStringList>

#include "bench_timing.h"

namespace bench {

struct ProcessRun {
  bool ok = false;    // exit status 0
  double ms = 0;      // wall time, start to end
  double cpuMs = -1;  // CPU time, user and system
  double peakMiB = 0;
  double workMs = -1;  // the floor's own timing of its work; -1 when it wrote none
  double workCpuMs = -1;
  long rows = -1;  // the rows the floor reports

  Sample whole() const { return {ms, cpuMs}; }
  Sample work() const { return {workMs, workCpuMs}; }
};

// Runs `argv` with its standard output into the file `out` (its standard error into `out` + ".err").
ProcessRun RunProcess(const QStringList &argv, const QString &out);

// The full path of a program built beside zdlv-bench.
QString Beside(const QString &program);

}  // namespace bench
