#pragma once
#include <memory>

#include "provider.h"

namespace ado {

// The provider for SQL Server and Oracle connection strings, on the unixODBC C API.
std::unique_ptr<Provider> MakeOdbcProvider();

}  // namespace ado
