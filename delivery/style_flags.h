#pragma once
// Colours that carry meaning on FrmCEC come from its own style sheet through dynamic properties
// (a palette loses to the skin's rules): these set such a property and have the widget drawn again.
#include <QString>

class QWidget;

namespace delivery {

void SetStyleFlag(QWidget *w, const char *name, bool on);
void SetStyleText(QWidget *w, const char *name, const QString &value);

}  // namespace delivery
