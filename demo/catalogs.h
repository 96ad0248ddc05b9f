#pragma once
#include <QDate>

namespace demo {

class Random;
class SqliteFile;
struct MasterData;

// Document types, accounts, cost centres, positions and the small code tables of the lookups.
void WriteCatalogs(SqliteFile &file, Random &random, const MasterData &data, const QDate &hoy);

// Settings, users with their per-user settings, the menu and the users' tasks.
void WriteSettingsAndUsers(SqliteFile &file, const MasterData &data, const QDate &hoy);

// The statistics database's settings.
void WriteStatisticsSettings(SqliteFile &file);

}  // namespace demo
