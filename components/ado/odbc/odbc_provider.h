#pragma once
#include <memory>

#include "odbc_settings.h"
#include "provider.h"

namespace ado {

// The provider for SQL Server and Oracle connection strings, on the unixODBC C API.
// Driver names come from CurrentOdbcSettings() at each open.
std::unique_ptr<Provider> MakeOdbcProvider();

}  // namespace ado
