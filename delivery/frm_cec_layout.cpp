// The bands of FrmCEC, top to bottom: filter frame, command row, tabs, totals, status bar. Layouts
// carry the geometry so the lists and tabs grow with the window; fixed widths come in twips.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "control_kinds.h"
#include "frm_cec.h"
#include "list_view.h"
#include "marked_totals.h"
#include "scan_to_tick.h"
#include "status_bar.h"
#include "status_progress.h"
#include "toolbar.h"
#include "twips.h"
#include "window_state.h"

namespace {

// Design size of the client area, in twips.
constexpr double kClientWidthTwips = 8970;
constexpr double kClientHeightTwips = 8160;

// One row of the design table; buildLayout makes one text box from each row.
struct FieldDesign {
  int index;
  const char *dataField;
  const char *tag;
  int maxLength;       // 0: unlimited
  const char *sample;  // the box is at least wide enough for this text; empty: stretches only
};

// The filter fields of the frame; 8 and 9 live on the settings tab.
constexpr FieldDesign kFields[] = {
    {0, "Fecha_desde", "fecha", 10, "00/00/0000"},
    {1, "Fecha_Hasta", "fecha", 10, "00/00/0000"},
    {2, "VENDEDOR_DESDE", "v_ta_vendedores", 6, "0000000"},
    {3, "VENDEDOR_Hasta", "v_ta_vendedores", 6, "0000000"},
    {4, "Cliente_DESDE", "VT_CLIENTES", 0, "00/00/0000"},
    {5, "Cliente_Hasta", "VT_CLIENTES", 0, "00/00/0000"},
    {6, "ZONA_DESDE", "", 7, "0000000"},
    {7, "ZONA_Hasta", "", 7, "0000000"},
    {8, "Encabezado", "", 100, ""},
    {9, "PiePagina", "", 100, ""},
    {10, "FHOPERATIVA", "fecha", 10, "00/00/0000"},
};
// A text box's frame and inner margins around its text.
constexpr int kBoxMargins = 14;

// Right-aligned and vertically centred unless the caller asks otherwise. The label is parented, so
// no caller keeps or frees it.
QLabel *caption(const QString &text, QWidget *parent,
                Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter) {
  auto *label = new QLabel(text, parent);
  label->setAlignment(align);
  return label;
}

// Horizontal resolution only. The height in buildLayout converts with logicalDpiY instead, since
// the two can differ.
int px(const QWidget *w, double twips) {
  return ui::TwipsToPixels(twips, w->logicalDpiX());
}

}  // namespace

// The order matters. The connect routines and the tab order use the widgets that buildLayout
// creates. The filter is installed on the whole application, so eventFilter sees the keys and
// focus changes of every widget; isOwnWidget narrows them to this window.
FrmCEC::FrmCEC(QWidget *parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FrmCEC"));
  setWindowTitle(QStringLiteral("Control Entregas de Comprobantes"));
  // Closing the window does not destroy the object, so its members outlive a close.
  setAttribute(Qt::WA_DeleteOnClose, false);
  buildLayout();
  setTabOrders();
  connectEvents();
  connectMarking();
  connectToolbar();
  connectScan();
  qApp->installEventFilter(this);
}

FrmCEC::~FrmCEC() {
  // Undoes the application-wide filter installed in the constructor.
  qApp->removeEventFilter(this);
}

