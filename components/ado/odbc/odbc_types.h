#pragma once
// How ODBC column descriptions become ADO field types and sizes.
#include <sql.h>

#include <QString>

namespace ado::odbc {

// ADO DataTypeEnum code for an ODBC SQL type; the driver's type name settles the cases the
// SQL type cannot tell (SQL Server money arrives as DECIMAL(19,4)).
int AdoTypeFor(SQLSMALLINT sqlType, const QString &typeName);

// ADO DefinedSize: characters or bytes for text and binary (the driver's column size),
// the storage size for fixed-size types.
long DefinedSizeFor(int adoType, SQLULEN columnSize);

bool IsNumericType(int adoType);

}  // namespace ado::odbc
