#pragma once
#include <QDate>
#include <QString>
#include <cstdint>

#include "sqlite_file.h"  // DemoError

namespace demo {

struct Options {
  int documentos = 2000;
  int clientes = 200;
  std::uint64_t semilla = 1;
  QDate hoy;            // last day of the 90-day window; invalid means today
  bool forzar = false;  // replace existing files
};

// File name of the statistics database that sits beside a company database file.
QString StatisticsFileFor(const QString &companyFile);

// Writes the demo company database into `file` and QV_ESTADISTICAS.db beside it. The same
// options give the same content. An existing company file is an error unless `forzar`; an
// existing statistics database is kept (only its "TimeOut" key is added when missing) unless
// `forzar`. Throws DemoError with a Spanish message.
void CreateDemoDatabase(const QString &file, const Options &options);

}  // namespace demo
