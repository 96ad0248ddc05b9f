// The picker's controls and its resize rules. Geometry is worked out in twips, as the rules give
// it, and placed in pixels.
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

#include "lib_frm_cons3.h"
#include "list_view.h"
#include "twips.h"
#include "vb_keys.h"

namespace lookup {

namespace {

// Heights and the top of picFields, in twips, read only by aplicarReglasDeTamanio.
constexpr int kFrame1Alto = 700;
constexpr int kCajaAlto = 330;
constexpr int kScrollAlto = 255;
constexpr int kArribaPicFields = 400;

}  // namespace

// The controls are built before the first resize, because resize fires resizeEvent and
// aplicarReglasDeTamanio places every control. The starting size is 7260 by 5115 twips; at 1440
// twips an inch and 96 dpi that is about 484 by 341 pixels.
Lib_FrmCons3::Lib_FrmCons3(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Lib_FrmCons3"));
  setWindowTitle(QStringLiteral("Consulta..."));
  setModal(true);
  buildControls();
  const double dpi = logicalDpiX();
  resize(ui::TwipsToPixels(7260, dpi), ui::TwipsToPixels(5115, dpi));
}

// Form_Unload runs from the destructor as well, and any exception it throws is swallowed, since
// one leaving a destructor would end the program.
Lib_FrmCons3::~Lib_FrmCons3() {
  try {
    Form_Unload();
  } catch (...) {
  }
}

// ListView1 and the search boxes are children of picFields, so moving picFields in HScroll1_Change
// scrolls the list and the boxes together. The filter on ListView1 sends its keys to eventFilter.
// Box 0 is made here so that showEvent and Form_Load always find a first box.
void Lib_FrmCons3::buildControls() {
  Label1 = new QLabel(QStringLiteral("CONSULTA"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  QFont negrita = Label1->font();
  negrita.setBold(true);
  Label1->setFont(negrita);

  CmdNuevo = new QPushButton(QStringLiteral("N&uevo"), this);
  CmdNuevo->setObjectName(QStringLiteral("CmdNuevo"));
  CmdTodos = new QPushButton(QStringLiteral("&Marcar"), this);
  CmdTodos->setObjectName(QStringLiteral("CmdTodos"));

  picFields = new QWidget(this);
  picFields->setObjectName(QStringLiteral("picFields"));
  ListView1 = new ui::ListView(picFields);
  ListView1->setObjectName(QStringLiteral("ListView1"));
  QFont lista = ListView1->font();
  lista.setBold(true);
  lista.setPointSize(10);
  ListView1->setFont(lista);
  // The picker sorts in ColumnClick itself.
  ListView1->SetSortsOnColumnClick(false);
  ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  ListView1->installEventFilter(this);
  cajaDeBusqueda(0);

  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName(QStringLiteral("HScroll1"));

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdAceptar->setDefault(true);
  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
  CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
  // One width for the three, never less than the widest caption needs under the skin.
  QSize boton(ui::TwipsToPixels(1800, logicalDpiX()), 30);
  // expandedTo keeps the larger width and the larger height. For example, 1800 twips is 120 px at
  // 96 dpi; if one caption needs 130 px, all three buttons become 130 px wide.
  for (QPushButton *b : {CmdAceptar, CmdCancelar, CmdNueva}) boton = boton.expandedTo(b->sizeHint());
  for (QPushButton *b : {CmdAceptar, CmdCancelar, CmdNueva}) b->resize(boton);

  connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
  connect(CmdNuevo, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });
  connect(CmdTodos, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
  // The list's ColumnClick and DblClick come through as signals; a double click accepts just as
  // CmdAceptar does.
  connect(ListView1, &ui::ListView::ColumnClick, this, [this](int c) { ListView1_ColumnClick(c); });
  connect(ListView1, &ui::ListView::DblClick, this, [this](int) { CmdAceptar_Click(); });
  connect(HScroll1, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });
}

// Returns box number index and makes the boxes it lacks, so asking for 3 when one exists makes
// boxes 1, 2 and 3. Boxes made earlier are reused, so a reload never duplicates them. Each new box
// records its number in the "index" property and in the captured i, and joins the tab order after
// the box before it. The filter goes on both the box and its line edit, because the line edit is
// the widget that takes focus and keys.
QComboBox *Lib_FrmCons3::cajaDeBusqueda(int index) {
  while (CmbSearch.size() <= index) {
    const int i = static_cast<int>(CmbSearch.size());
    auto *caja = new QComboBox(picFields);
    caja->setObjectName(QStringLiteral("CmbSearch"));
    caja->setProperty("index", i);
    caja->setEditable(true);
    caja->setInsertPolicy(QComboBox::NoInsert);
    caja->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    caja->installEventFilter(this);
    caja->lineEdit()->installEventFilter(this);
    connect(caja, &QComboBox::editTextChanged, this, [this, i] { CmbSearch_Change(i); });
    caja->show();
    if (i > 0) setTabOrder(CmbSearch.at(i - 1), caja);
    CmbSearch << caja;
  }
  return CmbSearch.at(index);
}

void Lib_FrmCons3::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Typing right after the picker opens searches: the first search box has the focus, not the
  // default button.
  if (!CmbSearch.isEmpty()) CmbSearch.at(0)->setFocus(Qt::ActiveWindowFocusReason);
}

bool Lib_FrmCons3::eventFilter(QObject *watched, QEvent *event) {
  // Keys that return false here are left to the list's own handling, as are unmapped keys (code
  // 0). Every other key goes to ListView1_KeyDown and is consumed.
  if (watched == ListView1 && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    const int code = ui::VbKeyCode(k->key(), k->modifiers());
    // Space ticks through the list itself; the arrows move through it.
    if (code == ui::vbKeySpace && CheckBoxes) return false;
    if (code == ui::vbKeyUp || code == ui::vbKeyDown || code == ui::vbKeyPageUp ||
        code == ui::vbKeyPageDown || code == ui::vbKeyHome || code == ui::vbKeyEnd ||
        code == ui::vbKeyEscape || code == ui::vbKeyTab || code == ui::vbKeyF12 || code == 0)
      return false;
    ListView1_KeyDown(code, ui::VbShift(k->modifiers()));
    return true;
  }
  // A line edit's parent is its combo box, so an event from either widget resolves to the same box
  // number. Events from any other object go on unfiltered.
  QComboBox *caja = qobject_cast<QComboBox *>(watched);
  if (!caja && watched->parent()) caja = qobject_cast<QComboBox *>(watched->parent());
  const int index = caja ? static_cast<int>(CmbSearch.indexOf(caja)) : -1;
  if (index < 0) return QDialog::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::FocusIn:
      CmbSearch_GotFocus(index);
      break;
    case QEvent::FocusOut:
      CmbSearch_LostFocus(index);
      break;
    case QEvent::KeyPress: {
      if (watched != caja) break;  // the line edit passes its keys on to the box
      auto *k = static_cast<QKeyEvent *>(event);
      const int code = ui::VbKeyCode(k->key(), k->modifiers());
      if (code == ui::vbKeyReturn) {
        CmdAceptar_Click();
        return true;
      }
      // These keys are consumed, so the combo box never steps through its items or opens its
      // popup; CmbSearch_KeyDown acts on them instead.
      if (code == ui::vbKeyF5 || code == ui::vbKeyDown || code == ui::vbKeyUp || code == ui::vbKeyPageDown ||
          code == ui::vbKeyPageUp) {
        CmbSearch_KeyDown(index, code, ui::VbShift(k->modifiers()));
        return true;
      }
      break;
    }
    // A mouse release on the box runs the find again with its current text.
    case QEvent::MouseButtonRelease:
      CmbSearch_Change(index);
      break;
    default:
      break;
  }
  return QDialog::eventFilter(watched, event);
}

