#pragma once
// The program's dialog service: VB's message and input boxes as Qt dialogs with Spanish buttons.
#include <QMessageBox>

#include "dialogs.h"

class QWidget;

namespace ui {

class WidgetDialogs : public Dialogs {
public:
  int MsgBox(const QString &prompt, int style = vbOKOnly, const QString &title = {}) override;
  QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {},
                   bool *cancelled = nullptr) override;
};

// The message box for a VB style code, not shown: buttons (each carrying its VB answer in the
// dynamic property "vbAnswer"), icon, default button, title and text. MsgBox runs it modally.
QMessageBox *NewMessageBox(const QString &prompt, int style, const QString &title, QWidget *parent);

}  // namespace ui
