#pragma once
// Case-blind search for the ASCII keywords every statement is checked for on its way to the
// database. Qt's own case-blind search folds every character through the Unicode tables: many
// times slower on statements that are checked several times each.
#include <QLatin1StringView>
#include <QStringView>

namespace db {

// The same answer as text.contains(needle, Qt::CaseInsensitive) for an ASCII needle.
bool ContainsIgnoringCase(QStringView text, QLatin1StringView needle);

}  // namespace db
