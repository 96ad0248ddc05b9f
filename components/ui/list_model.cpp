/*
 * Holds the rows behind Qt list views. Each row is a small record that points to its texts in a
 * CellStore and carries a key, an id, flags and an optional colour. Tags and per-cell styles live
 * in hashes keyed by the row id, so they stay with the row when sorting moves it. Public calls
 * validate indexes by throwing runtime errors, then emit change signals only for the cells that
 * are shown. Sorting collates each distinct text of the sort column once into a cached rank per
 * row, then reorders rows and persistent indexes with a counting sort on those ranks.
 */
#include "list_model.h"

#include <QBrush>
#include <QFont>
#include <algorithm>
#include <numeric>

#include "runtime_error.h"

namespace ui {

namespace {
constexpr long kIndexOutOfBounds = 35600;
constexpr long kInvalidPropertyValue = 380;

// The vertical part is always centred; any value other than right or center falls back to left.
Qt::Alignment ToQt(ColumnAlignment a) {
  switch (a) {
    case lvwColumnRight:
      return Qt::AlignRight | Qt::AlignVCenter;
    case lvwColumnCenter:
      return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
      return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Foreground for rows that struckOut reports: unticked rows of a marksUnchecked list that has no
// check boxes.
const QColor kUncheckedColor(200, 0, 0);

// Both fonts are built once on the first call, so data() hands out a shared font instead of
// building one per cell; they set only strike-out and weight.
const QFont &StruckFont(bool bold) {
  static const QFont plain = [] {
    QFont f;
    f.setStrikeOut(true);
    return f;
  }();
  static const QFont heavy = [] {
    QFont f;
    f.setStrikeOut(true);
    f.setBold(true);
    return f;
  }();
  return bold ? heavy : plain;
}

const QFont &BoldFont() {
  // Only the weight is set, so the view's own font supplies the rest.
  static const QFont font = [] {
    QFont f;
    f.setBold(true);
    return f;
  }();
  return font;
}
}  // namespace

// The collator is built at once, so sorting works before any setCollationLocale call.
ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent), collationLocale_(QLocale()) {
  rebuildCollator();
}

ListModel::~ListModel() = default;

void ListModel::rebuildCollator() {
  QLocale locale = collationLocale_;
  // The C locale is swapped for Spanish (Spain) before the collator is built; any other locale is
  // used as given.
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::Spanish, QLocale::Spain);
  collator_ = QCollator(locale);
  collator_.setCaseSensitivity(Qt::CaseInsensitive);
  // Digits compare as text, so "10" sorts before "9" in ascending order.
  collator_.setNumericMode(false);
  collator_.setIgnorePunctuation(false);
  // The cached ranks came from the old collator, so they are dropped and rebuilt on the next sort.
  dropRanks();
}

void ListModel::dropRanks() {
  // A ranksColumn_ of -1 means no ranks are cached; ensureRanks rebuilds them and removeRows skips
  // them.
  ranks_.clear();
  ranksColumn_ = -1;
}

void ListModel::setCollationLocale(const QLocale &locale) {
  collationLocale_ = locale;
  rebuildCollator();
}

// ---- columns ----

int ListModel::addColumn(const QString &text, ColumnAlignment alignment) {
  // New columns always go at the end, so the returned index is the old column count.
  const int column = static_cast<int>(columns_.size());
  beginInsertColumns({}, column, column);
  columns_.append(Column{text, alignment, false});
  endInsertColumns();
  return column;
}

void ListModel::clearColumns() {
  // Rows and their texts survive; the reset makes views drop every index. Ranks go because
  // sortText depends on the column settings.
  beginResetModel();
  columns_.clear();
  dropRanks();
  endResetModel();
}

QString ListModel::columnText(int column) const {
  checkColumn(column);
  return columns_[column].text;
}

void ListModel::setColumnText(int column, const QString &text) {
  checkColumn(column);
  columns_[column].text = text;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

ColumnAlignment ListModel::columnAlignment(int column) const {
  checkColumn(column);
  return columns_[column].alignment;
}

void ListModel::setColumnAlignment(int column, ColumnAlignment alignment) {
  checkColumn(column);
  columns_[column].alignment = alignment;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
  // Alignment is also served per cell, so every row of the column is refreshed; an empty list is
  // skipped because index(-1, …) would be invalid.
  if (!rows_.empty())
    Q_EMIT dataChanged(index(0, column), index(count() - 1, column), {Qt::TextAlignmentRole});
}

bool ListModel::columnSortsByDate(int column) const {
  checkColumn(column);
  return columns_[column].sortsByDate;
}

void ListModel::setColumnSortsByDate(int column, bool byDate) {
  checkColumn(column);
  // An unchanged setting returns early, so nothing is re-sorted.
  if (columns_[column].sortsByDate == byDate) return;
  columns_[column].sortsByDate = byDate;
  // The cached ranks were built from the old sort text of this column.
  if (column == ranksColumn_) dropRanks();
  if (sorted_ && sortKey_ == column) sortRows();
}

// ---- rows ----

void ListModel::checkRow(int row) const {
  // Index errors use kIndexOutOfBounds; checkCell raises kInvalidPropertyValue for a bad column
  // instead.
  if (row < 0 || row >= count()) throw runtime::RuntimeError(kIndexOutOfBounds, "Index out of bounds");
}

void ListModel::checkColumn(int column) const {
  if (column < 0 || column >= columns_.size())
    throw runtime::RuntimeError(kIndexOutOfBounds, "Index out of bounds");
}

void ListModel::checkCell(int row, int column) const {
  checkRow(row);
  // Column 0 always passes, even with no columns, so the first text can be read or set on a
  // column-less list. Any column above 0 must exist.
  if (column < 0 || (column > 0 && column >= columns_.size()))
    throw runtime::RuntimeError(kInvalidPropertyValue, "Invalid property value");
}

int ListModel::addRow(const QStringList &cells, const QString &key) {
  // The list is copied and passed to the move overload.
  return addRow(QStringList(cells), key);
}

int ListModel::addRow(QStringList &&cells, const QString &key) {
  // While sorted, a binary search on the sort column finds the slot. A missing cell reads as empty
  // through value(). Otherwise the row is appended.
  const int row = sorted_ ? sortedPosition(cells.value(sortKey_)) : count();
  beginInsertRows({}, row, row);
  Row r;
  r.cells = store_.add(cells);
  r.key = key;
  // The id comes from a counter that restarts only in clear(). It keys tags and cell styles, so
  // they follow the row while its index shifts.
  r.id = nextId_++;
  rows_.insert(rows_.begin() + row, std::move(r));
  // Inserting shifts the rows, so cached ranks no longer line up with them.
  dropRanks();
  endInsertRows();
  return row;
}

// The lists are packed into one batch and passed on; the caller's list is left empty.
void ListModel::appendRows(QList<QStringList> &&newRows) {
  RowBatch batch;
  for (const QStringList &cells : newRows) batch.add(cells);
  newRows.clear();
  appendRows(std::move(batch));
}

void ListModel::appendRows(RowBatch &&newRows) {
  // An empty batch changes nothing and emits no signals.
  if (newRows.isEmpty()) return;
  const int first = count();
  // One insertion covers the whole batch: 100 rows added after 50 become rows 50 to 149. Batch
  // rows get no key.
  beginInsertRows({}, first, first + static_cast<int>(newRows.size()) - 1);
  store_.adopt(std::move(newRows.store_));
  rows_.reserve(rows_.size() + newRows.records_.size());
  for (CellStore::Record cells : newRows.records_) {
    Row r;
    r.cells = cells;
    r.id = nextId_++;
    rows_.push_back(std::move(r));
  }
  // The batch's store has moved into ours, so its records are cleared with it.
  newRows.records_.clear();
  dropRanks();
  endInsertRows();
  // A sorted list gets one counting sort after the insertion instead of one position search per
  // row.
  if (sorted_) sortRows();
}

void ListModel::dropRowExtras(const Row &r) {
  if (r.flags & HasCellStyle)
    for (int c = 0; c < std::max<int>(1, columns_.size()); ++c) cellStyles_.remove(cellId(r.id, c));
  tags_.remove(r.id);
}

bool ListModel::removeRows(int row, int n, const QModelIndex &parent) {
  // A child parent, a negative start, a non-positive count or a range past the end changes nothing
  // and returns false.
  if (parent.isValid() || row < 0 || n <= 0 || row + n > count()) return false;
  beginRemoveRows({}, row, row + n - 1);
  for (int i = row; i < row + n; ++i) dropRowExtras(rows_[i]);
  rows_.erase(rows_.begin() + row, rows_.begin() + row + n);
  // Cached ranks are cut by the same slice, so they stay aligned and a later sort on that column
  // needs no rebuild.
  if (ranksColumn_ >= 0) ranks_.erase(ranks_.begin() + row, ranks_.begin() + row + n);
  endRemoveRows();
  return true;
}

void ListModel::clear() {
  beginResetModel();
  rows_.clear();
  // shrink_to_fit gives back the memory of a large list, not just its size.
  rows_.shrink_to_fit();
  store_.clear();
  cellStyles_.clear();
  tags_.clear();
  dropRanks();
  ranks_.shrink_to_fit();
  // No row, tag or style with an old id remains, so ids restart at 0.
  nextId_ = 0;
  endResetModel();
}

QString ListModel::text(int row, int column) const {
  checkCell(row, column);
  return CellStore::cell(rows_[row].cells, column).toString();
}

QStringView ListModel::cell(int row, int column) const {
  checkRow(row);
  // Only the row is checked, so columns beyond the shown ones are readable.
  return CellStore::cell(rows_[row].cells, column);
}

void ListModel::setText(int row, int column, const QString &text) {
  checkCell(row, column);
  Row &r = rows_[row];
  // Writing the same text returns early: no new record and no signal.
  if (CellStore::cell(r.cells, column) == text) return;
  // The row is written anew with the one cell changed.
  std::vector<QStringView> cells(size_t(std::max<qsizetype>(CellStore::count(r.cells), column + 1)));
  for (size_t i = 0; i < cells.size(); ++i) cells[i] = CellStore::cell(r.cells, qsizetype(i));
  cells[size_t(column)] = text;
  r.cells = store_.add(cells.data(), qsizetype(cells.size()));
  if (column == ranksColumn_) dropRanks();
  // Only shown columns signal; column 0 of a list without columns has nothing to repaint.
  if (column < columns_.size()) Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::DisplayRole});
}

