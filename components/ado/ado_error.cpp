/*
 * Maps ADO error numbers to ADO's English texts through a fixed table and raises them as
 * runtime::RuntimeError carrying the number, the text and the naming source.
 */
#include "ado_error.h"

#include "runtime_error.h"

namespace ado {
namespace {

struct Message {
  long number;
  const char *text;
};

// Searched front to back by AdoErrorText; each number appears once, so the order of entries does
// not matter.
const Message kMessages[] = {
    {3021,
     "Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a "
     "current "
     "record."},
    {3219, "Operation is not allowed in this context."},
    {3251,
     "Current Recordset does not support updating. This may be a limitation of the provider, or of the "
     "selected "
     "locktype."},
    {3265, "Item cannot be found in the collection corresponding to the requested name or ordinal."},
    {3704, "Operation is not allowed when the object is closed."},
    {3705, "Operation is not allowed when the object is open."},
    {3709,
     "The connection cannot be used to perform this operation. It is either closed or invalid in this "
     "context."},
    {-2147217864,
     "Row cannot be located for updating. Some values may have been changed since it was last read."},
    {-2147217887, "Multiple-step operation generated errors. Check each status value."},
};

}  // namespace

QString AdoErrorText(long number) {
  for (const Message &m : kMessages)
    if (m.number == number) return QString::fromUtf8(m.text);
  // An unlisted number gives an empty text, so RaiseAdoError still raises that number, only
  // without a message.
  return {};
}

void RaiseAdoError(long number, const QString &source) {
  throw runtime::RuntimeError(number, AdoErrorText(number), source);
}

}  // namespace ado
