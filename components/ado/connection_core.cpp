/*
 * Implements ConnectionCore's open-provider check and the turning of a provider failure into
 * Errors plus a raised RuntimeError.
 */
#include "connection_core.h"

#include "ado_error.h"
#include "runtime_error.h"

namespace ado::detail {

Provider &ConnectionCore::openProvider(long closedError, const QString &source) {
  if (!isOpen()) RaiseAdoError(closedError, source);
  return *provider;
}

void ConnectionCore::raise(const ProviderError &e) {
  errors.items_ = e.items;
  for (const ErrorItem &item : e.items)
    if (item.nativeError == 11 && provider) provider->close();
  const ErrorItem first = e.items.value(0);
  throw runtime::RuntimeError(e.number, first.description, first.source);
}

}  // namespace ado::detail