QStringList ListModel::rowTexts(int row) const {
  checkRow(row);
  QStringList cells = CellStore::texts(rows_[row].cells);
  while (cells.size() < columns_.size()) cells.append(QString());
  return cells;
}

QString ListModel::key(int row) const {
  checkRow(row);
  return rows_[row].key;
}

void ListModel::setKey(int row, const QString &key) {
  checkRow(row);
  rows_[row].key = key;
}

int ListModel::findKey(const QString &key) const {
  // A linear scan in display order; with duplicate keys, the first row wins.
  for (int i = 0; i < count(); ++i)
    if (rows_[i].key == key) return i;
  return -1;
}

QString ListModel::tag(int row) const {
  checkRow(row);
  return tags_.value(rows_[row].id);
}

void ListModel::setTag(int row, const QString &tag) {
  checkRow(row);
  // An empty tag removes the entry, so tags_ holds only rows that have a tag; reading a row
  // without one gives an empty string.
  if (tag.isEmpty())
    tags_.remove(rows_[row].id);
  else
    tags_.insert(rows_[row].id, tag);
}

// ---- ticks ----

void ListModel::setCheckboxes(bool on) {
  if (checkboxes_ == on) return;
  checkboxes_ = on;
  // Every cell is refreshed because the struck-out colour and font of all columns depend on
  // checkboxes_.
  if (!rows_.empty() && !columns_.isEmpty())
    Q_EMIT dataChanged(index(0, 0), index(count() - 1, columnCount() - 1),
                       {Qt::CheckStateRole, Qt::ForegroundRole, Qt::FontRole});
}

