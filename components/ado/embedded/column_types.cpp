/*
 * Turns a column's declared type text into the ADO column description SQL Server would report.
 * ReadDeclaredType splits the text into a base name and up to two numbers, finds the base in a
 * fixed table, and takes the table's size, precision and scale, except where the table holds -1,
 * which defers to the numbers written. ColumnOfDeclaredType keeps each answer, nullopt included,
 * in a per-thread cache keyed by the exact text.
 */
#include "column_types.h"

#include <QHash>
#include <QRegularExpression>

namespace ado::embedded {
namespace {

constexpr long kLongText = 2147483647;
constexpr long kLongWideText = 1073741823;

// An entry of -1 is filled from the declaration; any other value is reported as it stands,
// whatever numbers were written.
struct Known {
  int type;
  long size;      // -1: the declared length
  int precision;  // -1: the declared precision
  int scale;      // -1: the declared scale
};

const QHash<QString, Known> &knownTypes() {
  static const QHash<QString, Known> types = {
      {"varchar", {adVarChar, -1, 0, 0}},
      {"character varying", {adVarChar, -1, 0, 0}},
      {"nvarchar", {adVarWChar, -1, 0, 0}},
      {"char", {adChar, -1, 0, 0}},
      {"character", {adChar, -1, 0, 0}},
      {"nchar", {adWChar, -1, 0, 0}},
      {"text", {adLongVarChar, kLongText, 0, 0}},
      {"ntext", {adLongVarWChar, kLongWideText, 0, 0}},
      {"int", {adInteger, 4, 10, 0}},
      {"integer", {adInteger, 4, 10, 0}},
      {"smallint", {adSmallInt, 2, 5, 0}},
      {"tinyint", {adTinyInt, 1, 3, 0}},
      {"bigint", {adBigInt, 8, 19, 0}},
      {"bit", {adBoolean, 2, 0, 0}},
      {"boolean", {adBoolean, 2, 0, 0}},
      {"float", {adDouble, 8, 15, 0}},
      {"double", {adDouble, 8, 15, 0}},
      {"double precision", {adDouble, 8, 15, 0}},
      {"real", {adSingle, 4, 7, 0}},
      {"money", {adCurrency, 8, 19, 4}},
      {"smallmoney", {adCurrency, 4, 10, 4}},
      {"decimal", {adNumeric, 19, -1, -1}},
      {"numeric", {adNumeric, 19, -1, -1}},
      {"datetime", {adDBTimeStamp, 16, 23, 3}},
      {"smalldatetime", {adDBTimeStamp, 16, 16, 0}},
      {"date", {adDBTimeStamp, 16, 10, 0}},
      {"uniqueidentifier", {adGUID, 16, 0, 0}},
      {"binary", {adBinary, -1, 0, 0}},
      {"varbinary", {adVarBinary, -1, 0, 0}},
      {"image", {adLongVarBinary, kLongText, 0, 0}},
      {"blob", {adLongVarBinary, kLongText, 0, 0}},
  };
  return types;
}

std::optional<Column> ReadDeclaredType(const QString &declared) {
  static const QRegularExpression re(
      QStringLiteral("^\\s*([a-z ]*[a-z])\\s*(?:\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\))?\\s*$"),
      QRegularExpression::CaseInsensitiveOption);
  const auto m = re.match(declared);
  if (!m.hasMatch()) return std::nullopt;
  // Lowering and collapsing blanks lets "DOUBLE   Precision" find "double precision"; the pattern
  // already keeps blanks off both ends.
  const QString base = m.captured(1).toLower().simplified();
  const auto known = knownTypes().constFind(base);
  if (known == knownTypes().constEnd()) return std::nullopt;
  const QString length = m.captured(2);
  Column c;
  c.type = known->type;
  c.definedSize = known->size;
  c.precision = known->precision;
  c.numericScale = known->scale;
  // Each -1 field takes the first number, or a default when none is written: "varchar" alone has
  // size 1, "decimal" alone has precision 18 and scale 0, and "decimal(10,2)" gives size 19,
  // precision 10, scale 2.
  if (c.definedSize < 0) c.definedSize = length.isEmpty() ? 1 : length.toLong();
  if (c.precision < 0) c.precision = length.isEmpty() ? 18 : length.toInt();
  if (c.numericScale < 0) c.numericScale = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
  return c;
}

}  // namespace

std::optional<Column> ColumnOfDeclaredType(const QString &declared) {
  // A database declares a handful of types, read again for every statement's columns.
  thread_local QHash<QString, std::optional<Column>> seen;
  if (const auto found = seen.constFind(declared); found != seen.constEnd()) return *found;
  // The cache is emptied whole once it holds 512 texts, so unusual declarations cannot grow it
  // without bound; "VARCHAR(50)" and "varchar(50)" are separate entries.
  if (seen.size() >= 512) seen.clear();
  return *seen.insert(declared, ReadDeclaredType(declared));
}

}  // namespace ado::embedded
