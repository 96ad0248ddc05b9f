#include "odbc_provider.h"

#include "runtime_error.h"

namespace ado {

// Replaced by the real provider.
std::unique_ptr<Provider> MakeOdbcProvider() {
  throw ProviderError(runtime::err::Unspecified,
                      {ErrorItem{runtime::err::Unspecified, QStringLiteral("ODBC provider not built"), {}, {}, 0}});
}

}  // namespace ado