void ListModel::setMarksUnchecked(bool on) {
  if (marksUnchecked_ == on) return;
  marksUnchecked_ = on;
  if (!rows_.empty() && !columns_.isEmpty())
    Q_EMIT dataChanged(index(0, 0), index(count() - 1, columnCount() - 1),
                       {Qt::ForegroundRole, Qt::FontRole});
}

bool ListModel::checked(int row) const {
  checkRow(row);
  return rows_[row].flags & Checked;
}

void ListModel::setChecked(int row, bool on) {
  checkRow(row);
  Row &r = rows_[row];
  if (bool(r.flags & Checked) == on) return;
  r.flags ^= Checked;
  if (columns_.isEmpty()) return;
  // Only column 0 holds the tick, unless marksUnchecked_, where the whole row's colour and font
  // change with it.
  const int last = marksUnchecked_ ? columnCount() - 1 : 0;
  Q_EMIT dataChanged(index(row, 0), index(row, last), {Qt::CheckStateRole, Qt::ForegroundRole, Qt::FontRole});
}

void ListModel::setAllChecked(bool on) {
  for (Row &r : rows_) r.flags = on ? (r.flags | Checked) : (r.flags & ~Checked);
  if (!rows_.empty() && !columns_.isEmpty())
    Q_EMIT dataChanged(index(0, 0), index(count() - 1, marksUnchecked_ ? columnCount() - 1 : 0),
                       {Qt::CheckStateRole, Qt::ForegroundRole, Qt::FontRole});
}

