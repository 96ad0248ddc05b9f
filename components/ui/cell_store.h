#pragma once
// The texts of a list's rows, kept in large blocks: each row is one record holding its cells one
// after another. A list of a million rows is a few hundred allocations instead of one per cell, and
// letting it go is as quick. Records never move, so a record and a view of one of its cells stay
// valid until the store is cleared. A changed row is written anew; its old record stays in its
// block until then.
#include <QStringList>
#include <QStringView>
#include <initializer_list>
#include <memory>
#include <vector>

namespace ui {

class CellStore {
public:
  // A record: its cell count and the end of each cell's text, each as two UTF-16 units, then the
  // texts. Null is a row without cells.
  using Record = const char16_t *;

  CellStore() = default;
  CellStore(CellStore &&) = default;
  CellStore &operator=(CellStore &&) = delete;
  ~CellStore();

  Record add(const QStringView *cells, qsizetype count);
  Record add(const QStringList &cells);
  static qsizetype count(Record r) { return r ? qsizetype(wordAt(r, 0)) : 0; }
  static QStringView cell(Record r, qsizetype i);  // empty beyond the record's cells
  static QStringList texts(Record r);

  // Takes the other store's blocks: its records stay valid and belong to this store from now on.
  void adopt(CellStore &&other);
  void clear();

private:
  static quint32 wordAt(Record r, qsizetype i) { return (quint32(r[2 * i]) << 16) | quint32(r[2 * i + 1]); }

  struct Block {
    std::unique_ptr<char16_t[]> data;
    qsizetype size = 0;  // in UTF-16 units
  };
  std::vector<Block> blocks_;
  qsizetype used_ = 0;  // of the last block
};

// Rows made ready before they go into a list in one append (ListModel::appendRows). The cells are
// copied in as they are added: the views need to live only for the call.
class RowBatch {
public:
  void add(std::initializer_list<QStringView> cells) { add(cells.begin(), qsizetype(cells.size())); }
  void add(const QStringView *cells, qsizetype count) { records_.push_back(store_.add(cells, count)); }
  void add(const QStringList &cells) { records_.push_back(store_.add(cells)); }
  qsizetype size() const { return qsizetype(records_.size()); }
  bool isEmpty() const { return records_.empty(); }

private:
  friend class ListModel;
  CellStore store_;
  std::vector<CellStore::Record> records_;
};

}  // namespace ui
