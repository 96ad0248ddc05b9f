#include "control_kinds.h"

#include <QObject>
#include <QVariant>

namespace ui {

QString ControlKind(const QObject *control) {
  if (!control) return {};
  // By meta-object class name, so code without widgets can ask too. The list widget is tested
  // before its bases; QListWidget before anything list-like.
  struct Kind {
    const char *className;
    const char *kind;
  };
  static const Kind kinds[] = {
      {"QLineEdit", "TextBox"},  {"QCheckBox", "CheckBox"},  {"QRadioButton", "OptionButton"},
      {"QComboBox", "ComboBox"}, {"QListWidget", "ListBox"}, {"ui::ListView", "ListView"},
  };
  for (const Kind &k : kinds)
    if (control->inherits(k.className)) return QString::fromLatin1(k.kind);
  return {};
}

QString DataField(const QObject *control) {
  return control->property(kDataFieldProperty).toString();
}
void SetDataField(QObject *control, const QString &field) {
  control->setProperty(kDataFieldProperty, field);
}

QString Tag(const QObject *control) {
  return control->property(kTagProperty).toString();
}
void SetTag(QObject *control, const QString &tag) {
  control->setProperty(kTagProperty, tag);
}

int Index(const QObject *control) {
  bool ok = false;
  const int i = control->property(kIndexProperty).toInt(&ok);
  return ok ? i : -1;
}
void SetIndex(QObject *control, int index) {
  control->setProperty(kIndexProperty, index);
}

}  // namespace ui