QList<int> ListModel::checkedRows() const {
  QList<int> result;
  for (int i = 0; i < count(); ++i)
    if (rows_[i].flags & Checked) result.append(i);
  return result;
}

int ListModel::checkedCount() const {
  return static_cast<int>(
      std::count_if(rows_.begin(), rows_.end(), [](const Row &r) { return r.flags & Checked; }));
}

// ---- colour and bold ----

void ListModel::emitRowChanged(int row, const QList<int> &roles) {
  if (!columns_.isEmpty()) Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), roles);
}

void ListModel::setRowForeColor(int row, const QColor &color) {
  checkRow(row);
  Row &r = rows_[row];
  if (color.isValid()) {
    // An invalid colour only clears the flag; the stored value is then ignored.
    r.foreColor = color.rgba();
    r.flags |= HasForeColor;
  } else {
    r.flags &= ~HasForeColor;
  }
  emitRowChanged(row, {Qt::ForegroundRole});
}

void ListModel::setRowBold(int row, bool on) {
  checkRow(row);
  Row &r = rows_[row];
  r.flags = on ? (r.flags | Bold) : (r.flags & ~Bold);
  emitRowChanged(row, {Qt::FontRole});
}

ListModel::CellStyle *ListModel::cellStyle(int row, int column, bool create) {
  Row &r = rows_[row];
  const quint64 id = cellId(r.id, column);
  auto it = cellStyles_.find(id);
  if (it != cellStyles_.end()) return &it.value();
  // Creating sets HasCellStyle, so the const lookup skips the hash for rows that never had a
  // style.
  if (!create) return nullptr;
  r.flags |= HasCellStyle;
  return &cellStyles_.insert(id, CellStyle{}).value();
}

const ListModel::CellStyle *ListModel::cellStyle(int row, int column) const {
  const Row &r = rows_[row];
  if (!(r.flags & HasCellStyle)) return nullptr;
  auto it = cellStyles_.constFind(cellId(r.id, column));
  return it == cellStyles_.constEnd() ? nullptr : &it.value();
}

void ListModel::setCellForeColor(int row, int column, const QColor &color) {
  checkCell(row, column);
  // An invalid colour creates no style; an existing one loses its colour but keeps its bold
  // setting.
  CellStyle *style = cellStyle(row, column, color.isValid());
  if (!style) return;
  style->hasForeColor = color.isValid();
  style->foreColor = color.isValid() ? color.rgba() : 0;
  if (column < columns_.size())
    Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::ForegroundRole});
}

void ListModel::setCellBold(int row, int column, bool on) {
  checkCell(row, column);
  // Bold always creates a style; 0 means not bold even on a bold row.
  cellStyle(row, column, true)->bold = on ? 1 : 0;
  if (column < columns_.size()) Q_EMIT dataChanged(index(row, column), index(row, column), {Qt::FontRole});
}

QColor ListModel::foreColor(int row, int column) const {
  checkCell(row, column);
  // The cell's colour wins, then the row's; otherwise the result is an invalid colour.
  if (const CellStyle *style = cellStyle(row, column); style && style->hasForeColor)
    return QColor::fromRgba(style->foreColor);
  const Row &r = rows_[row];
  return (r.flags & HasForeColor) ? QColor::fromRgba(r.foreColor) : QColor();
}

bool ListModel::bold(int row, int column) const {
  checkCell(row, column);
  // A bold of -1 follows the row's flag.
  if (const CellStyle *style = cellStyle(row, column); style && style->bold >= 0) return style->bold == 1;
  return rows_[row].flags & Bold;
}

// ---- sorting ----

