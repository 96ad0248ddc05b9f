#include "provider_factory.h"

#include <QFileInfo>

#include "embedded_provider.h"
#include "odbc_provider.h"
#include "runtime_error.h"

namespace ado {

std::unique_ptr<Provider> MakeProvider(const ConnectionString &cs) {
  if (cs.isEmbedded()) return MakeEmbeddedProvider();
  if (cs.isJet()) {
    // A missing file is reported as the Jet engine reports it (3024), so that callers can let the
    // operator pick another one; an existing file cannot be opened here.
    const QString file = cs.value(QStringLiteral("Data Source")).trimmed();
    if (!file.isEmpty() && !QFileInfo::exists(file)) {
      const ErrorItem missing{runtime::err::Unspecified,
                              QStringLiteral("No se pudo encontrar el archivo '%1'.").arg(file),
                              QStringLiteral("Microsoft JET Database Engine"), QStringLiteral("3024"), 0};
      throw ProviderError(missing.number, {missing});
    }
    const ErrorItem item{runtime::err::Unspecified,
                         QStringLiteral("Las bases de datos Access no están soportadas en esta plataforma"),
                         QStringLiteral("ADODB.Connection"), QStringLiteral("IM002"), 0};
    throw ProviderError(item.number, {item});
  }
  return MakeOdbcProvider();
}

}  // namespace ado
