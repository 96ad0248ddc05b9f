/*
 * Packs each row's cells into one record inside blocks of UTF-16 units: a header of 32-bit words
 * (the count, then each cell's end offset) followed by the texts. add starts a new block when the
 * last one lacks room, and cell and texts read records without the store. Blocks of the largest
 * size go back to a shared, mutex-guarded pool on clear.
 */
#include "cell_store.h"

#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>

#include "runtime_error.h"

namespace ui {

namespace {
// Blocks start small, for the short lists of the pickers, and double up to a megabyte.
constexpr qsizetype kFirstBlock = 4096;
// The largest block is 2^19 UTF-16 units, one MiB; block sizes double from 4096 until they reach
// it.
constexpr qsizetype kLargestBlock = qsizetype(1) << 19;

// Largest blocks of cleared stores, kept for the next rows: a list loaded again writes into memory
// it already has instead of taking fresh pages from the system. At most 64 MiB.
class SpareBlocks {
public:
  std::unique_ptr<char16_t[]> take() {
    const std::lock_guard lock(mutex_);
    if (blocks_.empty()) return nullptr;
    auto block = std::move(blocks_.back());
    blocks_.pop_back();
    return block;
  }
  void give(std::unique_ptr<char16_t[]> block) {
    const std::lock_guard lock(mutex_);
    // Beyond 64 pooled blocks, the given block is freed on return.
    if (blocks_.size() < kMost) blocks_.push_back(std::move(block));
  }

private:
  static constexpr size_t kMost = 64;
  std::mutex mutex_;
  std::vector<std::unique_ptr<char16_t[]>> blocks_;
};

SpareBlocks &Spares() {
  // Never destroyed: a list let go during the program's exit still finds it.
  static SpareBlocks *const spares = new SpareBlocks;
  return *spares;
}

// Stores a 32-bit word as its high and then its low UTF-16 unit at word index i, the layout wordAt
// reads.
void putWord(char16_t *at, qsizetype i, quint32 value) {
  at[2 * i] = char16_t(value >> 16);
  at[2 * i + 1] = char16_t(value & 0xFFFF);
}
}  // namespace

CellStore::~CellStore() {
  clear();
}

CellStore::Record CellStore::add(const QStringView *cells, qsizetype count) {
  if (count <= 0) return nullptr;
  qsizetype text = 0;
  for (qsizetype i = 0; i < count; ++i) text += cells[i].size();
  // Offsets are 32-bit, so a row's total text and its count must fit in them; otherwise the row
  // fails as out of memory.
  if (text > qsizetype(std::numeric_limits<quint32>::max()) || count >= std::numeric_limits<quint32>::max())
    throw runtime::RuntimeError(runtime::err::OutOfMemory, QStringLiteral("Out of memory"));
  // Size in units: two for each word (the count and each cell's end), plus the texts. Cells "ab"
  // and "c" need 2*3+3 = 9 units.
  const qsizetype size = 2 * (count + 1) + text;
  if (blocks_.empty() || blocks_.back().size - used_ < size) {
    // A row larger than the doubled size gets a block of its own exact size; only blocks of
    // exactly the largest size come from the pool.
    const qsizetype grown = blocks_.empty() ? kFirstBlock : std::min(2 * blocks_.back().size, kLargestBlock);
    Block block{nullptr, std::max(grown, size)};
    if (block.size == kLargestBlock) block.data = Spares().take();
    if (!block.data) block.data = std::make_unique_for_overwrite<char16_t[]>(size_t(block.size));
    blocks_.push_back(std::move(block));
    used_ = 0;
  }
  char16_t *const record = blocks_.back().data.get() + used_;
  used_ += size;
  putWord(record, 0, quint32(count));
  char16_t *out = record + 2 * (count + 1);
  quint32 end = 0;
  for (qsizetype i = 0; i < count; ++i) {
    const qsizetype n = cells[i].size();
    if (n > 0) std::memcpy(out, cells[i].utf16(), size_t(n) * sizeof(char16_t));
    out += n;
    end += quint32(n);
    putWord(record, i + 1, end);
  }
  return record;
}

CellStore::Record CellStore::add(const QStringList &cells) {
  QVarLengthArray<QStringView, 32> views(cells.cbegin(), cells.cend());
  return add(views.data(), views.size());
}

QStringView CellStore::cell(Record r, qsizetype i) {
  const qsizetype n = count(r);
  if (i < 0 || i >= n) return {};
  const qsizetype start = i == 0 ? 0 : qsizetype(wordAt(r, i));
  const qsizetype end = qsizetype(wordAt(r, i + 1));
  return QStringView(r + 2 * (n + 1) + start, end - start);
}

QStringList CellStore::texts(Record r) {
  QStringList cells;
  const qsizetype n = count(r);
  cells.reserve(n);
  for (qsizetype i = 0; i < n; ++i) cells.append(cell(r, i).toString());
  return cells;
}

void CellStore::adopt(CellStore &&other) {
  if (other.blocks_.empty()) return;
  for (Block &block : other.blocks_) blocks_.push_back(std::move(block));
  // The adopted last block becomes this store's last, so later rows continue after its used units,
  // and any room left in this store's earlier last block stays unused.
  used_ = other.used_;
  other.blocks_.clear();
  other.used_ = 0;
}

void CellStore::clear() {
  for (Block &block : blocks_)
    if (block.size == kLargestBlock) Spares().give(std::move(block.data));
  blocks_.clear();
  blocks_.shrink_to_fit();
  used_ = 0;
}

}  // namespace ui
