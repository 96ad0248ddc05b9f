#pragma once
#include <QString>

// Writes a fresh database file <program dir>/<name>.db holding what `sql` creates, the way the
// demo generator does; the embedded provider itself never creates a file.
void CreateDatabase(const QString &name, const char *sql);

// Runs `sql` on a database file with SQLite alone, outside the provider.
void RunRaw(const QString &name, const char *sql);

// The single value `sql` gives, read with SQLite alone, as text ("NULL" for Null).
QString QueryRaw(const QString &name, const char *sql);