void FrmCEC::buildLayout() {
  Ribbex1 = new maker::Ribbex(this);
  addToolBar(Ribbex1);

  auto *central = new QWidget(this);
  central->setObjectName(QStringLiteral("centralWidget"));
  setCentralWidget(central);

  // The list is filled with null entries first, so each box can be stored at its own index
  // whatever the order of kFields. Campo later looks up a box's position in txtFields by its data
  // field.
  for (int i = 0; i < int(std::size(kFields)); ++i) txtFields.append(nullptr);
  for (const FieldDesign &d : kFields) {
    auto *box = new QLineEdit(central);
    box->setObjectName(QStringLiteral("txtFields_%1").arg(d.index));
    ui::SetIndex(box, d.index);
    ui::SetDataField(box, QLatin1String(d.dataField));
    ui::SetTag(box, QLatin1String(d.tag));
    // A zero length leaves the box with Qt's default limit.
    if (d.maxLength > 0) box->setMaxLength(d.maxLength);
    // With an empty sample the box gets no minimum and sizes only by the layout. This is the case
    // for the header and footer fields.
    if (*d.sample)
      box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QLatin1String(d.sample)) + kBoxMargins);
    txtFields[d.index] = box;
  }

  auto *column = new QVBoxLayout(central);
  column->setContentsMargins(6, 6, 6, 4);
  column->setSpacing(6);

  Frame1 = new QGroupBox(central);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  buildFilterFrame(Frame1);
  column->addWidget(Frame1);
  column->addWidget(buildCommandRow());
  // buildTabs stores SSTab1 rather than returning it, so it must run before the tab widget is
  // added to the column. It also moves boxes 8 and 9 onto its settings page, so the boxes must
  // already exist.
  buildTabs();
  // Stretch factor 1 makes the tabs the only band that grows with the window.
  column->addWidget(SSTab1, 1);
  column->addWidget(buildTotalsBand());

  sbStatusBar = new QStatusBar(this);
  sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
  setStatusBar(sbStatusBar);
  shell::CrearPanelesBarraEstado(sbStatusBar);
  // The progress port writes into the status bar, so the bar must exist first.
  progress_ = std::make_unique<delivery::StatusBarProgress>(sbStatusBar);

  // The design size is the client area's; the status bar is part of it.
  resize(px(this, kClientWidthTwips), ui::TwipsToPixels(kClientHeightTwips, logicalDpiY()));
}

