#pragma once
// The documents scanned keys name, found in v_mv_cpte by their keys instead of from a list read
// first: a key is "TC + number", or the number alone when no other document has it (blanks and
// letter case do not count), as the scan box reads it. The types present are read once. A key that
// begins with exactly one type can be taken whole without a statement (wholeKey), for a caller that
// finds out otherwise whether the document is there; otherwise each batch of keys is looked up on
// the table's key (type, number): the rest of the key under each type it begins with, then, for the
// keys no document has whole, the number alone under every type.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "delivery_marking.h"

namespace cli {

struct KeyMatch {
  enum Kind { Found, NotFound, Ambiguous } kind = NotFound;
  delivery::DocumentKey doc;  // as stored, when found; whether it is delivered is the save's to tell
};

class KeyLookup {
public:
  // Reads the document types present; false when the statement failed (reported by the connection).
  bool prepare();
  // One match per key, in their order; false when a statement failed (reported by the connection).
  bool find(const QStringList &scanned, QList<KeyMatch> &matches);
  // The document a key names whole when it begins with exactly one type, without asking the
  // database whether it is there; none for a key that begins with no type or with more than one.
  std::optional<delivery::DocumentKey> wholeKey(const QString &scanned) const;

private:
  bool findBatch(const QStringList &keys, QList<KeyMatch> &matches);
  // The documents of v_mv_cpte the condition takes, each with its number in the scanned form; read
  // from the table's key alone, as they come.
  bool readMatches(const QString &where, const std::function<void(const KeyMatch &, const QString &)> &take);

  QStringList types_;    // as stored
  QStringList scanned_;  // each type in the scanned form, same order
  QString allTypes_;     // "'FA','NC'": every type, quoted
};

}  // namespace cli
