/*
 * Fields hold no data of their own: each accessor reads the column description or value at its
 * index from the owning Recordset, which also applies edits. Fields finds a Field by zero-based
 * position or by name in any letter case, and ColumnIndex runs the same name search over a bare
 * column list. Any miss raises 3265 with source ADODB.Fields.
 */
#include "field.h"

#include "ado_error.h"
#include "provider.h"
#include "recordset.h"
#include "runtime_error.h"

namespace ado {

QString Field::Name() const {
  return owner_->column(index_).name;
}
int Field::Type() const {
  return owner_->column(index_).type;
}
long Field::DefinedSize() const {
  return owner_->column(index_).definedSize;
}
int Field::Precision() const {
  return owner_->column(index_).precision;
}
int Field::NumericScale() const {
  return owner_->column(index_).numericScale;
}
QVariant Field::Value() const {
  return owner_->value(index_);
}
QVariant Field::OriginalValue() const {
  return owner_->originalValue(index_);
}
void Field::SetValue(const QVariant &value) {
  owner_->setValue(index_, value);
}

Field &Fields::Item(int index) {
  if (index < 0 || index >= int(fields_.size()))
    RaiseAdoError(runtime::err::ItemNotFound, QStringLiteral("ADODB.Fields"));
  return fields_[index];
}

Field &Fields::Item(const QString &name) {
  // The first match wins when two columns differ only in letter case.
  for (Field &f : fields_)
    if (f.Name().compare(name, Qt::CaseInsensitive) == 0) return f;
  RaiseAdoError(runtime::err::ItemNotFound, QStringLiteral("ADODB.Fields"));
}

int ColumnIndex(const QList<Column> &columns, QLatin1StringView name) {
  for (qsizetype i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  RaiseAdoError(runtime::err::ItemNotFound, QStringLiteral("ADODB.Fields"));
}

}  // namespace ado
