#pragma once
#include <memory>

#include "provider.h"

namespace ado {

// The provider a connection string calls for: the embedded engine when the server is SQLITE,
// ODBC for every other server string. Access (Jet) databases raise a ProviderError: there is
// no engine for them on this platform.
std::unique_ptr<Provider> MakeProvider(const ConnectionString &cs);

}  // namespace ado
