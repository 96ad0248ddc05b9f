/*
 * Implements the banner over a window made on demand and held by a QPointer, so a window destroyed
 * elsewhere reads as absent. One program-wide Dll_Display lives in a function-local static, made
 * by Display() and freed by ReleaseDisplay or, when an application object exists, at its exit; a
 * static ProgramBanner forwards the db port's calls to it.
 */
#include "dll_display.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "banner_port.h"
#include "lbf_ctrl_display.h"
#include "variant_util.h"

Dll_Display::~Dll_Display() {
  CartelCerrar();
}

Lbf_CtrlDisplay &Dll_Display::ventana() {
  if (!ventana_) ventana_ = new Lbf_CtrlDisplay;
  return *ventana_;
}

void Dll_Display::CartelInicio(const QString &Titulo, qint16 PermiteCancelar) {
  Lbf_CtrlDisplay &w = ventana();
  w.setWindowTitle(Titulo);
  w.CmdDisplayCancelar->setVisible(PermiteCancelar != 0);
  w.show();
  w.raise();
  QCoreApplication::processEvents();
}

void Dll_Display::CartelMostrar(bool &Cancelado, const std::optional<QVariant> &L1,
                                const std::optional<QVariant> &l2, const std::optional<QVariant> &l3) {
  Lbf_CtrlDisplay &w = ventana();
  const std::optional<QVariant> *lines[3] = {&L1, &l2, &l3};
  for (int i = 0; i < 3; ++i)
    if (lines[i]->has_value()) w.LblCtrol[i]->setText(runtime::TextOf(**lines[i]));
  w.repaint();
  // Cancel is read from the caption the window's click handler sets; it is read before
  // processEvents, so a click handled during this call shows up only on the next one.
  Cancelado = w.CmdDisplayCancelar->text() == QLatin1String("Abortado");
  QCoreApplication::processEvents();
}

void Dll_Display::CartelCerrar() {
  if (!ventana_) return;
  ventana_->hide();
  // Deleted at once so the next ventana() builds a new window with its caption reset.
  delete ventana_.data();
  ventana_.clear();
}

bool Dll_Display::Visible() const {
  return ventana_ && ventana_->isVisible();
}

void Dll_Display::setSiempre_Visible(bool v) {
  Lbf_CtrlDisplay &w = ventana();
  const bool visible = w.isVisible();
  w.setWindowFlag(Qt::WindowStaysOnTopHint, v);
  // Changing a window's flags hides it.
  if (visible) w.show();
}

namespace banner {

namespace {
std::unique_ptr<Dll_Display> &slot() {
  static std::unique_ptr<Dll_Display> display;
  return display;
}

// The port's calls go to the program's banner, which they make when needed.
class ProgramBanner : public db::BannerPort {
public:
  void CartelInicio(const QString &Titulo, qint16 PermiteCancelar) override {
    Display().CartelInicio(Titulo, PermiteCancelar);
  }
  void CartelMostrar(bool &Cancelado, const std::optional<QVariant> &L1, const std::optional<QVariant> &l2,
                     const std::optional<QVariant> &l3) override {
    Display().CartelMostrar(Cancelado, L1, l2, l3);
  }
  void CartelCerrar() override {
    // Closing needs no banner object of its own.
    if (slot()) slot()->CartelCerrar();
  }
  bool CartelVisible() const override { return slot() && slot()->Visible(); }
};
}  // namespace

Dll_Display &Display() {
  if (!slot()) {
    slot() = std::make_unique<Dll_Display>();
    // ReleaseDisplay removes this post routine, so an explicit release and the application's exit
    // do not both run it.
    if (QCoreApplication::instance()) qAddPostRoutine(ReleaseDisplay);
  }
  return *slot();
}

void ReleaseDisplay() {
  if (!slot()) return;
  qRemovePostRoutine(ReleaseDisplay);
  slot().reset();
}

void RegisterBanner() {
  static ProgramBanner programBanner;
  db::SetBanner(&programBanner);
}

}  // namespace banner
