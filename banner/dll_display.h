#pragma once
// Dll_Display: how the program drives the progress banner. It owns one banner window, made by the
// first call that needs it and destroyed by CartelCerrar, so every CartelInicio after a
// CartelCerrar starts with a fresh window and no cancel pending. User-interface thread only.
#include <QPointer>
#include <QString>
#include <QVariant>
#include <optional>

class Lbf_CtrlDisplay;

class Dll_Display {
public:
  Dll_Display() = default;
  ~Dll_Display();
  Dll_Display(const Dll_Display &) = delete;
  Dll_Display &operator=(const Dll_Display &) = delete;

  // Shows the banner captioned `Titulo`, not modal; a non-zero `PermiteCancelar` shows the cancel
  // button.
  void CartelInicio(const QString &Titulo, qint16 PermiteCancelar);
  // Sets the lines given (a Null value shows empty text; lines not given keep their text),
  // repaints, tells whether cancel was pressed, and lets pending window events run.
  void CartelMostrar(bool &Cancelado, const std::optional<QVariant> &L1 = std::nullopt,
                     const std::optional<QVariant> &l2 = std::nullopt,
                     const std::optional<QVariant> &l3 = std::nullopt);
  // Hides and destroys the window; harmless when there is none.
  void CartelCerrar();
  // Keeps the banner above every other window (true) or lets others cover it (false).
  void setSiempre_Visible(bool v);
  // The window is up.
  bool Visible() const;

private:
  Lbf_CtrlDisplay &ventana();

  QPointer<Lbf_CtrlDisplay> ventana_;
};

namespace banner {

// The program's banner: made on first use, released when the application ends.
Dll_Display &Display();
void ReleaseDisplay();

// Makes the program's banner the one that start-up and the document query show (db::Banner()).
void RegisterBanner();

}  // namespace banner
