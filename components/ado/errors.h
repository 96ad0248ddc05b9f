#pragma once
#include <QList>

#include "provider.h"

namespace ado {

namespace detail {
struct ConnectionCore;
}

// A connection's Errors collection: the provider's items of the last operation that failed,
// cleared when the next operation that can fail starts.
class Errors {
public:
  long Count() const { return long(items_.size()); }
  // 3265 when there is no such item.
  const ErrorItem &Item(long index) const;
  void Clear() { items_.clear(); }

private:
  friend struct detail::ConnectionCore;
  QList<ErrorItem> items_;
};

}  // namespace ado
