#pragma once
// The plainest list model a Qt program would write: rows of texts in a vector, a tick per row in
// the first column. The baseline the program's own list is measured against, in the same view class.
#include <QAbstractTableModel>
#include <QStringList>
#include <vector>

namespace bench {

class VectorModel final : public QAbstractTableModel {
public:
  explicit VectorModel(QStringList headers) : headers_(std::move(headers)) {}

  void setRows(std::vector<QStringList> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    ticks_.assign(rows_.size(), false);
    endResetModel();
  }

  int rowCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : int(rows_.size());
  }
  int columnCount(const QModelIndex &parent = {}) const override {
    return parent.isValid() ? 0 : int(headers_.size());
  }
  QVariant data(const QModelIndex &index, int role) const override {
    if (role == Qt::DisplayRole) return rows_[size_t(index.row())].value(index.column());
    if (role == Qt::CheckStateRole && index.column() == 0)
      return ticks_[size_t(index.row())] ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  QVariant headerData(int section, Qt::Orientation o, int role) const override {
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return headers_.value(section);
    return {};
  }
  Qt::ItemFlags flags(const QModelIndex &index) const override {
    return QAbstractTableModel::flags(index) |
           (index.column() == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
  }

private:
  QStringList headers_;
  std::vector<QStringList> rows_;
  std::vector<bool> ticks_;
};

}  // namespace bench
