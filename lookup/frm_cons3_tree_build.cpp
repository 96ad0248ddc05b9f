// The tree picker's controls, its load and the two builds: families hang under the `relative` the
// family statement computes; any other statement nests each code under the longest code already
// in the tree that begins it.
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "error_dialog.h"
#include "field.h"
#include "lib_frm_cons3_tree.h"
#include "recordset.h"
#include "step_runner.h"
#include "twips.h"
#include "utility.h"
#include "variant_util.h"

namespace lookup {

namespace {

// Each node's key is kept in column 0 under this role; Key reads it back from there and porClave_
// indexes it upper-cased.
constexpr int kKeyRole = Qt::UserRole;
// The error numbers agregarNodo raises: the first when the parent key is not in the tree, the
// second when the new key already is.
constexpr long kElementoNoEncontrado = 35601;
constexpr long kClaveRepetida = 35602;
// The root's key, and the prefix of every other key: the code "0102" gets the key "A0102". Because
// the root's key begins every key, the general build can always fall back to the root.
const QString kRaiz = QStringLiteral("A");

// Reports a build error under the name ArmarTreeVAutomatico; the family build uses it too, so its
// errors carry the same name.
int ErrorDeArmado(const runtime::RuntimeError &e) {
  return shell::MostrarError(e, std::nullopt, QStringLiteral("ArmarTreeVAutomatico"));
}

}  // namespace

// For each family b, `relative` is the greatest IdFamilia that sorts below b and whose trimmed
// length is shorter, or Null when there is none. Example: with "01", "0101" and "02", "0101" gets
// "01", while "02" gets Null because "01" has the same length. The rows come ordered by IdFamilia
// and a relative always sorts below its family, so a parent row precedes its children.
QString SentenciaFamilias() {
  return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
         QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
         QStringLiteral(
             " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
             "Len(LTrim(RTrim(b.IdFamilia)))) ") +
         QStringLiteral(
             " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' "
             "ORDER BY IdFamilia");
}

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("Lib_FrmCons3Tree"));
  setWindowTitle(QStringLiteral("Consulta..."));
  setModal(true);
  buildControls();
}

// Form_Unload may throw, and an exception must not leave a destructor, so anything it raises is
// dropped here.
Lib_FrmCons3Tree::~Lib_FrmCons3Tree() {
  try {
    Form_Unload();
  } catch (...) {
  }
}