void ListModel::setSorting(bool sorted, int sortKey, Qt::SortOrder order) {
  if (sortKey < 0) throw runtime::RuntimeError(kInvalidPropertyValue, "Invalid property value");
  sorted_ = sorted;
  sortKey_ = sortKey;
  sortOrder_ = order;
  // Only switching sorting on re-sorts; switching it off leaves the rows in their current order.
  if (sorted_) sortRows();
  // Emitted even when nothing changed, so the view's sort arrow always follows the model.
  Q_EMIT sortingChanged();
}

void ListModel::sort(int column, Qt::SortOrder order) {
  if (column < 0) return;  // a view asking to go back to the natural order: there is none
  setSorting(true, column, order);
}

QString ListModel::sortText(int column, QStringView text) const {
  if (column < 0 || column >= columns_.size() || !columns_[column].sortsByDate) return text.toString();
  // "dd/mm/yyyy" (day and month of one or two digits) and an optional time after a blank.
  const qsizetype blank = text.indexOf(u' ');
  const QStringView date = text.left(blank < 0 ? text.size() : blank);
  const auto parts = date.split(u'/');
  bool ok = parts.size() == 3 && parts[2].size() == 4;
  for (qsizetype i = 0; ok && i < parts.size(); ++i) {
    ok = !parts[i].isEmpty() && parts[i].size() <= 4;
    for (QChar c : parts[i]) ok = ok && c >= u'0' && c <= u'9';
  }
  // The "0" prefix puts non-dates before every date, whose prefix is "1".
  if (!ok) return QLatin1Char('0') + text.toString();
  const QString time = blank < 0 ? QString() : text.mid(blank).toString();
  // "5/3/2021 10:00" becomes "120210305 10:00": year, then month and day padded to two digits, so
  // text order matches date order.
  return QLatin1Char('1') + parts[2].toString() + parts[1].toString().rightJustified(2, u'0') +
         parts[0].toString().rightJustified(2, u'0') + time;
}

int ListModel::sortedPosition(const QString &text) const {
  // After the rows that sort equal, as a stable sort of the appended row would place it.
  const QString key = sortText(sortKey_, text);
  // The new text goes before a row only when it sorts strictly before that row's text in the
  // current order.
  auto before = [&](const Row &r) {
    const int c = collator_.compare(key, sortText(sortKey_, CellStore::cell(r.cells, sortKey_)));
    return sortOrder_ == Qt::AscendingOrder ? c < 0 : c > 0;
  };
  // The rows are already in sort order, so partition_point finds the first row the new text beats.
  // Ascending "a","b","b","c" with a new "b" gives 3.
  const auto at = std::partition_point(rows_.begin(), rows_.end(), [&](const Row &r) { return !before(r); });
  return static_cast<int>(at - rows_.begin());
}

void ListModel::ensureRanks(int column) {
  // The cache is reused while it belongs to this column and has one rank per row.
  if (ranksColumn_ == column && ranks_.size() == rows_.size()) return;
  const size_t n = rows_.size();
  // Number the distinct texts, collate only those, then give texts that collate equal one rank.
  QHash<QStringView, quint32> numbers;
  numbers.reserve(static_cast<qsizetype>(n));
  std::vector<QStringView> distinct;
  ranks_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const QStringView text = CellStore::cell(rows_[i].cells, column);
    auto it = numbers.constFind(text);
    if (it == numbers.constEnd()) {
      // Each text first gets the number of its first appearance; the views point into the store
      // and hold while the rows are unchanged.
      it = numbers.insert(text, static_cast<quint32>(distinct.size()));
      distinct.push_back(text);
    }
    ranks_[i] = it.value();
  }
  std::vector<QCollatorSortKey> keys;
  keys.reserve(distinct.size());
  for (const QStringView text : distinct) keys.push_back(collator_.sortKey(sortText(column, text)));
  std::vector<quint32> order(distinct.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(),
            [&keys](quint32 a, quint32 b) { return keys[a].compare(keys[b]) < 0; });
  std::vector<quint32> rankOf(distinct.size());
  quint32 rank = 0;
  for (size_t j = 0; j < order.size(); ++j) {
    // Neighbours whose sort keys compare equal share a rank. Rows "b","A","a","c" give ranks
    // 1,0,0,2 when case is ignored.
    if (j > 0 && keys[order[j - 1]].compare(keys[order[j]]) != 0) ++rank;
    rankOf[order[j]] = rank;
  }
  for (quint32 &r : ranks_) r = rankOf[r];
  // rankCount_ sizes sortRows' buckets; an empty list has none.
  rankCount_ = distinct.empty() ? 0 : rank + 1;
  ranksColumn_ = column;
}

