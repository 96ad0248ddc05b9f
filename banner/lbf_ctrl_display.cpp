/*
 * Builds the banner window with sizes in twips converted to pixels, then loads it: centred on the
 * primary screen, cancel caption reset, frame 1 shown and a 100 ms timer started. The cancel click
 * only rewrites the button's caption, which Dll_Display reads; each timer tick advances the
 * animation one frame.
 */
#include "lbf_ctrl_display.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "banner_frames.h"
#include "twips.h"

namespace {
int px(double twips) {
  return ui::TwipsToPixels(twips);
}
// Line tops in twips, 360 apart.
constexpr int kLineTops[3] = {120, 480, 840};
}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
  setWindowTitle(QStringLiteral("Procesando Datos"));
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
  setFixedSize(px(7845), px(2790));

  QFont bold(QStringLiteral("MS Sans Serif"), 12, QFont::Bold);
  bold.setStyleHint(QFont::SansSerif);
  for (int i = 0; i < 3; ++i) {
    auto *label = new QLabel(this);
    label->setObjectName(QStringLiteral("LblCtrol"));
    label->setProperty("index", i);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(bold);
    label->setGeometry(0, px(kLineTops[i]), px(7815), px(290));
    LblCtrol[i] = label;
  }

  ImageList1 = banner::AnimationFrames();
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // Centring uses width(), so it depends on setFixedSize above having run first.
  Image1->setGeometry((width() - banner::kFrameSize) / 2, px(1500), banner::kFrameSize, banner::kFrameSize);

  CmdDisplayCancelar = new QPushButton(QStringLiteral("&Cancelar "), this);
  CmdDisplayCancelar->setObjectName(QStringLiteral("CmdDisplayCancelar"));
  CmdDisplayCancelar->setGeometry(px(3120), px(2400), px(1695), px(375));
  connect(CmdDisplayCancelar, &QPushButton::clicked, this,
          [this] { CmdDisplayCancelar->setText(QStringLiteral("Abortado")); });

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, &Lbf_CtrlDisplay::Timer1_Timer);

  Form_Load();
}

void Lbf_CtrlDisplay::Form_Load() {
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  // Replaces the constructor's caption, so a freshly loaded window never starts as "Abortado".
  CmdDisplayCancelar->setText(QStringLiteral("&Cancelar"));
  mostrarCuadro(1);
  setWindowOpacity(200.0 / 255.0);
  Timer1->start();
}

void Lbf_CtrlDisplay::Timer1_Timer() {
  // FrameActual runs 1 to 12 and wraps to 0 after 12, so the next tick shows 1; since load already
  // showed frame 1 with FrameActual at 0, the first tick shows frame 1 again.
  FrameActual = qint16(FrameActual + 1);
  mostrarCuadro(FrameActual);
  if (FrameActual == banner::kFrameCount) FrameActual = 0;
}

void Lbf_CtrlDisplay::mostrarCuadro(int numero) {
  // Out-of-range numbers leave the shown frame and cuadroMostrado_ as they were.
  if (numero < 1 || numero > ImageList1.size()) return;
  Image1->setPixmap(ImageList1[numero - 1]);
  cuadroMostrado_ = numero;
}
