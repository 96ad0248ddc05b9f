#pragma once
#include <QString>
#include <optional>

#include "provider.h"

namespace ado::embedded {

// The ADO type, defined size, precision and scale of a declared column type as SQL Server
// would report them ("varchar(50)" -> adVarChar, 50); nullopt for a type it does not know or an
// expression without a declared type, whose type then comes from its values. The name is left empty.
std::optional<Column> ColumnOfDeclaredType(const QString &declared);

}  // namespace ado::embedded
