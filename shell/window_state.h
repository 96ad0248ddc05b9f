#pragma once
// Per-user window state kept in TA_CONFIG_FORM: what the operator last typed, ticked or chose, the
// list columns' widths and positions, and the window's own position and size, one row per value.
// Controls are told apart by their kind (ui::ControlKind), so any window can use the pair.
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

class QWidget;

namespace shell {

// Replaces the saved rows of `formulario` (name + `sufijo`) for the logged user, or for everybody
// when `sufijo` holds "@". `soloControl` (a control's name or kind) limits the work to it;
// `incluirListas` saves list boxes too. The window's own geometry is saved only without a suffix.
void GuardarEstadoFormulario(QWidget *formulario, const QString &sufijo = {}, const QString &soloControl = {},
                             bool incluirListas = false);

// Puts the saved values back; a control without saved rows keeps its state. Without a suffix the
// window gets back its position (and its size unless it is fixed-size), kept on the screen.
void RestaurarEstadoFormulario(QWidget *formulario, const QString &sufijo = {},
                               const QString &soloControl = {});

// The text a text box of the window named `formulario` was last saved with for the logged user,
// found by the control's saved name and data field, as the window restores it; nullopt when none was
// saved. Lets work without the window take what the operator typed there (the report's title).
std::optional<QString> TextoGuardado(const QString &formulario, const QString &control,
                                     const QString &dataField = {});

// The window's frame around its client area: as the window system draws it once shown, a usual
// title bar and border before that.
QMargins MarcoVentana(const QWidget *ventana);

// A window geometry (top-left of the frame, size of the client area) moved and shrunk so that the
// whole window, frame included, lies inside `area`.
QRect DentroDePantalla(QRect g, const QRect &area, const QMargins &marco);

// The name a control is saved under: a control-array member's object name without its "_<index>".
QString NombreControl(const QWidget *control);

}  // namespace shell
