#pragma once
#include <QVariant>

namespace ado {

// The value a field of ADO type `adoType` holds when it is assigned `value`: text becomes a
// number for numeric fields (regional or "." decimal point) and a date for date fields
// ("dd/mm/yyyy[ hh:mm[:ss]]" or ISO); numbers and dates become text for text fields. Raises
// -2147217887 when the value cannot be one of the field's type.
QVariant CoerceToFieldType(const QVariant &value, int adoType);

}  // namespace ado
