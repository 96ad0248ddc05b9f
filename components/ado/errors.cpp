/*
 * Looks up one provider error item by zero-based position, raising 3265 for any index outside the
 * list.
 */
#include "errors.h"

#include "ado_error.h"
#include "runtime_error.h"

namespace ado {

const ErrorItem &Errors::Item(long index) const {
  if (index < 0 || index >= items_.size())
    RaiseAdoError(runtime::err::ItemNotFound, QStringLiteral("ADODB.Errors"));
  return items_[index];
}

}  // namespace ado