// Form_KeyDown may turn F12 into code 0 once it has handled it; the event is then accepted and
// goes no further. Escape cancels through CmdCancelar_Click rather than through the dialog's own
// handling.
void Lib_FrmCons3::keyPressEvent(QKeyEvent *event) {
  int code = ui::VbKeyCode(event->key(), event->modifiers());
  Form_KeyDown(code, ui::VbShift(event->modifiers()));
  if (code == 0) {
    event->accept();
    return;
  }
  if (code == ui::vbKeyEscape) {
    CmdCancelar_Click();
    return;
  }
  QDialog::keyPressEvent(event);
}

void Lib_FrmCons3::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  aplicarReglasDeTamanio();
}

// Example for a window 5115 twips high: picAlto = 5115-700-480 = 3935, listaAlto =
// 3935-700-600+330+255+120 = 3340, Frame1 top = 5115-700-520+480 = 4375, HScroll1 top =
// 400+3935-255+120 = 4200.
void Lib_FrmCons3::aplicarReglasDeTamanio() {
  const double dpi = logicalDpiX();
  auto px = [dpi](double t) { return ui::TwipsToPixels(t, dpi); };
  auto tw = [dpi](double p) { return ui::PixelsToTwips(p, dpi); };
  const int alto = tw(height());
  const int ancho = tw(width());

  const int picAlto = alto - kFrame1Alto - 480;
  const int listaAlto = picAlto - kFrame1Alto - 600 + kCajaAlto + kScrollAlto + 120;
  // The columns may make the container wider than the window; the scroll bar moves it.
  const int picAncho = std::max(ancho - 120, tw(picFields->width()));
  // x is kept because HScroll1_Change sets it. A container shorter than 600 twips is not allowed.
  picFields->setGeometry(picFields->x(), px(kArribaPicFields), px(picAncho), px(std::max(picAlto, 600)));
  // The list starts one search box height down, so the boxes sit above its columns.
  ListView1->setGeometry(0, px(kCajaAlto), px(std::max(picAncho - 20, 300)), px(std::max(listaAlto, 300)));
  // Only the height of the boxes is set here; their width stays as it is.
  for (QComboBox *caja : CmbSearch) caja->resize(caja->width(), px(kCajaAlto) - 2);

  Frame1->setGeometry(0, px(alto - kFrame1Alto - 520 + 480), px(ancho), px(kFrame1Alto));
  HScroll1->setGeometry(0, px(kArribaPicFields + picAlto - kScrollAlto + 120), px(ancho - 120),
                        px(kScrollAlto));

  // The three buttons share one width (see buildControls), so Cancelar's width serves for all of
  // them: Aceptar goes left, Cancelar in the centre, Nueva at the right.
  const int botonAncho = tw(CmdCancelar->width());
  CmdAceptar->move(px(100), px(150));
  CmdCancelar->move(px((ancho - botonAncho) / 2), px(150));
  CmdNueva->move(px(ancho - (botonAncho + 150)), px(150));
  // With Nueva hidden, Cancelar takes the right-hand place. If the two buttons plus 400 twips do
  // not fit, for example 1800+1800+400 = 4000 against a width of 3000, both are halved and Nueva
  // is parked where Cancelar is.
  if (CmdNueva->isHidden()) {
    if (tw(CmdAceptar->width()) + botonAncho + 400 > ancho) {
      CmdAceptar->resize(CmdAceptar->width() / 2, CmdAceptar->height());
      CmdCancelar->resize(CmdAceptar->width(), CmdCancelar->height());
      CmdAceptar->move(px(100), px(150));
      CmdCancelar->move(px(ancho - (tw(CmdCancelar->width()) + 150)), px(150));
      CmdNueva->move(CmdCancelar->pos());
    } else {
      CmdCancelar->move(CmdNueva->pos());
    }
  }
  const int nuevoAncho = tw(CmdNuevo->sizeHint().width());
  // The label spans the list width less CmdNuevo's width, and never less than 600 twips. CmdNuevo
  // sits at the label's right edge, and CmdTodos sits just to the left of CmdNuevo, over the end
  // of the label.
  Label1->setGeometry(px(60), px(60), px(std::max(tw(ListView1->width()) - nuevoAncho, 600)), px(300));
  CmdNuevo->setGeometry(Label1->geometry().right() + 4, px(30), CmdNuevo->sizeHint().width(), px(340));
  CmdTodos->setGeometry(CmdNuevo->geometry().left() - CmdTodos->sizeHint().width() - 4, px(30),
                        CmdTodos->sizeHint().width(), px(340));
}

// The scroll value is taken as twips. The container moves left by that amount and keeps its top.
void Lib_FrmCons3::HScroll1_Change(int value) {
  picFields->move(-ui::TwipsToPixels(value, logicalDpiX()), picFields->y());
}

}  // namespace lookup
