#pragma once
// Lib_FrmCons3Tree, "Consulta...": the modal picker of codes that nest by length (article families,
// positions, cost centres, accounts), shown as a tree under a root "Consulta...". The controller
// fills its public members, shows it and reads the results back when it hides.
//   frm_cons3_tree_build.cpp    controls, load, the family build and the general build
//   frm_cons3_tree_actions.cpp  search box, F5, ticks, accept, cancel, new search, unload
#include <QDialog>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "db_dll.h"
#include "runtime_error.h"

class QComboBox;
class QFrame;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace lookup {

// The statement of the family build: every family with the nearest shorter code that precedes it
// as its `relative` (Null for the top families).
QString SentenciaFamilias();

// The F5 statement: `sql` narrowed by a LIKE on `campo` containing `texto` (apostrophes doubled),
// inserted before its ORDER BY tail, or appended when there is none.
struct NuevaSentencia {
  QString sql;
  QString cola;  // the ORDER BY tail, empty when none
};
NuevaSentencia SentenciaF5(const QString &sql, const QString &campo, const QString &texto);

class Lib_FrmCons3Tree : public QDialog {
  Q_OBJECT
public:
  explicit Lib_FrmCons3Tree(QWidget *parent = nullptr);
  ~Lib_FrmCons3Tree() override;

  // ---- Public members, in the order of the dialog's interface.
  QString SQL;
  QString CampoDevuelto;                     // "IDFAMILIA", "IDPOSICION" or "CODIGO"
  std::optional<QStringList> CmpsDevueltos;  // nullopt: refers to no list
  bool CheckBoxes = false;
  QString gConnString;
  QVariant ValorDevuelto;
  QString FiltroInicial;
  QString CampoBusqueda;
  bool OrdenarPorLwv = false;
  std::optional<QVariantList> Valores;
  std::optional<QVariantList> Cantidades;
  bool UsaCantidades = false;

  // ---- Controls.
  QTreeWidget *TreeV = nullptr;
  QWidget *picFields = nullptr;
  QComboBox *CmbSearch = nullptr;
  QFrame *Frame1 = nullptr;
  QPushButton *CmdAceptar = nullptr;
  QPushButton *CmdCancelar = nullptr;
  QPushButton *CmdNueva = nullptr;

  // ---- Load and builds (frm_cons3_tree_build.cpp).
  void Form_Load();
  void ArmarTreeVFamilias();

  // ---- Actions (frm_cons3_tree_actions.cpp).
  void CmbSearch_Change();
  void CmbSearch_KeyDown(int KeyCode, int Shift);
  void TreeV_NodeCheck(QTreeWidgetItem *Node);
  void CmdAceptar_Click();
  void CmdCancelar_Click();
  void CmdNueva_Click();
  void Form_Unload();

  // ---- State, read-only for callers and tests.
  // The nodes in the order they were added, the root first.
  const QList<QTreeWidgetItem *> &Nodos() const { return nodos_; }
  QTreeWidgetItem *Nodo(const QString &key) const;  // nullptr when no node has the key
  static QString Key(const QTreeWidgetItem *node);
  QString SQLBase() const { return sqlBase_; }
  QString ColaSQL() const { return colaSQL_; }
  QString SQLInicial() const { return sqlInicial_; }

  // Esc and the window's close box cancel.
  void reject() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void buildControls();
  void ArmarTreeVAutomatico();
  void iniciarArbol();
  // Adds a node under the node keyed `parentKey`: error 35601 when that node is missing, 35602
  // when `key` is already in the tree.
  void agregarNodo(const QString &parentKey, const QString &key, const QString &text);
  // The rows of `sql` as the builds read them (code, description, further columns); stops the build
  // when there are none.
  QList<QVariantList> leerFilas(QString sql);
  void NuevaBusquedaF5();

  QList<QTreeWidgetItem *> nodos_;
  QHash<QString, QTreeWidgetItem *> porClave_;  // upper-cased keys
  db::RecordsetPtr rsAceptar_;
  QString sqlBase_;
  QString colaSQL_;
  QString sqlInicial_;
  bool propagando_ = false;
  bool descargado_ = false;
};

}  // namespace lookup