void ListModel::sortRows() {
  const int n = count();
  // Views must be told before rows move, so persistent indexes can be remapped afterwards.
  Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  ensureRanks(sortKey_);
  // Counting sort on the ranks: stable, linear.
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  // Descending flips the bucket, so the highest rank comes first while rows of equal rank keep
  // their order.
  auto bucket = [&](int i) { return descending ? rankCount_ - 1 - ranks_[i] : ranks_[i]; };
  std::vector<int> start(rankCount_ + 1, 0);
  for (int i = 0; i < n; ++i) ++start[bucket(i) + 1];
  // After the prefix sums, start[b] is the first slot of bucket b. Ranks 1,0,0,2 give starts
  // 0,2,3,4 and new positions 2,0,1,3.
  for (quint32 r = 0; r < rankCount_; ++r) start[r + 1] += start[r];
  std::vector<int> newPosition(n);
  for (int i = 0; i < n; ++i) newPosition[i] = start[bucket(i)]++;

  std::vector<Row> rows(n);
  std::vector<quint32> ranks(n);
  for (int i = 0; i < n; ++i) {
    rows[newPosition[i]] = std::move(rows_[i]);
    // Ranks move with their rows, so the cache stays valid for the new order.
    ranks[newPosition[i]] = ranks_[i];
  }
  rows_.swap(rows);
  ranks_.swap(ranks);

  const QModelIndexList from = persistentIndexList();
  QModelIndexList to;
  to.reserve(from.size());
  // Selection and current-item indexes are moved to their rows' new places.
  for (const QModelIndex &p : from) to.append(index(newPosition[p.row()], p.column()));
  changePersistentIndexList(from, to);
  Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// ---- QAbstractItemModel ----

int ListModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : count();
}

int ListModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant ListModel::data(const QModelIndex &index, int role) const {
  // Out-of-range rows and columns return no data.
  if (!index.isValid() || index.row() >= count() || index.column() >= columns_.size()) return {};
  const Row &r = rows_[index.row()];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return CellStore::cell(r.cells, column).toString();
    case Qt::CheckStateRole:
      if (checkboxes_ && column == 0)
        return static_cast<int>((r.flags & Checked) ? Qt::Checked : Qt::Unchecked);
      return {};
    case Qt::TextAlignmentRole:
      return static_cast<int>(ToQt(columns_[column].alignment));
    case Qt::ForegroundRole: {
      // The red strike-out wins over any row or cell colour.
      if (struckOut(r)) return QBrush(kUncheckedColor);
      const CellStyle *style = cellStyle(index.row(), column);
      if (style && style->hasForeColor) return QBrush(QColor::fromRgba(style->foreColor));
      if (r.flags & HasForeColor) return QBrush(QColor::fromRgba(r.foreColor));
      return {};
    }
    case Qt::FontRole: {
      const CellStyle *style = cellStyle(index.row(), column);
      // Same precedence as bold(): the cell's setting, else the row's.
      const bool isBold = (style && style->bold >= 0) ? style->bold == 1 : bool(r.flags & Bold);
      if (struckOut(r)) return StruckFont(isBold);
      if (isBold) return BoldFont();
      return {};
    }
    default:
      return {};
  }
}

bool ListModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  // Only the column-0 tick is editable, and only while check boxes are on.
  if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole || !checkboxes_) return false;
  const int row = index.row();
  const bool on = value.toInt() == Qt::Checked;
  // An unchanged tick still succeeds, but raises nothing.
  if (bool(rows_[row].flags & Checked) == on) return true;
  rows_[row].flags ^= Checked;
  Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
  // Only operator ticks from the view get here; setChecked does not raise this signal.
  Q_EMIT checkedByOperator(row, on);
  return true;
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columns_.size()) return {};
  if (role == Qt::DisplayRole) return columns_[section].text;
  if (role == Qt::TextAlignmentRole) return static_cast<int>(ToQt(columns_[section].alignment));
  return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // Items are never editable; only column 0 becomes checkable, and only with boxes on.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
  if (checkboxes_ && index.column() == 0) f |= Qt::ItemIsUserCheckable;
  return f;
}

}  // namespace ui
