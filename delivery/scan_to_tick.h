#pragma once
// Ticking a document by scanning the paper that comes back: a barcode reader types the document's
// key into a box and ends with Enter. The key is the type and number as the list shows them
// ("FA000200000482A"), or the number alone when no other document of the list has it; blanks and
// letter case do not count. The index from key to row is built once per load (and again after a
// sort renumbers the rows), so a scan costs one look-up however long the list is.
#include <QHash>
#include <QString>

namespace ui {
class ListModel;
}

namespace delivery {

// The form a scanned or listed key is compared in: every blank dropped, upper case.
QString ScanKey(const QString &text);

class ScanIndex {
public:
  // No match: kNotFound; a number that more than one document of the list has: kAmbiguous.
  static constexpr int kNotFound = -1;
  static constexpr int kAmbiguous = -2;

  explicit ScanIndex(const ui::ListModel *model) : model_(model) {}

  // The row the scanned text names, or kNotFound / kAmbiguous. Builds the index when it is stale.
  int find(const QString &scanned);
  // The rows came, went or were renumbered: the next look-up builds the index again.
  void invalidate() { valid_ = false; }
  // Builds the index now when it is stale.
  void prepare() {
    if (!valid_) build();
  }

private:
  void build();

  const ui::ListModel *model_;
  QHash<QString, int> full_;    // TC + IdComprobante -> row
  QHash<QString, int> number_;  // IdComprobante -> row, kAmbiguous when several rows have it
  bool valid_ = false;
};

}  // namespace delivery
