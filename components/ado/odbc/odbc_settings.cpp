/*
 * Holds one process-wide OdbcSettings behind a mutex: SetOdbcSettings replaces it whole, and
 * CurrentOdbcSettings returns a copy taken under the lock.
 */
#include "odbc_settings.h"

#include <QMutex>

namespace ado {

namespace {
QMutex settingsMutex;
OdbcSettings &Stored() {
  static OdbcSettings settings;
  return settings;
}
}  // namespace

void SetOdbcSettings(const OdbcSettings &settings) {
  QMutexLocker lock(&settingsMutex);
  Stored() = settings;
}

OdbcSettings CurrentOdbcSettings() {
  QMutexLocker lock(&settingsMutex);
  return Stored();
}

}  // namespace ado
