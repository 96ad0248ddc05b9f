#pragma once
// The document types chosen on the settings tab.
#include <QString>
#include <QStringList>

namespace delivery {

// The selected entries' codes (each entry ends in its code, at most 4 characters) joined by ",":
// " ('FA','NC')" for the query and the stored setting, " ('FA,NC')" for the report; empty text when
// nothing is selected.
QString TypeSelectionText(const QStringList &selectedEntries, bool paraCrystal);

}  // namespace delivery
