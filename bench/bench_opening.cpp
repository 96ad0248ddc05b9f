/*
 * Builds the opening every bench command shares and runs measured works in interleaved rounds. The
 * constructor checks the size and round count, sets the demo's last day, times the making of the
 * demo database in the temporary directory, and sets file_ and the unattended run only once all of
 * that has succeeded, so ok() stays false after any early return. processParams points the demo's
 * parameters at that database by full path. InterleavedMedians runs each work once per round and
 * reduces each to its medians.
 */
#include "bench_opening.h"

#include <QDir>
#include <cstdio>

#include "bench_demo.h"
#include "bench_timing.h"

namespace bench {

Opening::Opening(const char *command, const QStringList &args, const Size &size) {
  documentos_ = IntOption(args, QStringLiteral("--documentos"), size.documentos);
  const long long vueltas = IntOption(args, QStringLiteral("--vueltas"), size.vueltas);
  if (documentos_ <= 0 || documentos_ > size.most || vueltas <= 0 || vueltas > 100) {
    std::fprintf(stderr, "%s: --documentos N (1 a %lld) y --vueltas R (1 a 100)\n", command, size.most);
    return;
  }
  vueltas_ = int(vueltas);
  const QDate today = QDate::currentDate();
  // Day 89 after the first closes a 90-day span that begins on the first. With March 1 of a
  // non-leap year, that is 31 + 30 + 28 days later: May 29.
  hoy_ = QDate(today.year(), today.month(), 1).addDays(89);
  QString file;
  createMs_ = TimeMs([&] {
    file = CreateDemoIn(dir_, {.documentos = int(documentos_), .clientes = size.clientes, .hoy = hoy_});
  });
  if (file.isEmpty()) {
    std::fprintf(stderr, "%s: no se pudo crear la base de demostracion\n", command);
    return;
  }
  file_ = file;
  run_ = std::make_unique<UnattendedRun>();
  std::printf("%s: %lld comprobantes en la base (creada en %.1f s), mediana de %d vueltas\n", command,
              documentos_, createMs_ / 1000, vueltas_);
}

QString Opening::processParams() const {
  return QString(kDemoParams)
      .replace(QStringLiteral("@DbName=DEMO"),
               QStringLiteral("@DbName=") + QDir(dir_.path()).filePath("DEMO"));
}

std::vector<Sample> InterleavedMedians(int rounds, const std::vector<std::function<Sample()>> &works) {
  std::vector<std::vector<double>> wall(works.size()), cpu(works.size());
  std::vector<bool> cpuKnown(works.size(), true);
  for (int r = 0; r < rounds; ++r)
    for (size_t i = 0; i < works.size(); ++i) {
      const Sample s = works[i]();
      wall[i].push_back(s.ms);
      cpu[i].push_back(s.cpuMs);
      // A single negative CPU reading makes that work's CPU median -1.
      cpuKnown[i] = cpuKnown[i] && s.cpuMs >= 0;
    }
  std::vector<Sample> medians;
  for (size_t i = 0; i < works.size(); ++i)
    medians.push_back({Median(wall[i]), cpuKnown[i] ? Median(cpu[i]) : -1});
  return medians;
}

}  // namespace bench
