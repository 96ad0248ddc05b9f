#pragma once
// The document types chosen on the settings tab.
#include <QString>
#include <QStringList>

namespace delivery {

// The selected entries' codes (each entry ends in its code, at most 4 characters) joined by ",":
// " ('FA','NC')" for the query and the stored setting, " ('FA,NC')" for the report; empty text when
// nothing is selected.
QString TypeSelectionText(const QStringList &selectedEntries, bool paraCrystal);

// Whether the list offers a type: the pro-forma invoice "FP" only when pro-forma is in use.
bool ListsType(const QString &codigo, bool usaFacturaProforma);
// Whether a type is ticked again at load: its trimmed code is one of the codes of the stored
// selection text (" ('FA','NC')" or " ('FA,NC')"), letter case ignored.
bool TypeWasStored(const QString &codigo, const QString &stored);

}  // namespace delivery
