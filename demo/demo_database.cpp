/*
 * Builds the demo company database and the statistics database beside it. CreateDemoDatabase
 * checks the options and paths, then writes the company file in one transaction through
 * WriteCompany, deleting it again if anything throws. Only after that does it create or complete
 * the statistics file. Master data, catalogs and documents each get their own Random seeded from
 * options.semilla, so the same options give the same content.
 */
#include "demo_database.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "catalogs.h"
#include "documents.h"
#include "master_data.h"
#include "random.h"
#include "schema.h"

namespace demo {

namespace {

// Removes the main file and the WAL, shared-memory and journal files beside it. QFile::remove's
// result is ignored, so absent files are simply skipped.
void RemoveDatabaseFiles(const QString &file) {
  for (const char *suffix : {"", "-wal", "-shm", "-journal"}) QFile::remove(file + QLatin1String(suffix));
}

// Returns whether the query yields at least one row. Only the first step is taken.
bool HasRow(SqliteFile &db, const char *sql) {
  sqlite3_stmt *stmt = nullptr;
  if (sqlite3_prepare_v2(db.handle(), sql, -1, &stmt, nullptr) != SQLITE_OK)
    db.Fail(QString::fromLatin1(sql));
  const bool found = sqlite3_step(stmt) == SQLITE_ROW;
  sqlite3_finalize(stmt);
  return found;
}

void WriteCompany(const QString &file, const Options &options, const QDate &hoy) {
  SqliteFile db(file);
  // One transaction without a journal: the file is new and is removed if anything fails.
  db.Exec(QStringLiteral("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-262144;"));
  db.Exec(QStringLiteral("BEGIN"));
  db.Exec(QString::fromUtf8(CompanySchemaSql()));
  // Each part draws from its own sequence, so changing one part leaves the others as they were.
  Random masterRandom(options.semilla);
  const MasterData data = WriteMasterData(db, masterRandom, hoy, options.clientes);
  // XORing with different constants gives catalogs and documents sequences separate from
  // masterRandom's.
  Random catalogRandom(options.semilla ^ 0x5bd1e995ULL);
  WriteCatalogs(db, catalogRandom, data, hoy);
  WriteSettingsAndUsers(db, data, hoy);
  Random documentRandom(options.semilla ^ 0x9e3779b97f4a7c15ULL);
  WriteDocuments(db, documentRandom, data, options.documentos, hoy);
  // Indexes are created after all rows are in, so the inserts do not maintain them.
  db.Exec(QString::fromUtf8(DocumentIndexesSql()));
  db.Exec(QStringLiteral("COMMIT"));
  // ANALYZE runs after COMMIT and gathers statistics for the query planner.
  db.Exec(QStringLiteral("ANALYZE"));
  // Several workstations read the file while one writes, as the program expects.
  db.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

// Without forzar, an existing file is kept: the schema is added only when TA_CONFIGURACION is
// missing, and the settings only when the 'TimeOut' key is missing.
void WriteStatistics(const QString &file, bool forzar) {
  if (forzar) RemoveDatabaseFiles(file);
  SqliteFile db(file);
  db.Exec(QStringLiteral("BEGIN"));
  if (!HasRow(db,
              "SELECT 1 FROM sqlite_master WHERE type='table' AND name='TA_CONFIGURACION' COLLATE NOCASE"))
    db.Exec(QString::fromUtf8(StatisticsSchemaSql()));
  if (!HasRow(db, "SELECT 1 FROM TA_CONFIGURACION WHERE Clave = 'TimeOut'")) WriteStatisticsSettings(db);
  db.Exec(QStringLiteral("COMMIT"));
  db.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
}

}  // namespace

QString StatisticsFileFor(const QString &companyFile) {
  return QFileInfo(companyFile).absoluteDir().filePath(QStringLiteral("QV_ESTADISTICAS.db"));
}

void CreateDemoDatabase(const QString &file, const Options &options) {
  if (options.documentos < 0)
    throw DemoError(QStringLiteral("La cantidad de documentos no puede ser negativa."));
  if (options.clientes < 1 || options.clientes > 1000000)
    throw DemoError(QStringLiteral("La cantidad de clientes debe estar entre 1 y 1000000."));
  const QFileInfo info(file);
  if (!info.absoluteDir().exists())
    throw DemoError(QStringLiteral("No existe la carpeta %1.").arg(info.absolutePath()));
  const QString statistics = StatisticsFileFor(file);
  // Rejects a company path equal to the statistics path, which would make both writers use one
  // file.
  if (info.absoluteFilePath() == QFileInfo(statistics).absoluteFilePath())
    throw DemoError(QStringLiteral("La base de la empresa no puede llamarse QV_ESTADISTICAS.db."));
  if (info.exists()) {
    if (!options.forzar)
      throw DemoError(QStringLiteral("El archivo %1 ya existe. Use --forzar para reemplazarlo.").arg(file));
    RemoveDatabaseFiles(file);
    if (QFileInfo::exists(file))
      throw DemoError(QStringLiteral("No se pudo reemplazar el archivo %1.").arg(file));
  }

  const QDate hoy = options.hoy.isValid() ? options.hoy : QDate::currentDate();
  try {
    WriteCompany(file, options, hoy);
  } catch (...) {
    RemoveDatabaseFiles(file);
    throw;
  }
  WriteStatistics(statistics, options.forzar);
}

}  // namespace demo
