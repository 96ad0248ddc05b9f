#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace ado {

class Recordset;
struct Column;

// One column of a recordset, read at the recordset's current record.
class Field {
public:
  QString Name() const;
  int Type() const;  // ADO DataTypeEnum code
  long DefinedSize() const;
  int Precision() const;
  int NumericScale() const;

  // 3021 without a current record. Null is runtime::Null().
  QVariant Value() const;
  // The value as read from the database (before the pending edit).
  QVariant OriginalValue() const;
  // Starts or continues the edit of the current record. 3251 on a read-only recordset, 3021
  // without a current record, -2147217887 for a value the field's type cannot hold (text that
  // is no number in a numeric field, no date in a date field).
  void SetValue(const QVariant &value);

private:
  friend class Recordset;
  Field(Recordset *owner, int index) : owner_(owner), index_(index) {}
  Recordset *owner_;
  int index_;
};

// The Fields collection: by position or by name, without regard to case.
class Fields {
public:
  long Count() const { return long(fields_.size()); }
  Field &Item(int index);            // 3265 when there is none
  Field &Item(const QString &name);  // 3265 when there is none

private:
  friend class Recordset;
  std::vector<Field> fields_;
};

// The index of the column named `name`, in any letter case, among the columns of rows read as they
// come; 3265 when there is none, as Fields::Item.
int ColumnIndex(const QList<Column> &columns, QLatin1StringView name);

}  // namespace ado