void FrmCEC::buildFilterFrame(QWidget *frame) {
  auto *grid = new QGridLayout(frame);
  grid->setContentsMargins(8, 6, 8, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  // Two groups of "from / to" fields; the gap between them takes the spare width.
  grid->setColumnMinimumWidth(4, 12);
  // The boxes sit in columns 1, 3, 6 and 8 and the gap in column 4. Spare width is shared among
  // these five, while the captions keep their natural width.
  for (int column : {1, 3, 4, 6, 8}) grid->setColumnStretch(column, 1);

  // Example: row(0, "Vendedor :", 2, "Hasta:", 3, 5) puts the caption in column 5, box 2 in 6,
  // "Hasta:" in 7 and box 3 in 8.
  auto row = [&](int r, const QString &from, int iFrom, const QString &to, int iTo, int firstColumn) {
    grid->addWidget(caption(from, frame), r, firstColumn);
    grid->addWidget(txtFields[iFrom], r, firstColumn + 1);
    grid->addWidget(caption(to, frame), r, firstColumn + 2);
    grid->addWidget(txtFields[iTo], r, firstColumn + 3);
  };
  row(0, QStringLiteral("Fecha :"), 0, QStringLiteral("Hasta:"), 1, 0);
  row(0, QStringLiteral("Vendedor :"), 2, QStringLiteral("Hasta:"), 3, 5);
  row(1, QStringLiteral("Cliente :"), 4, QStringLiteral("Hasta:"), 5, 0);
  row(1, QStringLiteral("Zona :"), 6, QStringLiteral("Hasta"), 7, 5);

  // The caption spans columns 0 to 2, so the date box lands in column 3, under the first group's
  // "to" boxes.
  grid->addWidget(caption(QStringLiteral("  FECHA RENDICION:"), frame), 2, 0, 1, 3);
  grid->addWidget(txtFields[10], 2, 3);
  LblCaja = caption(QStringLiteral("  CAJA"), frame);
  grid->addWidget(LblCaja, 2, 5);
  CmbUsuarios = new QComboBox(frame);
  CmbUsuarios->setObjectName(QStringLiteral("CmbUsuarios"));
  CmbUsuarios->setMinimumContentsLength(12);
  CmbUsuarios->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  // The combo spans columns 6 to 8, the width of the second group's boxes.
  grid->addWidget(CmbUsuarios, 2, 6, 1, 3);
  // Showing or hiding the register combo does not move the bands below.
  for (QWidget *w : {static_cast<QWidget *>(LblCaja), static_cast<QWidget *>(CmbUsuarios)}) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
}

QWidget *FrmCEC::buildCommandRow() {
  auto *row = new QWidget(centralWidget());
  auto *layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(6);
  auto button = [&](const char *name, const QString &text) {
    auto *b = new QPushButton(text, row);
    b->setObjectName(QLatin1String(name));
    // Keeps a button from taking the Enter press as its own default.
    b->setAutoDefault(false);
    // 2100 twips is about 140 pixels at 96 dpi.
    b->setMinimumWidth(px(this, 2100));
    layout->addWidget(b);
    return b;
  };
  CmdGenerar = button("CmdGenerar", QStringLiteral("&Cargar Comprobantes"));
  CmdMarcar = button("CmdMarcar", QStringLiteral("&Marcar Todo"));
  CmdDesmarcar = button("CmdDesmarcar", QStringLiteral("&Desmarcar Todo"));
  // The stretch pushes the scan caption and box to the right end of the row.
  layout->addStretch(1);
  TxtEscanear = new QLineEdit(row);
  TxtEscanear->setObjectName(QStringLiteral("TxtEscanear"));
  TxtEscanear->setToolTip(QStringLiteral("Escanear comprobante (F9)"));
  TxtEscanear->setMinimumWidth(
      TxtEscanear->fontMetrics().horizontalAdvance(QStringLiteral("FA000200000482AX")) + kBoxMargins);
  layout->addWidget(caption(QStringLiteral("Escanear comprobante"), row));
  layout->addWidget(TxtEscanear);
  // The shortcut belongs to the window, so F9 works from any control of it. Selecting the box's
  // text makes the next scan replace whatever was left there.
  auto *scanKey = new QShortcut(QKeySequence(Qt::Key_F9), this);
  connect(scanKey, &QShortcut::activated, TxtEscanear, [this] {
    TxtEscanear->setFocus(Qt::ShortcutFocusReason);
    TxtEscanear->selectAll();
  });
  return row;
}

void FrmCEC::buildTabs() {
  SSTab1 = new QTabWidget(centralWidget());
  SSTab1->setObjectName(QStringLiteral("SSTab1"));
  SSTab1->setDocumentMode(false);

  auto listPage = [&](const char *name, ui::ListView *&list) {
    auto *page = new QWidget(SSTab1);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    list = new ui::ListView(page);
    list->setObjectName(QLatin1String(name));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header click is handled by ListView_ColumnClick, which connectEvents connects. Sorting
    // is left to that handler.
    list->SetSortsOnColumnClick(false);
    layout->addWidget(list);
    return page;
  };
  // Pages are added in the order of the Tab enum: pending 0, delivered 1, settings 2. SSTab1_Click
  // and ordenDeFoco compare currentIndex against these values.
  SSTab1->addTab(listPage("ListView1", ListView1), QStringLiteral("Comprobantes Pendientes"));
  // Delivered rows carry no check box: one the operator unticks shows struck out.
  SSTab1->addTab(listPage("ListView2", ListView2), QStringLiteral("Comprobantes Entregados"));
  ListView2->items()->setMarksUnchecked(true);
  SSTab1->addTab(buildSettingsTab(), QStringLiteral("Configuración"));
}

QWidget *FrmCEC::buildSettingsTab() {
  auto *page = new QWidget(SSTab1);
  auto *grid = new QGridLayout(page);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(3);

  auto *left = new QVBoxLayout;
  left->setSpacing(3);
  auto leftCaption = [&](const QString &text) {
    left->addWidget(caption(text, page, Qt::AlignLeft | Qt::AlignVCenter));
  };

  leftCaption(QStringLiteral("Titulo del Reporte"));
  TxtTitulo = new QLineEdit(QStringLiteral("Control de Comprobantes Entregados"), page);
  TxtTitulo->setObjectName(QStringLiteral("TxtTitulo"));
  QFont bold = TxtTitulo->font();
  bold.setBold(true);
  TxtTitulo->setFont(bold);
  left->addWidget(TxtTitulo);
  left->addSpacing(4);
  leftCaption(QStringLiteral(" Ingrese un texto para el encabezdo del Reporte"));
  // These boxes were created on the central widget. Reparenting puts them on the settings page,
  // where ordenDeFoco visits them only while that tab is active.
  txtFields[8]->setParent(page);
  left->addWidget(txtFields[8]);
  left->addSpacing(4);
  leftCaption(QStringLiteral(" Ingrese un texto para el pie de página del Reporte"));
  txtFields[9]->setParent(page);
  left->addWidget(txtFields[9]);
  left->addSpacing(8);

  auto *order = new QGroupBox(QStringLiteral("Ordenamiento de los Datos         (Vendedor + ...)"), page);
  order->setObjectName(QStringLiteral("FraOrden"));
  auto *orderGrid = new QGridLayout(order);
  const QString orderTexts[] = {QStringLiteral("Fecha + Comprobante"), QStringLiteral("Comprobante + Fecha"),
                                QStringLiteral("Nombre de Cliente"), QStringLiteral("Localidad")};
  for (int i = 0; i < 4; ++i) {
    auto *option = new QRadioButton(orderTexts[i], order);
    option->setObjectName(QStringLiteral("OptOrden_%1").arg(i));
    ui::SetIndex(option, i);
    OptOrden.append(option);
    // Two rows by two columns, filled down first: options 0 and 1 in column 0, options 2 and 3 in
    // column 1.
    orderGrid->addWidget(option, i % 2, i / 2);
  }
  // The first option starts chosen. ordenDeFoco also falls back to it when no option is checked.
  OptOrden[0]->setChecked(true);
  left->addWidget(order);
  left->addSpacing(8);

  chkcaja = new QCheckBox(QStringLiteral("Obligatorio registrar la caja"), page);
  chkcaja->setObjectName(QStringLiteral("chkcaja"));
  left->addWidget(chkcaja);
  left->addStretch(1);

  auto *right = new QVBoxLayout;
  right->setSpacing(3);
  right->addWidget(caption(QStringLiteral("Comprobantes Incluidos"), page, Qt::AlignLeft | Qt::AlignVCenter));
  LstCpte = new QListWidget(page);
  LstCpte->setObjectName(QStringLiteral("LstCpte"));
  // Each click toggles an item without needing a modifier, so several document types can be
  // chosen.
  LstCpte->setSelectionMode(QAbstractItemView::MultiSelection);
  right->addWidget(LstCpte, 1);

  grid->addLayout(left, 0, 0);
  grid->addLayout(right, 0, 1);
  // The left column gets three fifths of the spare width and the type list two fifths.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 2);
  return page;
}

QWidget *FrmCEC::buildTotalsBand() {
  auto *band = new QWidget(centralWidget());
  band->setObjectName(QStringLiteral("BandaTotales"));
  auto *grid = new QGridLayout(band);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(1);

  // The bold caption sits in row 1, the row of the totals; row 0 holds the column captions above
  // them.
  auto *totales = caption(QStringLiteral("Totales :"), band);
  QFont bold = totales->font();
  bold.setBold(true);
  totales->setFont(bold);
  grid->addWidget(totales, 1, 0);

  auto total = [&](int column, const char *name, const QString &text) {
    grid->addWidget(caption(text, band, Qt::AlignHCenter | Qt::AlignBottom), 0, column);
    auto *value = new QLabel(band);
    value->setObjectName(QLatin1String(name));
    // A closed box on the base colour, so each total reads as a field of its own whatever the style
    // (a sunken panel loses its light edges on a light window). No contents margins: they move the
    // frame in and leave only its side lines.
    value->setFrameStyle(QFrame::Box | QFrame::Plain);
    value->setAutoFillBackground(true);
    value->setBackgroundRole(QPalette::Base);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // 1200 twips is about 80 pixels at 96 dpi. Equal stretch on columns 1 to 5 shares any extra
    // width evenly.
    value->setMinimumWidth(px(this, 1200));
    value->setMinimumHeight(value->fontMetrics().height() + 10);
    value->setIndent(6);
    grid->addWidget(value, 1, column);
    grid->setColumnStretch(column, 1);
    return value;
  };
  LblCpte = total(1, "LblCpte", QStringLiteral("Comprobantes"));
  LblBultos = total(2, "LblBultos", QStringLiteral("Bultos:"));
  LblKilos = total(3, "LblKilos", QStringLiteral("Kilos"));
  LblM3 = total(4, "LblM3", QStringLiteral("Mts. Cubicos"));
  LblImporte = total(5, "LblImporte", QStringLiteral("Importe"));
  // The same figures for the ticked rows, as the operator ticks them.
  auto *marcados = caption(QStringLiteral("Marcados :"), band);
  marcados->setFont(bold);
  grid->addWidget(marcados, 2, 0);
  // The ticked-row figures share the columns of the totals above them, but they are drawn as
  // sunken panels without the base-colour fill.
  auto marked = [&](int column, const char *name) {
    auto *value = new QLabel(band);
    value->setObjectName(QLatin1String(name));
    value->setFrameShape(QFrame::Panel);
    value->setFrameShadow(QFrame::Sunken);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setMinimumHeight(value->fontMetrics().height() + 6);
    value->setContentsMargins(2, 0, 4, 0);
    grid->addWidget(value, 2, column);
    return value;
  };
  LblMarcCpte = marked(1, "LblMarcCpte");
  LblMarcBultos = marked(2, "LblMarcBultos");
  LblMarcKilos = marked(3, "LblMarcKilos");
  LblMarcM3 = marked(4, "LblMarcM3");
  LblMarcImporte = marked(5, "LblMarcImporte");
  // Design captions, until Inicializa empties them.
  LblCpte->setText(QStringLiteral("0"));
  LblBultos->setText(QStringLiteral("0"));
  LblKilos->setText(QStringLiteral("0.00"));
  LblM3->setText(QStringLiteral("0.000"));
  LblImporte->setText(QStringLiteral("0.00"));
  return band;
}

void FrmCEC::setTabOrders() {
  // Filter fields first, in their design order, then the register combo, the buttons and the tabs.
  const QList<QWidget *> order = {txtFields[0], txtFields[1], txtFields[4], txtFields[5],  txtFields[2],
                                  txtFields[3], txtFields[6], txtFields[7], txtFields[10], CmbUsuarios,
                                  CmdGenerar,   CmdMarcar,    CmdDesmarcar, SSTab1,        ListView1,
                                  ListView2,    TxtTitulo,    txtFields[8], txtFields[9],  OptOrden[0],
                                  OptOrden[1],  OptOrden[2],  OptOrden[3],  LstCpte,       chkcaja};
  // Each call links a pair, so the whole list becomes one chain in order. Qt's own focus
  // navigation follows this chain, for example where moverFoco returns false.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  setTabOrder(CmdDesmarcar, TxtEscanear);  // the scan box sits between the buttons and the tabs
}

void FrmCEC::fitToColumns() {
  // The screen's available area, frame included, so the lists show as many rows and columns as they
  // can; the window stays a normal one the operator can move and resize. A saved state, restored
  // afterwards, wins.
  const QScreen *where = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!where) return;
  const QRect area = where->availableGeometry();
  const QMargins frame = shell::MarcoVentana(this);
  // The rectangle starts as the whole available area. shell::DentroDePantalla fits it to that
  // area, allowing for the window frame margins.
  const QRect g = shell::DentroDePantalla(QRect(area.topLeft(), area.size()), area, frame);
  // The size is set before the move, so the position applies to the final size.
  resize(g.size());
  move(g.topLeft());
}
