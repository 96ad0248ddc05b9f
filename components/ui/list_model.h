#pragma once
// The rows behind the list views: texts, a tick per row, colour and bold per row or per cell.
// Sized for hundreds of thousands of rows: one record per row with its texts in a CellStore, styles
// kept aside only for the rows and cells that have them, bulk appends in one insertion, sorting by
// displayed text through a collation rank per row (each distinct text is collated once) and a
// counting sort.
#include <QAbstractTableModel>
#include <QCollator>
#include <QColor>
#include <QHash>
#include <QLocale>
#include <QStringList>
#include <vector>

#include "cell_store.h"

namespace ui {

// ColumnHeader alignment, as VB's ListView codes it.
enum ColumnAlignment : int { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };

class ListModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit ListModel(QObject *parent = nullptr);
  ~ListModel() override;

  // Columns.
  int addColumn(const QString &text, ColumnAlignment alignment = lvwColumnLeft);
  void clearColumns();  // the rows stay, with nothing to show until columns come back
  QString columnText(int column) const;
  void setColumnText(int column, const QString &text);
  ColumnAlignment columnAlignment(int column) const;
  void setColumnAlignment(int column, ColumnAlignment alignment);
  // A column of "dd/mm/yyyy[ hh:mm[:ss]]" texts sorts by date (oldest first when ascending);
  // texts that are not dates sort before every date.
  bool columnSortsByDate(int column) const;
  void setColumnSortsByDate(int column, bool byDate);

  // Rows. Cells beyond the row's texts read as empty; texts beyond the columns are kept but not
  // shown. Rows are numbered from 0 in display order; sorting renumbers them.
  int addRow(const QStringList &cells, const QString &key = {});
  int addRow(QStringList &&cells, const QString &key = {});
  // Appends many rows with one insertion (and one sort when the list is kept sorted).
  void appendRows(RowBatch &&rows);
  void appendRows(QList<QStringList> &&rows);
  bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
  void clear();
  int count() const { return static_cast<int>(rows_.size()); }

  QString text(int row, int column = 0) const;
  // A cell's text without a copy, shown column or not (empty beyond the row's texts). Valid until
  // the row changes or the list is cleared.
  QStringView cell(int row, int column) const;
  void setText(int row, int column, const QString &text);
  QStringList rowTexts(int row) const;
  QString key(int row) const;
  void setKey(int row, const QString &key);
  int findKey(const QString &key) const;  // -1 when none
  QString tag(int row) const;
  void setTag(int row, const QString &tag);

  // Ticks. setChecked is the program's change: it does not raise checkedByOperator.
  bool checkboxes() const { return checkboxes_; }
  void setCheckboxes(bool on);
  bool checked(int row) const;
  void setChecked(int row, bool on);
  void setAllChecked(bool on);
  QList<int> checkedRows() const;
  int checkedCount() const;
  // A list without check boxes whose rows all start ticked (the delivered documents) shows its
  // unticked rows struck out in red, so an untick is seen without a box.
  bool marksUnchecked() const { return marksUnchecked_; }
  void setMarksUnchecked(bool on);

  // Colour and bold. A cell's own setting wins over its row's; an invalid colour removes it.
  void setRowForeColor(int row, const QColor &color);
  void setRowBold(int row, bool bold);
  void setCellForeColor(int row, int column, const QColor &color);
  void setCellBold(int row, int column, bool bold);
  QColor foreColor(int row, int column) const;  // invalid when none
  bool bold(int row, int column) const;

  // Sorting by displayed text: locale-aware, case-insensitive, digits compared as text, stable.
  // While `sorted` is on, new rows go to their place.
  bool sorted() const { return sorted_; }
  int sortKey() const { return sortKey_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }
  void setSorting(bool sorted, int sortKey, Qt::SortOrder order);
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  // The collation follows this locale; the C locale collates as Spanish.
  void setCollationLocale(const QLocale &locale);

  // Raise run-time error 35600 for a row or column that does not exist.
  void checkRow(int row) const;
  void checkColumn(int column) const;

  // QAbstractItemModel.
  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
  // The operator ticked or unticked a row through the view.
  void checkedByOperator(int row, bool checked);
  void sortingChanged();

private:
  struct Column {
    QString text;
    ColumnAlignment alignment = lvwColumnLeft;
    bool sortsByDate = false;
  };
  enum RowFlag : quint8 { Checked = 1, HasForeColor = 2, Bold = 4, HasCellStyle = 8 };
  struct Row {
    CellStore::Record cells = nullptr;
    QString key;
    QRgb foreColor = 0;
    quint32 id = 0;
    quint8 flags = 0;
  };
  struct CellStyle {
    QRgb foreColor = 0;
    bool hasForeColor = false;
    signed char bold = -1;  // -1 follows the row
  };

  void checkCell(int row, int column) const;
  bool struckOut(const Row &r) const { return marksUnchecked_ && !checkboxes_ && !(r.flags & Checked); }
  static quint64 cellId(quint32 rowId, int column) { return (quint64(rowId) << 16) | quint64(column); }
  CellStyle *cellStyle(int row, int column, bool create);
  const CellStyle *cellStyle(int row, int column) const;
  void dropRowExtras(const Row &r);
  int sortedPosition(const QString &text) const;
  // The text the column's order is decided on: the text itself, or a date written year first.
  QString sortText(int column, QStringView text) const;
  void ensureRanks(int column);
  void dropRanks();
  void sortRows();
  void emitRowChanged(int row, const QList<int> &roles);
  void rebuildCollator();

  QList<Column> columns_;
  CellStore store_;
  std::vector<Row> rows_;
  quint32 nextId_ = 0;
  QHash<quint64, CellStyle> cellStyles_;
  QHash<quint32, QString> tags_;
  bool checkboxes_ = false;
  bool marksUnchecked_ = false;
  bool sorted_ = false;
  int sortKey_ = 0;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QLocale collationLocale_;
  QCollator collator_;
  // Collation rank of each row's text in column ranksColumn_ (equal texts, equal ranks), in row
  // order; dropped when rows come or that column changes.
  std::vector<quint32> ranks_;
  quint32 rankCount_ = 0;
  int ranksColumn_ = -1;
};

}  // namespace ui
