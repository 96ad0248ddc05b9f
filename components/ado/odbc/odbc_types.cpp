/*
 * Turns ODBC column descriptions into ADO type codes and DefinedSize values, and says which ADO
 * codes count as numeric. AdoTypeFor picks the ADO type from the SQL type code, with the driver's
 * type name settling money. DefinedSizeFor then derives the size from that ADO type, using the
 * driver's column size only for types without a fixed storage size.
 */
#include "odbc_types.h"

#include <sqlext.h>

#include "provider.h"

namespace ado::odbc {

namespace {
// SQL Server types the Microsoft and FreeTDS drivers report with driver-specific codes.
constexpr SQLSMALLINT kSsVariant = -150;
constexpr SQLSMALLINT kSsXml = -152;
constexpr SQLSMALLINT kSsTime2 = -154;
constexpr SQLSMALLINT kSsTimestampOffset = -155;
}  // namespace

int AdoTypeFor(SQLSMALLINT sqlType, const QString &typeName) {
  // The name is trimmed and lowercased first, so "MONEY " and "smallmoney" both give adCurrency
  // before the SQL type code, which would otherwise map money to adNumeric, is looked at.
  const QString name = typeName.trimmed().toLower();
  if (name == QLatin1String("money") || name == QLatin1String("smallmoney")) return adCurrency;
  switch (sqlType) {
    case SQL_CHAR:
      return adChar;
    case SQL_VARCHAR:
      return adVarChar;
    case SQL_LONGVARCHAR:
      return adLongVarChar;
    case SQL_WCHAR:
      return adWChar;
    case SQL_WVARCHAR:
      return adVarWChar;
    case SQL_WLONGVARCHAR:
    case kSsXml:
      return adLongVarWChar;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return adNumeric;
    case SQL_SMALLINT:
      return adSmallInt;
    case SQL_INTEGER:
      return adInteger;
    case SQL_TINYINT:
      return adTinyInt;
    case SQL_BIGINT:
      return adBigInt;
    case SQL_BIT:
      return adBoolean;
    case SQL_REAL:
      return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE:
      return adDouble;
    case SQL_TYPE_DATE:
    case SQL_DATE:
      return adDBDate;
    case SQL_TYPE_TIME:
    case SQL_TIME:
    case kSsTime2:
      return adDBTime;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP:
    case kSsTimestampOffset:
      return adDBTimeStamp;
    case SQL_BINARY:
      return adBinary;
    case SQL_VARBINARY:
      return adVarBinary;
    case SQL_LONGVARBINARY:
      return adLongVarBinary;
    case SQL_GUID:
      return adGUID;
    case kSsVariant:
      return adVariant;
    // Any code not listed, including other driver-specific codes, is treated as variable-length
    // Unicode text.
    default:
      return adVarWChar;
  }
}

long DefinedSizeFor(int adoType, SQLULEN columnSize) {
  switch (adoType) {
    case adTinyInt:
      return 1;
    case adSmallInt:
    case adBoolean:
      return 2;
    case adInteger:
    case adSingle:
      return 4;
    case adBigInt:
    case adDouble:
    case adCurrency:
      return 8;
    case adDBDate:
    case adDBTime:
      return 6;
    case adDBTimeStamp:
    case adGUID:
      return 16;
    case adNumeric:
      return 19;
    default:
      break;
  }
  // Unbounded types (varchar(max), text) report 0 or a huge size.
  constexpr SQLULEN kUnbounded = 2147483647UL;
  // Text, binary and other unlisted types fall through to here. Example: a varchar(max) reporting
  // 0, or a size above the largest signed 32-bit value, gets 2147483647; a varchar(50) gets 50.
  if (columnSize == 0 || columnSize > kUnbounded) return long(kUnbounded);
  return long(columnSize);
}

bool IsNumericType(int adoType) {
  switch (adoType) {
    case adSmallInt:
    case adInteger:
    case adSingle:
    case adDouble:
    case adCurrency:
    case adDecimal:
    case adTinyInt:
    case adBigInt:
    case adNumeric:
      return true;
    default:
      return false;
  }
}

}  // namespace ado::odbc
