#pragma once
// Lbf_CtrlDisplay: the banner window. Borderless, white, drawn at 200/255 opacity and centred on
// the screen, with three centred bold lines, a looping animation and an optional cancel button.
// The operator's cancel is kept in the button's caption ("Abortado") for the life of the window.
#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

class Lbf_CtrlDisplay : public QWidget {
  Q_OBJECT
public:
  explicit Lbf_CtrlDisplay(QWidget *parent = nullptr);

  QLabel *LblCtrol[3] = {};
  QLabel *Image1 = nullptr;
  QTimer *Timer1 = nullptr;  // 100 ms, running from load
  QPushButton *CmdDisplayCancelar = nullptr;
  QList<QPixmap> ImageList1;  // the 12 frames, in animation order
  qint16 FrameActual = 0;

  // The number (1 to 12) of the frame Image1 shows.
  int CuadroMostrado() const { return cuadroMostrado_; }
  // One animation step.
  void Timer1_Timer();

private:
  void Form_Load();
  void mostrarCuadro(int numero);

  int cuadroMostrado_ = 0;
};
