/*
 * Saves and restores the state of a window's controls as rows of TA_CONFIG_FORM, keyed by window
 * name plus suffix and by user, one row per kind, control name, property and data field. Saving
 * walks the window's named controls, turns each into rows through RowsOf and writes them after a
 * delete inside one transaction, all as steps handed to runtime::RunSteps. Restoring reads every
 * row of the window once into SavedRows and then looks values up in memory for each control.
 * Without a suffix the window's own position and size are saved too, in twips, and are brought
 * back inside the screen's available area.
 */
#include "window_state.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

#include "control_kinds.h"
#include "db_dll.h"
#include "list_view.h"
#include "recordset.h"
#include "sql_literals.h"
#include "startup.h"
#include "step_runner.h"
#include "transaction_scope.h"
#include "twips.h"
#include "utility.h"
#include "variant_util.h"

namespace shell {

namespace {

// Widths passed to CutToLength before values are written or compared: 100 for the window key, 50
// for every other key column.
constexpr int kFormularioWidth = 100;
constexpr int kColumnWidth = 50;

const QString kTabla = QStringLiteral("TA_CONFIG_FORM");

// One saved value: the control's kind, its saved name, the property, the data field (or array
// index or column caption) that tells values apart, and the value as text.
struct Row {
  QString tipo;
  QString nombre;
  QString propiedad;
  QString dataField;
  QString valor;
};

QString Cut(const QString &text, int width = kColumnWidth) {
  return maker::CutToLength(text, width);
}

// The window key is the object name with the suffix appended, and the pair is passed through
// CutToLength with width 100.
QString WindowKey(const QWidget *form, const QString &sufijo) {
  return Cut(form->objectName() + sufijo, kFormularioWidth);
}

// A suffix holding '@' gives an empty user, so those rows are shared by everyone. Any other
// suffix, the empty one included, uses the logged user's name.
QString UserFor(const QString &sufijo) {
  return sufijo.contains(QLatin1Char('@')) ? QString() : Cut(G().gUsuarioLogeado);
}

QString Bool(bool on) {
  return on ? QStringLiteral("True") : QStringLiteral("False");
}

// A control's kind, or empty for one that is part of another control (an editable combo's line edit).
QString OwnKind(const QWidget *w, const QWidget *form) {
  const QString kind = ui::ControlKind(w);
  if (kind.isEmpty()) return kind;
  // Example: an editable combo's inner line edit has a combo as its ancestor below the form, so it
  // yields empty and is neither saved nor restored on its own.
  for (const QWidget *p = w->parentWidget(); p && p != form; p = p->parentWidget())
    if (!ui::ControlKind(p).isEmpty()) return {};
  return kind;
}

// The window's controls with a kind and a name, in the window's control order.
QList<QWidget *> Controls(QWidget *form) {
  QList<QWidget *> controls;
  for (QWidget *w : form->findChildren<QWidget *>())
    if (!w->objectName().isEmpty() && !OwnKind(w, form).isEmpty()) controls.append(w);
  return controls;
}

bool Is(const QString &kind, const char *name) {
  return kind.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// The first text box of the field array keeps its key fields out of the saved state.
bool IsExcludedKeyField(const QWidget *w) {
  // Only member 0 of the Txtfields array is checked. Its data field Codigo or Cuenta, or one
  // starting with ID such as IDCliente, excludes it, with case ignored.
  if (NombreControl(w).compare(QLatin1String("Txtfields"), Qt::CaseInsensitive) != 0 || ui::Index(w) != 0)
    return false;
  const QString field = ui::DataField(w);
  return field.compare(QLatin1String("Codigo"), Qt::CaseInsensitive) == 0 ||
         field.compare(QLatin1String("Cuenta"), Qt::CaseInsensitive) == 0 ||
         field.startsWith(QLatin1String("ID"), Qt::CaseInsensitive);
}

// Array members share one saved name, so the index is used as the data field: Option1_2 is saved
// as Option1 with data field 2.
QString ArrayOr(const QWidget *w, const QString &otherwise) {
  return maker::IsControlArrayMember(w) ? QString::number(ui::Index(w)) : otherwise;
}

QString HeaderCaption(const ui::ListView *lv, int column) {
  return lv->model()->headerData(column, Qt::Horizontal).toString();
}

// The rows that keep one control's state.
QList<Row> RowsOf(QWidget *w, const QString &kind, bool incluirListas) {
  const QString name = NombreControl(w);
  QList<Row> rows;
  auto add = [&](const QString &propiedad, const QString &dataField, const QString &valor) {
    rows.append({kind, name, propiedad, dataField, valor});
  };
  if (Is(kind, "TextBox")) {
    if (!IsExcludedKeyField(w))
      add(QStringLiteral("Text"), ui::DataField(w), static_cast<QLineEdit *>(w)->text());
  } else if (Is(kind, "CheckBox")) {
    const Qt::CheckState state = static_cast<QCheckBox *>(w)->checkState();
    // Check states map to 0 unchecked, 1 checked and 2 partly checked. Restore maps them back and
    // treats any other number as unchecked.
    const int value = state == Qt::Checked ? 1 : state == Qt::PartiallyChecked ? 2 : 0;
    add(QStringLiteral("Value"), ArrayOr(w, ui::DataField(w)), QString::number(value));
  } else if (Is(kind, "OptionButton")) {
    // Option buttons save True or False. Restore also accepts Verdadero or any non-zero number as
    // checked.
    add(QStringLiteral("Value"), ArrayOr(w, name), Bool(static_cast<QAbstractButton *>(w)->isChecked()));
  } else if (Is(kind, "ComboBox")) {
    add(QStringLiteral("ListIndex"), ui::DataField(w),
        QString::number(static_cast<QComboBox *>(w)->currentIndex()));
  } else if (Is(kind, "ListBox")) {
    // List boxes are written only when the caller asks for lists. Each item gives a List row with
    // its text followed by a Selected row.
    if (!incluirListas) return rows;
    const auto *list = static_cast<QListWidget *>(w);
    for (int i = 0; i < list->count(); ++i) {
      add(QStringLiteral("List"), ui::DataField(w), list->item(i)->text());
      add(QStringLiteral("Selected"), ui::DataField(w), Bool(list->item(i)->isSelected()));
    }
  } else if (Is(kind, "ListView")) {
    const auto *lv = static_cast<ui::ListView *>(w);
    // Each column gets a ColWidth row keyed by its header caption. A second pass then writes each
    // column's ColPosition as its visual index in the header.
    for (int c = 0; c < lv->ColumnHeaderCount(); ++c)
      add(QStringLiteral("ColWidth"), HeaderCaption(lv, c), QString::number(lv->ColumnWidth(c)));
    for (int c = 0; c < lv->ColumnHeaderCount(); ++c)
      add(QStringLiteral("ColPosition"), HeaderCaption(lv, c), QString::number(lv->header()->visualIndex(c)));
  }
  return rows;
}

// One statement of the save; a failure the statement runner only reported is raised, so that the
// save stops and its transaction rolls back.
void Write(QString sql) {
  db::DB_Dll &cnn = db::SharedConnection();
  cnn.EjecutaConsultaSQL(sql);
  db::RaiseReportedError(*cnn.gCnn());
}

void Insert(const QString &key, const QString &user, const Row &row) {
  // Every key column is cut to 50 except the window key and user, which arrive already cut, and
  // VALOR, which is written whole. Each value goes through db::QuoteSql.
  QString sql = QStringLiteral(
                    "INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,"
                    "DATAFIELD,VALOR) VALUES (") +
                db::QuoteSql(key) + QLatin1Char(',') + db::QuoteSql(user) + QLatin1Char(',') +
                db::QuoteSql(Cut(row.tipo)) + QLatin1Char(',') + db::QuoteSql(Cut(row.nombre)) +
                QLatin1Char(',') + db::QuoteSql(Cut(row.propiedad)) + QLatin1Char(',') +
                db::QuoteSql(Cut(row.dataField)) + QLatin1Char(',') + db::QuoteSql(row.valor) +
                QLatin1Char(')');
  Write(sql);
}

bool IsFixedSize(const QWidget *form) {
  // Equal minimum and maximum sizes mark a window whose size is neither clamped nor restored.
  return form->minimumSize() == form->maximumSize();
}

// The saved rows of one window and user, in id order; looked up in memory so a window with many
// controls costs one statement.
class SavedRows {
public:
  SavedRows(const QString &key, const QString &user) {
    // One query fetches all rows of the key and user. The rows are kept in id order, which is the
    // order Values returns them in.
    QString sql = QStringLiteral("SELECT * FROM TA_CONFIG_FORM  with(nolock)  WHERE FORMULARIO = ") +
                  db::QuoteSql(key) + QStringLiteral(" AND USUARIO = ") + db::QuoteSql(user) +
                  QStringLiteral(" order by id");
    db::DB_Dll &cnn = db::SharedConnection();
    db::RecordsetPtr rs;
    cnn.AbrirRecordset(sql, rs, cnn.gCnn());
    // No recordset, or one in state 0, leaves the list empty, so each lookup gives nullopt and the
    // controls keep their state.
    if (!rs || rs->State() == 0) return;
    auto text = [&](const char *field) {
      return runtime::TextOf(maker::FieldValue(rs->Fields().Item(QLatin1String(field)).Value()));
    };
    while (!rs->Eof()) {
      rows_.append({text("TIPOOBJETO"), text("NOMBRE"), text("PROPIEDAD"), text("DATAFIELD"), text("VALOR")});
      rs->MoveNext();
    }
    cnn.CierraRecordset(rs);
  }

  // The first saved value of the property; nullopt when there is none.
  std::optional<QString> Value(const QString &tipo, const QString &nombre, const QString &dataField,
                               const QString &propiedad) const {
    for (const Row &r : rows_)
      if (same(r.tipo, Cut(tipo)) && same(r.nombre, Cut(nombre)) && same(r.dataField, Cut(dataField)) &&
          same(r.propiedad, propiedad))
        return r.valor;
    return std::nullopt;
  }

  // Every saved value of one property of a control, in id order.
  QStringList Values(const QString &tipo, const QString &nombre, const QString &propiedad) const {
    QStringList values;
    for (const Row &r : rows_)
      if (same(r.tipo, Cut(tipo)) && same(r.nombre, Cut(nombre)) && same(r.propiedad, propiedad))
        values.append(r.valor);
    return values;
  }

private:
  static bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
  QList<Row> rows_;
};

void Restore(QWidget *w, const QString &kind, const SavedRows &saved) {
  const QString name = NombreControl(w);
  auto value = [&](const QString &dataField, const char *propiedad) {
    return saved.Value(kind, name, dataField, QLatin1String(propiedad));
  };
  // Each branch changes a control only when a matching row exists.
  if (Is(kind, "TextBox")) {
    if (const auto v = value(ui::DataField(w), "Text")) static_cast<QLineEdit *>(w)->setText(*v);
  } else if (Is(kind, "CheckBox")) {
    if (const auto v = value(ArrayOr(w, ui::DataField(w)), "Value")) {
      const int n = maker::TextToInteger(*v);
      static_cast<QCheckBox *>(w)->setCheckState(n == 1   ? Qt::Checked
                                                 : n == 2 ? Qt::PartiallyChecked
                                                          : Qt::Unchecked);
    }
  } else if (Is(kind, "OptionButton")) {
    if (const auto v = value(ArrayOr(w, name), "Value")) {
      const QString t = v->trimmed();
      const bool on = t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                      t.compare(QLatin1String("Verdadero"), Qt::CaseInsensitive) == 0 ||
                      maker::TextToInteger(t) != 0;
      static_cast<QAbstractButton *>(w)->setChecked(on);
    }
  } else if (Is(kind, "ComboBox")) {
    auto *combo = static_cast<QComboBox *>(w);
    // The CboPlantilla combo is never restored.
    if (name.compare(QLatin1String("CboPlantilla"), Qt::CaseInsensitive) == 0) return;
    if (const auto v = value(ui::DataField(w), "ListIndex")) {
      const int index = maker::TextToInteger(*v);
      // Only an index above 0 and inside the combo's items is applied. A saved -1, 0 or an index
      // past the end leaves the current choice.
      if (index > 0 && index < combo->count()) combo->setCurrentIndex(index);
    }
  } else if (Is(kind, "ListView")) {
    auto *lv = static_cast<ui::ListView *>(w);
    const QStringList widths = saved.Values(kind, name, QStringLiteral("ColWidth"));
    // Saved widths are applied by position to columns 0, 1 and so on, not matched by caption.
    // Surplus widths or surplus columns are left alone.
    for (int c = 0; c < widths.size() && c < lv->ColumnHeaderCount(); ++c)
      lv->SetColumnWidth(c, maker::TextToInteger(widths[c]));
  }
}

}  // namespace

QMargins MarcoVentana(const QWidget *ventana) {
  // Once the window is shown and framed, each margin is the difference between the frame and
  // client rectangles on that side.
  const QRect frame = ventana->frameGeometry(), client = ventana->geometry();
  if (ventana->isVisible() && frame != client)
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
  return {8, 32, 8, 8};  // not known before the window system has framed the window
}

QRect DentroDePantalla(QRect g, const QRect &area, const QMargins &marco) {
  // Example: area 1920x1040 at 0,0, margins 8,32,8,8, and g at 1800,900 sized 400x300. The frame
  // adds 16 and 40 and the size fits. The largest left is 1920-416=1504 and the largest top is
  // 1040-340=700, so g moves to 1504,700. Size is shrunk first, to at least 1, so the bounds use
  // the final size.
  const int anchoMarco = marco.left() + marco.right(), altoMarco = marco.top() + marco.bottom();
  g.setWidth(std::max(1, std::min(g.width(), area.width() - anchoMarco)));
  g.setHeight(std::max(1, std::min(g.height(), area.height() - altoMarco)));
  const int derecha = area.right() + 1 - (g.width() + anchoMarco);
  const int abajo = area.bottom() + 1 - (g.height() + altoMarco);
  // std::max keeps the upper bound from falling below the lower one, as std::clamp requires, when
  // even the shrunk framed window cannot fit.
  g.moveLeft(std::clamp(g.left(), area.left(), std::max(area.left(), derecha)));
  g.moveTop(std::clamp(g.top(), area.top(), std::max(area.top(), abajo)));
  return g;
}

QString NombreControl(const QWidget *control) {
  const QString name = control->objectName();
  // Example: Option1_2 with index 2 gives Option1. A member whose name lacks the _2 ending keeps
  // its name unchanged.
  if (!maker::IsControlArrayMember(control)) return name;
  const QString suffix = QLatin1Char('_') + QString::number(ui::Index(control));
  return name.endsWith(suffix) ? name.chopped(suffix.size()) : name;
}

void GuardarEstadoFormulario(QWidget *formulario, const QString &sufijo, const QString &soloControl,
                             bool incluirListas) {
  // A null window saves nothing.
  if (!formulario) return;
  const QString key = WindowKey(formulario, sufijo);
  const QString user = UserFor(sufijo);
  // soloControl may match a control's kind or its name, with case ignored. Empty matches every
  // control.
  auto wanted = [&](const QString &kind, const QString &name) {
    return soloControl.isEmpty() || kind.compare(soloControl, Qt::CaseInsensitive) == 0 ||
           name.compare(soloControl, Qt::CaseInsensitive) == 0;
  };

  // The old rows go and the new ones come in one transaction: a failure keeps the old state whole,
  // and the rows cost one commit instead of one each.
  std::optional<ado::TransactionScope> transaccion;
  std::vector<runtime::Step> steps;
  // The transaction is started by the first step, so the delete and every insert below run inside
  // it on the shared connection.
  steps.push_back([&] { transaccion.emplace(*db::SharedConnection().gCnn()); });
  steps.push_back([&] {
    QString sql = QStringLiteral("DELETE TA_CONFIG_FORM WHERE FORMULARIO = ") + db::QuoteSql(key) +
                  QStringLiteral(" AND USUARIO= ") + db::QuoteSql(user);
    // With soloControl, only rows whose NOMBRE equals it are deleted, so other controls' saved
    // rows stay.
    if (!soloControl.isEmpty()) sql += QStringLiteral(" and Nombre = ") + db::QuoteSql(soloControl);
    Write(sql);
  });
  for (QWidget *w : Controls(formulario)) {
    // The control is captured by value, while its kind and name are read when the step runs.
    steps.push_back([&, w] {
      const QString kind = OwnKind(w, formulario);
      if (!wanted(kind, NombreControl(w))) return;
      for (const Row &row : RowsOf(w, kind, incluirListas)) Insert(key, user, row);
    });
  }
  // Geometry is saved only without a suffix, as four rows whose kind and name are both the
  // window's object name and whose data field is empty. RestaurarEstadoFormulario looks them up
  // the same way.
  if (sufijo.isEmpty()) {
    steps.push_back([&] {
      const double dpiX = formulario->logicalDpiX();
      const double dpiY = formulario->logicalDpiY();
      const QString name = formulario->objectName();
      const QPoint at = formulario->pos();
      // Position and size are converted from pixels to twips with the window's logical DPI on each
      // axis. Restore converts them back with the DPI in force then.
      const std::pair<const char *, int> values[] = {
          {"Top", ui::PixelsToTwips(at.y(), dpiY)},
          {"Left", ui::PixelsToTwips(at.x(), dpiX)},
          {"Width", ui::PixelsToTwips(formulario->width(), dpiX)},
          {"Height", ui::PixelsToTwips(formulario->height(), dpiY)},
      };
      for (const auto &[propiedad, twips] : values)
        Insert(key, user, {name, name, QLatin1String(propiedad), QString(), QString::number(twips)});
    });
  }
  // A link lost and re-opened on the way wrote outside the transaction: nothing is committed then.
  steps.push_back([&] {
    if (transaccion->Intact()) transaccion->Commit();
  });
  // An ObjectDoesntSupport error gets AnswerNext; every other error gets AnswerLeave.
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return e.number == runtime::err::ObjectDoesntSupport ? runtime::AnswerNext : runtime::AnswerLeave;
  });
}

