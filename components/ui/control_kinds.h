#pragma once
// What the window-state rows call each control, and the design-time properties the forms give
// their controls (data field, Tag, control-array index) kept as Qt dynamic properties.
#include <QString>

class QObject;

namespace ui {

inline constexpr char kDataFieldProperty[] = "dataField";
inline constexpr char kTagProperty[] = "tag";
inline constexpr char kIndexProperty[] = "index";

// "TextBox", "CheckBox", "OptionButton", "ComboBox", "ListBox", "ListView"; empty text for a
// control of any other kind (or none).
QString ControlKind(const QObject *control);

QString DataField(const QObject *control);
void SetDataField(QObject *control, const QString &field);
QString Tag(const QObject *control);
void SetTag(QObject *control, const QString &tag);
// Position in its control array; -1 when the control is not part of one.
int Index(const QObject *control);
void SetIndex(QObject *control, int index);

}  // namespace ui
