#pragma once
// The list view of the forms (ListView1, ListView2, the pickers' lists): a QTreeView over a
// ListModel, driven with the names of VB's ListView. Rows are numbered from 0 in display order;
// column 0 is the item's text and column i its SubItems(i).
#include <QHash>
#include <QTreeView>

#include "list_model.h"

namespace ui {

enum ListSortOrder : int { lvwAscending = 0, lvwDescending = 1 };

class ListView : public QTreeView {
  Q_OBJECT
public:
  explicit ListView(QWidget *parent = nullptr);
  ~ListView() override;

  ListModel *items() const { return model_; }

  // ColumnHeaders. Widths in twips; a width of 0 hides the column.
  int AddColumnHeader(const QString &text, double widthTwips = 1440,
                      ColumnAlignment alignment = lvwColumnLeft);
  void ClearColumnHeaders();
  int ColumnHeaderCount() const { return model_->columnCount(); }
  int ColumnWidth(int column) const;
  void SetColumnWidth(int column, double widthTwips);

  // ListItems.
  int AddItem(const QString &text, const QStringList &subItems = {}, const QString &key = {});
  void AppendItems(QList<QStringList> &&rows) { model_->appendRows(std::move(rows)); }
  void AppendItems(RowBatch &&rows) { model_->appendRows(std::move(rows)); }
  void RemoveItem(int row);
  void Clear() { model_->clear(); }
  int Count() const { return model_->count(); }
  QString Text(int row) const { return model_->text(row, 0); }
  void SetText(int row, const QString &text) { model_->setText(row, 0, text); }
  QString SubItems(int row, int i) const { return model_->text(row, i); }
  void SetSubItems(int row, int i, const QString &text) { model_->setText(row, i, text); }
  QString Key(int row) const { return model_->key(row); }
  QString ItemTag(int row) const { return model_->tag(row); }
  void SetItemTag(int row, const QString &tag) { model_->setTag(row, tag); }
  bool Checked(int row) const { return model_->checked(row); }
  void SetChecked(int row, bool on) { model_->setChecked(row, on); }
  // Colour and bold of the whole row, or of one cell (i = 0 is the item's own text).
  void SetItemForeColor(int row, const QColor &color) { model_->setRowForeColor(row, color); }
  void SetItemBold(int row, bool bold) { model_->setRowBold(row, bold); }
  void SetSubItemForeColor(int row, int i, const QColor &color) { model_->setCellForeColor(row, i, color); }
  void SetSubItemBold(int row, int i, bool bold) { model_->setCellBold(row, i, bold); }

  // Sorting by displayed text. Setting SortKey or SortOrder while Sorted sorts again.
  int SortKey() const { return model_->sortKey(); }
  void SetSortKey(int column);
  ListSortOrder SortOrder() const;
  void SetSortOrder(ListSortOrder order);
  bool Sorted() const { return model_->sorted(); }
  void SetSorted(bool sorted);
  // A header click sorts by that column (again: the other way) before ColumnClick is raised.
  // Forms that sort on their own in ColumnClick turn this off.
  bool SortsOnColumnClick() const { return sortsOnColumnClick_; }
  void SetSortsOnColumnClick(bool on) { sortsOnColumnClick_ = on; }

  // Selection: the current row when it is selected, -1 when none.
  int SelectedItem() const;
  void SetSelectedItem(int row);  // -1 clears the selection
  void EnsureVisible(int row);

  bool Checkboxes() const { return model_->checkboxes(); }
  void SetCheckboxes(bool on) { model_->setCheckboxes(on); }
  bool FullRowSelect() const { return fullRowSelect_; }
  void SetFullRowSelect(bool on);
  bool GridLines() const { return gridLines_; }
  void SetGridLines(bool on);
  // Hide the highlight while the list has no focus.
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool on);
  bool MultiSelect() const;
  void SetMultiSelect(bool on);
  // Columns that share the width the window gives beyond the columns' own widths, in equal parts.
  // ColumnWidth keeps reporting a column's own width, so a stored layout does not grow.
  void SetGrowColumns(const QList<int> &columns);

Q_SIGNALS:
  void ItemCheck(int row, bool checked);  // the operator ticked or unticked a row
  void ItemClick(int row);
  void DblClick(int row);
  void ColumnClick(int column);

protected:
  void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
  void focusInEvent(QFocusEvent *event) override;
  void focusOutEvent(QFocusEvent *event) override;
  // Space ticks or unticks the current row whichever of its cells is current.
  void keyPressEvent(QKeyEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  class Delegate;
  void onHeaderClicked(int column);
  void syncSortIndicator();
  void shareExtraWidth();

  ListModel *model_;
  bool sortsOnColumnClick_ = true;
  bool fullRowSelect_ = true;
  bool gridLines_ = false;
  bool hideSelection_ = false;
  QList<int> growColumns_;
  QHash<int, int> grown_;  // pixels a grow column has beyond its own width
  bool sharing_ = false;
};

}  // namespace ui