void Lib_FrmCons3Tree::buildControls() {
  // Sizes and positions are given in twips and converted with the widget's logical horizontal DPI.
  const double dpi = logicalDpiX();
  auto px = [dpi](double twips) { return ui::TwipsToPixels(twips, dpi); };
  // A fixed window: nothing inside moves when it is resized.
  setFixedSize(px(5910), px(4755));

  picFields = new QWidget(this);
  picFields->setObjectName(QStringLiteral("picFields"));
  picFields->setGeometry(px(60), px(60), px(5790), px(360));
  CmbSearch = new QComboBox(picFields);
  CmbSearch->setObjectName(QStringLiteral("CmbSearch"));
  CmbSearch->setProperty("index", 0);
  CmbSearch->setEditable(true);
  CmbSearch->setInsertPolicy(QComboBox::NoInsert);
  CmbSearch->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
  CmbSearch->setGeometry(0, 0, px(5790), px(330));
  // The filter sits on both the box and its line edit, so keys typed into the editable text also
  // reach this dialog's eventFilter.
  CmbSearch->installEventFilter(this);
  CmbSearch->lineEdit()->installEventFilter(this);

  TreeV = new QTreeWidget(this);
  TreeV->setObjectName(QStringLiteral("TreeV"));
  TreeV->setHeaderHidden(true);
  TreeV->setColumnCount(1);
  // Lines also join the top-level nodes.
  TreeV->setRootIsDecorated(true);
  TreeV->setGeometry(px(60), px(460), px(5790), px(3500));

  Frame1 = new QFrame(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setGeometry(px(60), px(4020), px(5790), px(700));
  CmdAceptar = new QPushButton(QStringLiteral("&Aceptar"), Frame1);
  CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
  CmdAceptar->setDefault(true);
  CmdCancelar = new QPushButton(QStringLiteral("&Cancelar"), Frame1);
  CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
  CmdNueva = new QPushButton(QStringLiteral("&Nueva Busqueda"), Frame1);
  CmdNueva->setObjectName(QStringLiteral("CmdNueva"));
  int x = px(60);
  // The buttons sit side by side, each 1800 twips wide and 1890 apart, which leaves a 90-twip gap
  // between them.
  for (QPushButton *b : {CmdAceptar, CmdCancelar, CmdNueva}) {
    b->setGeometry(x, px(150), px(1800), px(450));
    x += px(1890);
  }

  connect(CmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
  connect(CmdCancelar, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
  connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
  connect(CmbSearch, &QComboBox::editTextChanged, this, [this] { CmbSearch_Change(); });
  // Setting a check state from code also emits itemChanged; while propagando_ is true the change
  // is ignored rather than passed to TreeV_NodeCheck.
  connect(TreeV, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
    if (!propagando_) TreeV_NodeCheck(item);
  });
  connect(TreeV, &QTreeWidget::itemDoubleClicked, this, [this] { CmdAceptar_Click(); });
}

QString Lib_FrmCons3Tree::Key(const QTreeWidgetItem *node) {
  return node ? node->data(0, kKeyRole).toString() : QString();
}

// Lookup is case-insensitive: the key is upper-cased to match how porClave_ stores it.
QTreeWidgetItem *Lib_FrmCons3Tree::Nodo(const QString &key) const {
  return porClave_.value(key.toUpper(), nullptr);
}

// The tree and both indexes are cleared together so they stay in step. The root goes first into
// nodos_, so the general build's prefix scan always meets it.
void Lib_FrmCons3Tree::iniciarArbol() {
  TreeV->clear();
  nodos_.clear();
  porClave_.clear();
  auto *raiz = new QTreeWidgetItem(TreeV, QStringList(QStringLiteral("Consulta...")));
  raiz->setData(0, kKeyRole, kRaiz);
  if (CheckBoxes) raiz->setCheckState(0, Qt::Unchecked);
  nodos_ << raiz;
  porClave_.insert(kRaiz, raiz);
  raiz->setExpanded(true);
}

// Duplicates are found through Nodo, so they are case-insensitive: "A0a" and "A0A" collide and the
// second raises 35602.
void Lib_FrmCons3Tree::agregarNodo(const QString &parentKey, const QString &key, const QString &text) {
  QTreeWidgetItem *padre = Nodo(parentKey);
  if (!padre) throw runtime::RuntimeError{kElementoNoEncontrado, QStringLiteral("Element not found"), {}};
  if (Nodo(key))
    throw runtime::RuntimeError{kClaveRepetida, QStringLiteral("Key is not unique in collection"), {}};
  // Creating the item and setting its check state would emit itemChanged; blocking the tree's
  // signals keeps the build from reaching TreeV_NodeCheck.
  const QSignalBlocker bloqueo(TreeV);
  auto *nodo = new QTreeWidgetItem(padre, QStringList(text));
  nodo->setData(0, kKeyRole, key);
  if (CheckBoxes) nodo->setCheckState(0, Qt::Unchecked);
  nodos_ << nodo;
  porClave_.insert(key.toUpper(), nodo);
}

// Each row becomes the values of every field in field order; the builds read index 0 as the code,
// 1 as the description and 2 as the family relative.
QList<QVariantList> Lib_FrmCons3Tree::leerFilas(QString sql) {
  db::RecordsetPtr rs;
  db::SharedConnection().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
  // A statement the server rejected leaves the recordset closed: the next call raises 3704.
  if (!rs)
    throw runtime::RuntimeError{runtime::err::ObjectClosed,
                                QStringLiteral("Operation is not allowed when the object is closed."),
                                {}};
  // No rows at all throws ExitRoutine, which ends the calling build's step sequence.
  if (rs->Bof() && rs->Eof()) throw runtime::ExitRoutine();
  rs->MoveLast();
  rs->MoveFirst();
  QList<QVariantList> filas;
  ado::Fields &campos = rs->Fields();
  while (!rs->Eof()) {
    QVariantList fila;
    for (int i = 0; i < campos.Count(); ++i) fila << campos.Item(i).Value();
    filas << fila;
    rs->MoveNext();
  }
  db::SharedConnection().CierraRecordset(rs);
  return filas;
}

// Each step runs on its own under RunSteps, and errors are reported under FORM_LOAD.
void Lib_FrmCons3Tree::Form_Load() {
  const std::vector<runtime::Step> steps = {
      [&] { Valores = QVariantList(); },
      [&] {
        TreeV->clear();
        nodos_.clear();
        porClave_.clear();
      },
      [&] {
        // Only the first load records the statement. The family build overwrites SQL with its own
        // statement, so sqlInicial_ is where the caller's text survives.
        if (sqlInicial_.isEmpty()) sqlInicial_ = SQL;
        // The build is chosen by a case-insensitive substring. Any statement naming v_ta_familias
        // is replaced as a whole by SentenciaFamilias, so whatever else the caller's text held
        // does not reach the family tree.
        if (SQL.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
          ArmarTreeVFamilias();
        else
          ArmarTreeVAutomatico();
      },
  };
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return shell::MostrarError(e, std::nullopt, QStringLiteral("FORM_LOAD"));
  });
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
  QList<QVariantList> filas;
  std::vector<runtime::Step> steps = {
      [&] { iniciarArbol(); },
      [&] { SQL = SentenciaFamilias(); },
      [&] { filas = leerFilas(SQL); },
  };
  // One step per family, so that answering "ignore" skips only that family.
  const auto porFamilia = [&](int i) {
    const QVariantList &f = filas.at(i);
    const QString codigo = runtime::TextOf(f.value(0));
    const QVariant relativo = f.value(2);
    // A Null or empty relative hangs the family under the root; otherwise it goes under "A" +
    // relative. Example: "0101" with relative "01" gets parent "A01", key "A0101" and the text
    // "0101 - " followed by its description.
    const QString padre =
        runtime::IsNull(relativo) || runtime::IsEmpty(relativo) ? kRaiz : kRaiz + runtime::TextOf(relativo);
    agregarNodo(padre, kRaiz + codigo,
                codigo + QStringLiteral(" - ") + runtime::TextOf(maker::FieldValue(f.value(1))));
  };
  // The row steps are built inside a later step because filas is empty when the list is made and
  // only filled once the read step runs.
  steps.push_back([&] {
    std::vector<runtime::Step> filasSteps;
    for (int i = 0; i < filas.size(); ++i) filasSteps.push_back([&, i] { porFamilia(i); });
    if (runtime::RunSteps(filasSteps, ErrorDeArmado).left) throw runtime::ExitRoutine();
  });
  runtime::RunSteps(steps, ErrorDeArmado);
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
  QList<QVariantList> filas;
  std::vector<runtime::Step> steps = {
      [&] { iniciarArbol(); },
      [&] { filas = leerFilas(SQL); },
  };
  // Rows are placed in the order the statement returns them; a shorter code that arrives after
  // longer ones does not move the nodes already placed.
  const auto porFila = [&](int i) {
    const QVariantList &f = filas.at(i);
    const QString codigo = runtime::TextOf(f.value(0));
    const QString clave = kRaiz + codigo;
    // The longest key already in the tree that begins the new key; the root begins every key.
    QString padre = kRaiz;
    // The scan covers every node added so far, matching case-insensitively and keeping only a
    // strictly longer match. Example: with A, A1 and A11 present, code "112" (key "A112") is begun
    // by A1 and A11, so A11 becomes its parent.
    for (const QTreeWidgetItem *n : std::as_const(nodos_)) {
      const QString k = Key(n);
      if (k.size() > padre.size() && clave.startsWith(k, Qt::CaseInsensitive)) padre = k;
    }
    agregarNodo(padre, clave,
                codigo + QStringLiteral(" - ") + runtime::TextOf(maker::FieldValue(f.value(1))));
  };
  steps.push_back([&] {
    std::vector<runtime::Step> filasSteps;
    for (int i = 0; i < filas.size(); ++i) filasSteps.push_back([&, i] { porFila(i); });
    if (runtime::RunSteps(filasSteps, ErrorDeArmado).left) throw runtime::ExitRoutine();
  });
  runtime::RunSteps(steps, ErrorDeArmado);
}

}  // namespace lookup
