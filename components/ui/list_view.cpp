/*
 * Shows a ListModel as a flat, single-level list in a QTreeView and gives it row-number signals
 * for item clicks, double clicks and operator ticks. Column widths are given in twips and
 * converted with the view's logical DPI. Grow columns share the viewport's spare width, and grown_
 * records each share so ColumnWidth reports the width that was set. Header clicks drive the
 * model's sorting; the model's sortingChanged signal keeps the header arrow in step. A delegate
 * hides selection highlights to match the fullRowSelect_ and hideSelection_ settings.
 */
#include "list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "twips.h"

namespace ui {

// Drops the highlight where VB's list would not show it: cells after the first without
// FullRowSelect, and the whole list while unfocused with HideSelection.
class ListView::Delegate : public QStyledItemDelegate {
public:
  // The view is the delegate's parent, so it is deleted with the view.
  explicit Delegate(ListView *view) : QStyledItemDelegate(view), view_(view) {}

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the painted state changes; the selection model still holds the selection.
    if ((!view_->fullRowSelect_ && index.column() > 0) || (view_->hideSelection_ && !view_->hasFocus()))
      option->state &= ~QStyle::State_Selected;
  }

private:
  ListView *view_;
};

// The model is parented to the view and lives as long as it does.
ListView::ListView(QWidget *parent) : QTreeView(parent), model_(new ListModel(this)) {
  setModel(model_);
  setItemDelegate(new Delegate(this));
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);  // sorting is ours: by displayed text, on the header click below
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(true);
  // A minimum of 0 lets very small widths through; width 0 hides the column instead.
  header()->setMinimumSectionSize(0);
  header()->setDefaultSectionSize(TwipsToPixels(1440, logicalDpiX()));

  connect(header(), &QHeaderView::sectionClicked, this, &ListView::onHeaderClicked);
  // A column the operator widens or narrows keeps that width as its own.
  connect(header(), &QHeaderView::sectionResized, this, [this](int column) {
    // shareExtraWidth resizes with sharing_ set, so its own resizes keep their recorded share.
    if (!sharing_) grown_.remove(column);
  });
  connect(model_, &ListModel::sortingChanged, this, &ListView::syncSortIndicator);
  // Program calls to setChecked raise no ItemCheck; only view ticks do.
  connect(model_, &ListModel::checkedByOperator, this, &ListView::ItemCheck);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
    if (index.isValid()) Q_EMIT ItemClick(index.row());
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
    if (index.isValid()) Q_EMIT DblClick(index.row());
  });
}

ListView::~ListView() = default;

int ListView::AddColumnHeader(const QString &text, double widthTwips, ColumnAlignment alignment) {
  const int column = model_->addColumn(text, alignment);
  SetColumnWidth(column, widthTwips);
  return column;
}

void ListView::ClearColumnHeaders() {
  model_->clearColumns();
  grown_.clear();
}

int ListView::ColumnWidth(int column) const {
  if (header()->isSectionHidden(column)) return 0;
  // The grow share is subtracted, so the width reported is the width that was set.
  return PixelsToTwips(header()->sectionSize(column) - grown_.value(column), logicalDpiX());
}

void ListView::SetColumnWidth(int column, double widthTwips) {
  model_->checkColumn(column);
  // Zero or negative pixels hide the column. Its old share is dropped and the spare width is
  // shared out again.
  const int pixels = TwipsToPixels(widthTwips, logicalDpiX());
  header()->setSectionHidden(column, pixels <= 0);
  if (pixels > 0) header()->resizeSection(column, pixels);
  grown_.remove(column);
  shareExtraWidth();
}

void ListView::SetGrowColumns(const QList<int> &columns) {
  growColumns_ = columns;
  shareExtraWidth();
}

void ListView::shareExtraWidth() {
  QList<int> growing;
  for (int c : growColumns_)
    if (c >= 0 && c < model_->columnCount() && !header()->isSectionHidden(c)) growing.append(c);
  int own = 0;
  for (int c = 0; c < model_->columnCount(); ++c)
    if (!header()->isSectionHidden(c)) own += header()->sectionSize(c) - grown_.value(c);
  const int room = viewport()->width() - own;
  // With no visible grow columns, or no spare width and no shares to take back, nothing is
  // resized.
  if (growing.isEmpty() || (room <= 0 && grown_.isEmpty())) return;
  sharing_ = true;
  // With a viewport of 500 px, own widths of 420 and three grow columns, the room is 80: each
  // column gets 26 and the first gets 28.
  const int share = room > 0 ? room / int(growing.size()) : 0;
  for (int i = 0; i < growing.size(); ++i) {
    const int c = growing[i];
    // The first grow column takes the pixels the division leaves over.
    const int extra = share + (i == 0 && room > 0 ? room % int(growing.size()) : 0);
    header()->resizeSection(c, header()->sectionSize(c) - grown_.value(c) + extra);
    // With no room, each share is 0, so grow columns shrink back to their own width and lose their
    // record.
    if (extra > 0)
      grown_.insert(c, extra);
    else
      grown_.remove(c);
  }
  sharing_ = false;
}