void RestaurarEstadoFormulario(QWidget *formulario, const QString &sufijo, const QString &soloControl) {
  if (!formulario) return;
  std::optional<SavedRows> saved;
  std::vector<runtime::Step> steps;
  // All saved rows are read in the first step; every later step looks values up in memory.
  steps.push_back([&] { saved.emplace(WindowKey(formulario, sufijo), UserFor(sufijo)); });
  for (QWidget *w : Controls(formulario)) {
    steps.push_back([&, w] {
      // Here soloControl matches only the control's saved name, not its kind.
      if (!soloControl.isEmpty() && NombreControl(w).compare(soloControl, Qt::CaseInsensitive) != 0) return;
      Restore(w, OwnKind(w, formulario), *saved);
    });
  }
  if (sufijo.isEmpty()) {
    steps.push_back([&] {
      const QString name = formulario->objectName();
      auto twips = [&](const char *propiedad) -> std::optional<int> {
        // Geometry rows are found with the window's name as both kind and name and an empty data
        // field, as saving wrote them.
        const auto v = saved->Value(name, name, QString(), QLatin1String(propiedad));
        if (!v) return std::nullopt;
        return maker::TextToInteger(*v);
      };
      const double dpiX = formulario->logicalDpiX();
      const double dpiY = formulario->logicalDpiY();
      // The current geometry is the starting point, so any missing saved value keeps the current
      // one.
      QRect g(formulario->pos(), formulario->size());
      if (const auto top = twips("Top")) g.moveTop(ui::TwipsToPixels(*top, dpiY));
      if (const auto left = twips("Left")) g.moveLeft(ui::TwipsToPixels(*left, dpiX));
      // A fixed-size window keeps its size; only its position is restored.
      if (!IsFixedSize(formulario)) {
        if (const auto width = twips("Width")) g.setWidth(ui::TwipsToPixels(*width, dpiX));
        if (const auto height = twips("Height")) g.setHeight(ui::TwipsToPixels(*height, dpiY));
      }
      // Whole on the screen: a window saved on a bigger or other screen is not cut off at its edges.
      const QScreen *screen = formulario->screen() ? formulario->screen() : QGuiApplication::primaryScreen();
      // With no screen at all, the geometry is applied without being clamped.
      if (screen) g = DentroDePantalla(g, screen->availableGeometry(), MarcoVentana(formulario));
      formulario->move(g.topLeft());
      if (!IsFixedSize(formulario)) formulario->resize(g.size());
    });
  }
  runtime::RunSteps(steps, [](const runtime::RuntimeError &) { return runtime::AnswerLeave; });
}

std::optional<QString> TextoGuardado(const QString &formulario, const QString &control,
                                     const QString &dataField) {
  std::optional<QString> texto;
  runtime::RunSteps({[&] {
                      // The key is the window name cut to 100 with no suffix, and the user is the
                      // logged user, so only rows saved without a suffix are found.
                      const SavedRows saved(Cut(formulario, kFormularioWidth), UserFor({}));
                      texto =
                          saved.Value(QStringLiteral("TextBox"), control, dataField, QStringLiteral("Text"));
                    }},
                    [](const runtime::RuntimeError &) { return runtime::AnswerLeave; });
  return texto;
}

}  // namespace shell
