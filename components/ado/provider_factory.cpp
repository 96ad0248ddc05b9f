#include "provider_factory.h"

#include "embedded_provider.h"
#include "odbc_provider.h"
#include "runtime_error.h"

namespace ado {

std::unique_ptr<Provider> MakeProvider(const ConnectionString &cs) {
  if (cs.isEmbedded()) return MakeEmbeddedProvider();
  if (cs.isJet()) {
    const ErrorItem item{runtime::err::Unspecified,
                         QStringLiteral("Las bases de datos Access no están soportadas en esta plataforma"),
                         QStringLiteral("ADODB.Connection"), QStringLiteral("IM002"), 0};
    throw ProviderError(item.number, {item});
  }
  return MakeOdbcProvider();
}

}  // namespace ado