int ListView::AddItem(const QString &text, const QStringList &subItems, const QString &key) {
  QStringList cells;
  cells.reserve(subItems.size() + 1);
  cells << text << subItems;
  // The item text is cell 0 and sub-items follow it. In a sorted list, the returned row may not be
  // the last.
  return model_->addRow(std::move(cells), key);
}

void ListView::RemoveItem(int row) {
  // A bad row raises the run-time error instead of removeRow's silent false.
  model_->checkRow(row);
  model_->removeRow(row);
}

void ListView::SetSortKey(int column) {
  // The sorted flag and order are kept; a sorted list re-sorts on the new key at once.
  model_->setSorting(model_->sorted(), column, model_->sortOrder());
}

ListSortOrder ListView::SortOrder() const {
  return model_->sortOrder() == Qt::AscendingOrder ? lvwAscending : lvwDescending;
}

void ListView::SetSortOrder(ListSortOrder order) {
  model_->setSorting(model_->sorted(), model_->sortKey(),
                     order == lvwDescending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void ListView::SetSorted(bool sorted) {
  model_->setSorting(sorted, model_->sortKey(), model_->sortOrder());
}

void ListView::onHeaderClicked(int column) {
  if (sortsOnColumnClick_) {
    // Clicking the current sort column again flips the order; any other column sorts ascending.
    const bool again = model_->sorted() && model_->sortKey() == column;
    const Qt::SortOrder order =
        again && model_->sortOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    model_->setSorting(true, column, order);
  }
  syncSortIndicator();  // the header flips its arrow on its own; ours follows the list
  // Raised whether or not sorting on column click is on.
  Q_EMIT ColumnClick(column);
}

void ListView::syncSortIndicator() {
  header()->setSortIndicatorShown(model_->sorted());
  if (model_->sorted()) header()->setSortIndicator(model_->sortKey(), model_->sortOrder());
}

int ListView::SelectedItem() const {
  const QModelIndex current = currentIndex();
  // The current row counts only while it is selected; otherwise -1.
  if (!current.isValid() || !selectionModel()->isRowSelected(current.row(), {})) return -1;
  return current.row();
}

void ListView::SetSelectedItem(int row) {
  // A negative row clears both the selection and the current item.
  if (row < 0) {
    selectionModel()->clearSelection();
    selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
    return;
  }
  model_->checkRow(row);
  selectionModel()->setCurrentIndex(model_->index(row, 0),
                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void ListView::EnsureVisible(int row) {
  model_->checkRow(row);
  scrollTo(model_->index(row, 0), QAbstractItemView::EnsureVisible);
}

void ListView::SetFullRowSelect(bool on) {
  fullRowSelect_ = on;
  viewport()->update();
}

void ListView::SetGridLines(bool on) {
  gridLines_ = on;
  viewport()->update();
}

void ListView::SetHideSelection(bool on) {
  hideSelection_ = on;
  viewport()->update();
}

bool ListView::MultiSelect() const {
  return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void ListView::SetMultiSelect(bool on) {
  setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void ListView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                       const QModelIndex &index) const {
  // Grid lines go over the painted row: one along its bottom and one at the right edge of each
  // visible column, placed from header positions so moved or scrolled columns line up.
  QTreeView::drawRow(painter, option, index);
  if (!gridLines_) return;
  painter->save();
  painter->setPen(palette().color(QPalette::Midlight));
  const QRect r = option.rect;
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  const QHeaderView *h = header();
  for (int visual = 0; visual < h->count(); ++visual) {
    const int logical = h->logicalIndex(visual);
    if (h->isSectionHidden(logical)) continue;
    const int x = h->sectionViewportPosition(logical) + h->sectionSize(logical) - 1;
    painter->drawLine(x, r.top(), x, r.bottom());
  }
  painter->restore();
}

void ListView::focusInEvent(QFocusEvent *event) {
  QTreeView::focusInEvent(event);
  // The delegate reads hasFocus, so a focus change must repaint the highlight.
  if (hideSelection_) viewport()->update();
}

void ListView::focusOutEvent(QFocusEvent *event) {
  QTreeView::focusOutEvent(event);
  if (hideSelection_) viewport()->update();
}

void ListView::keyPressEvent(QKeyEvent *event) {
  const QModelIndex current = currentIndex();
  // Space toggles the tick through setData, so ItemCheck is raised as for a mouse tick, even from
  // another column.
  if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && model_->checkboxes() &&
      current.isValid()) {
    // The tick lives in column 0; the item delegate would only toggle it from there.
    const QModelIndex tick = model_->index(current.row(), 0);
    model_->setData(tick, model_->checked(current.row()) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void ListView::resizeEvent(QResizeEvent *event) {
  QTreeView::resizeEvent(event);
  // A new viewport width changes the spare room the grow columns share.
  shareExtraWidth();
}

}  // namespace ui
