#pragma once
// Lib_FrmCons3, "Consulta...": the modal list picker. The controller fills its public members,
// shows it and reads the results back when it hides. One source per concern:
//   frm_cons3_layout.cpp   controls, resize rules, scroll bar
//   frm_cons3_load.cpp     load, Encolumnar, Leer, stock colours
//   frm_cons3_actions.cpp  accept, cancel, new search button, "N&uevo", "&Marcar", sort, unload
//   frm_cons3_search.cpp   incremental find, F5 searches, list and window keys
//   column_layout.cpp      LeerAnchos, CalcularAncho, GrabarAnchos
#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "currency.h"
#include "db_dll.h"
#include "runtime_error.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;

namespace ui {
class ListView;
}

namespace lookup {

// The stock colour of an article row from its reorder point and stock: level 1 no reorder point
// and stock above zero, 2 above the reorder point, 3 below it, 4 anything else.
QVariant ColorStock(const runtime::Currency &puntoPedido, const runtime::Currency &stock,
                    const QVariant &nivel1, const QVariant &nivel2, const QVariant &nivel3,
                    const QVariant &nivel4);
// A colour as the suite stores it (a number &HBBGGRR, as text or number); invalid when not a number.
QColor ColorDesdeNumero(const QVariant &valor);

class Lib_FrmCons3 : public QDialog {
  Q_OBJECT
public:
  explicit Lib_FrmCons3(QWidget *parent = nullptr);
  ~Lib_FrmCons3() override;

  // ---- Public members, in the order of the dialog's interface.
  QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;
  QString MuestraStock;
  QString SQL;
  QString CampoDevuelto;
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
  QString ValoresDefault;
  bool CfgUsaConsultaLIKE = false;
  bool GrabarCfg = false;
  bool UsarUDBC = false;

  // ---- Controls.
  QLabel *Label1 = nullptr;
  QPushButton *CmdNuevo = nullptr;
  QPushButton *CmdTodos = nullptr;
  QWidget *picFields = nullptr;
  QList<QComboBox *> CmbSearch;  // box i sits over list column i
  ui::ListView *ListView1 = nullptr;
  QScrollBar *HScroll1 = nullptr;
  QFrame *Frame1 = nullptr;
  QPushButton *CmdAceptar = nullptr;
  QPushButton *CmdCancelar = nullptr;
  QPushButton *CmdNueva = nullptr;

  // ---- Load (frm_cons3_load.cpp). Form_Load runs once before the first show, and again on every
  // new search and "&Nueva Busqueda".
  void Form_Load();
  bool Cargado() const { return cargado_; }
  void Encolumnar();
  void Leer(long Cdesde = 0, long Cuantas = 0);  // reads every row whatever the arguments

  // ---- Column widths (column_layout.cpp).
  void CalcularAncho();

  // ---- Actions (frm_cons3_actions.cpp).
  void CmdAceptar_Click();
  void CmdCancelar_Click();
  void CmdNueva_Click();
  void CmdNuevo_Click();
  void CmdTodos_Click();
  void ListView1_ColumnClick(int column);
  // Runs when the controller drops the dialog: saves the widths when asked, clears the list.
  void Form_Unload();

  // ---- Search and keys (frm_cons3_search.cpp).
  long Busqueda(long Clave, const QString &QueValor) const;  // 1-based row, 0 when none
  qint16 IndiceColumna(const QString &Columna) const;        // 1-based column, 0 when none
  void CmbSearch_GotFocus(int Index);
  void CmbSearch_LostFocus(int Index);
  void CmbSearch_Change(int Index);
  void CmbSearch_KeyDown(int Index, int KeyCode, int Shift);
  void ListView1_KeyDown(int KeyCode, int Shift);
  void Form_KeyDown(int &KeyCode, int Shift);

  // ---- State, read-only for callers.
  bool EsArticulos() const { return esArticulos_; }
  QString TablaActual() const { return tablaActual_; }
  QString SQLActual() const { return sqlActual_; }
  QString SQLInicial() const { return sqlInicial_; }
  QString ColaSQL() const { return colaSQL_; }
  long CantFilas() const { return cantFilas_; }
  int IndiceBusqueda() const { return indiceBusqueda_; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  void buildControls();
  void aplicarReglasDeTamanio();
  void HScroll1_Change(int value);
  QComboBox *cajaDeBusqueda(int index);  // made on first use
  void NuevaBusquedaF5(int Index);
  // The selected row's value in the 1-based column position (1 the row's text); empty below 1.
  QString valorDeFila(int row, int posicion) const;
  void LeerAnchos();
  void GrabarAnchos();
  int handleLoadError(const runtime::RuntimeError &e);

  db::RecordsetPtr rsConsulta_;
  bool cargado_ = false;
  bool descargado_ = false;
  bool esArticulos_ = false;
  int indiceBusqueda_ = 0;
  QString sqlActual_;
  QString sqlInicial_;
  QString colaSQL_;
  QString tablaActual_;
  long cantFilas_ = 0;
};

}  // namespace lookup
