#pragma once
// FrmCEC, "Control Entregas de Comprobantes": the program's working window. The controls are typed
// public members named as the form names them; the routines live in one source per concern:
//   frm_cec_layout.cpp     the bands and controls
//   frm_cec_lifecycle.cpp  load, Inicializa, unload
//   filter_fields.cpp      the filter fields' events, the register check box, tabs and window keys
//   query_documents.cpp    CargarCPTE and TotalBultos
//   document_lists.cpp     Encolumnar, header sort, tick all
//   document_columns.h     the lists' columns by name
//   document_types.cpp     CargaCpte2, FComprobantes
//   cash_registers.cpp     CargarUsuarios
//   delivery_marking.cpp   tick and untick all, the save of the ticks (GrabarMarcas, over delivery_save.h)
//   marked_totals.cpp      the figures of the ticked rows
//   toolbar_commands.cpp   Ribbex1's commands and switches
//   status_progress.cpp    the status bar showing how far a long load or save got
//   control_report.cpp     the control report and the sheet
//   delivery_sheet_print.cpp  the "Hoja de reparto" of the pending list (rows in delivery_sheet_rows.h)
//   field_lookup.cpp       ConsultarCampo (the lookup of "CONSULTAR"; the map in lookup_table_map.cpp)
//   scan_to_tick.cpp       the scan box: a document's key ticks its row
//   unsaved_marks.cpp      the question before unsaved ticks are dropped, un-marking one document,
//                          what the status bar says after a save
#include <QList>
#include <QMainWindow>
#include <QString>
#include <memory>

#include "db_dll.h"
#include "query_documents.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;

namespace ui {
class ListView;
}
namespace maker {
class Ribbex;
class SheetWindow;
}  // namespace maker
namespace delivery {
struct ControlReportScreen;
class StatusBarProgress;
class MarkedTotals;
class ScanIndex;
}  // namespace delivery

class FrmCEC : public QMainWindow {
  Q_OBJECT
public:
  explicit FrmCEC(QWidget *parent = nullptr);
  ~FrmCEC() override;

  // Tabs of SSTab1.
  enum Tab : int { TabPendientes = 0, TabEntregados = 1, TabConfiguracion = 2 };

  // ---- Controls.
  // txtFields[i] is the member with control-array index i (0 to 10).
  QList<QLineEdit *> txtFields;
  QGroupBox *Frame1 = nullptr;
  QComboBox *CmbUsuarios = nullptr;
  QPushButton *CmdGenerar = nullptr;
  QPushButton *CmdMarcar = nullptr;
  QPushButton *CmdDesmarcar = nullptr;
  QTabWidget *SSTab1 = nullptr;
  ui::ListView *ListView1 = nullptr;
  ui::ListView *ListView2 = nullptr;
  QLineEdit *TxtTitulo = nullptr;
  QList<QRadioButton *> OptOrden;  // OptOrden[i] has index i (0 to 3)
  QListWidget *LstCpte = nullptr;
  QCheckBox *chkcaja = nullptr;
  QLabel *LblCpte = nullptr;
  QLabel *LblBultos = nullptr;
  QLabel *LblKilos = nullptr;
  QLabel *LblM3 = nullptr;
  QLabel *LblImporte = nullptr;
  QStatusBar *sbStatusBar = nullptr;
  maker::Ribbex *Ribbex1 = nullptr;
  // The five figures of the ticked rows of the list shown ("Marcados").
  QLabel *LblMarcCpte = nullptr;
  QLabel *LblMarcBultos = nullptr;
  QLabel *LblMarcKilos = nullptr;
  QLabel *LblMarcM3 = nullptr;
  QLabel *LblMarcImporte = nullptr;
  // "Escanear comprobante": a barcode reader (or the operator) types a document's key and Enter.
  QLineEdit *TxtEscanear = nullptr;

  // ---- Screen state.
  int CampoActual = -1;             // index of the txtFields member that last got the focus
  bool HuboError = false;           // set by a failed delivery-date step, cleared by field validation
  QString VistaActiva;              // the view the screen works on
  db::RecordsetPtr RegistroActivo;  // record holder opened by Inicializa
  bool VerTodasCajas = false;
  bool BultosPorRenglones = false;  // the last load counted packages from the document lines
  // The parameter string handed to the start-up; empty: the process command line.
  QString Parametros;

  // ---- Lifecycle.
  // Loads the window (start-up and connection first); show it afterwards.
  void Form_Load();
  void Inicializa();
  // Runs when the window closes.
  void Form_Unload();

  // ---- Filter panel, tabs and keys.
  void txtFields_GotFocus(int Index);
  void txtFields_KeyDown(int Index, int KeyCode, int Shift);
  void txtFields_KeyPress(int Index, int &KeyAscii);
  void txtFields_LostFocus(int Index);
  void CampoValida(int Index, QLineEdit *Texto);
  // A date field holding a text that is not a date says so, keeps the focus and returns false.
  bool FechaValida(int Index);
  // Every date field of the filter, first bad one first.
  bool FechasValidas();
  void chkcaja_Click();
  void SSTab1_Click();
  void Form_KeyDown(int KeyCode, int Shift);
  void Form_KeyPress(int &KeyAscii);
  // Enables every filter field.
  void DetalleOn(bool on);

  // ---- Documents.
  void CargarCPTE();
  // The filter as the screen holds it now.
  delivery::DocumentFilter FiltroActual() const;
  int TotalBultos(const QString &TC, const QString &IdComprobante);
  void Encolumnar(ui::ListView *lv);
  void ListView_ColumnClick(ui::ListView *lv, int column);
  void CmdMarcar_Click();
  // The document-type selection: " ('FA','NC')" (or " ('FA,NC')" for the report); empty when none.
  QString FComprobantes(bool ParaCrystal) const;

  // ---- Control report and sheet.
  // Prints the control report of the active tab; returns the PDF written, empty when nothing was
  // printed (bad bounds or a failure of the report engine, both shown to the operator).
  QString ImprimirReporte();
  // What the report takes from the screen.
  delivery::ControlReportScreen PantallaReporte() const;
  // The sheet "Repartos" over the active view; nullptr when it could not be opened (shown).
  maker::SheetWindow *MostrarPlanilla();
  // The "Hoja de reparto" of the pending list: its ticked rows, or every row when none is ticked.
  // Returns the PDF written; empty when nothing was printed (said to the operator).
  QString ImprimirHojaReparto();

  void CmdDesmarcar_Click();
  void CargaCpte2();
  void CargarUsuarios();
  // The save of the ticks, one transaction: the pending list's ticked documents get stamp and
  // delivery date; from the delivered tab the unticked ones lose their stamp. Sets HuboError when a
  // write failed.
  void GrabarMarcas();
  // Refreshes the "Marcados" figures of the list shown.
  void ActualizarMarcados();

  // ---- Unsaved ticks.
  // Ticked pending rows and unticked delivered rows that no save has written yet: of both lists, or
  // of the active one (what a reload would drop).
  int MarcasSinGrabar(bool ambasListas) const;
  // Asks before unsaved ticks are dropped ("Hay N comprobantes marcados sin grabar..."); true when
  // nothing would be lost or the operator answered Yes.
  bool DescartarMarcas(bool ambasListas);
  // The delivered list's row loses its tick after a question (true when it did); Space on a row
  // un-ticks it so, or ticks an un-ticked one again without asking.
  bool DesmarcarEntregado(int row);
  void EspacioEnEntregados();
  // The Enter or the click of "Cargar Comprobantes": dates checked, unsaved ticks asked, then load.
  void CmdGenerar_Click();
  // A message in the status bar until the next one; an error shows in red.
  void Avisar(const QString &texto, bool error = false);

  // ---- Toolbar.
  void Ribbex1_Comando(const QString &Key);
  // Switch 14 (CONSULTAR) from the Tag of the filter field `Index`.
  void SwitchConsultar(int Index);

  // The filter field whose data field is `name` (letter case ignored); nullptr when none.
  QLineEdit *Campo(const QString &name) const;

  // ---- Field lookup.
  // The picker of the field that last had the focus (CampoActual): calendar, customers, or the
  // table its Tag names. Fields without a Tag do nothing.
  void ConsultarCampo();

  // ---- Scan to tick.
  // Ticks, shows and selects the row of the active list that TxtEscanear names, then empties the box;
  // a key the list does not have is said in the status bar with a beep.
  void EscanearComprobante();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void buildLayout();
  void buildFilterFrame(QWidget *parent);
  QWidget *buildCommandRow();
  void buildTabs();
  QWidget *buildSettingsTab();
  QWidget *buildTotalsBand();
  // With no saved state: wide enough for every list column (within the screen), centred.
  void fitToColumns();
  void setTabOrders();
  void connectEvents();
  void connectMarking();
  void connectToolbar();
  void connectScan();

  // Key preview: the window sees a key before the control it is meant for.
  bool previewKey(QWidget *target, QKeyEvent *event);
  bool focusEvent(QWidget *target, QEvent *event);
  bool isOwnWidget(QObject *object) const;
  // The controls Tab visits, in the screen's order, with the active tab's page; and the move.
  QList<QWidget *> ordenDeFoco() const;
  bool moverFoco(QWidget *from, bool forward);

  // The register combo with its caption.
  void showRegisterCombo(bool visible);
  // The control report of the delivered documents, shown from the delivered tab.
  void ReporteDeEntregados();
  ui::ListView *listaActiva() const;

  QLabel *LblCaja = nullptr;
  // Ticks the scanned row of the pending list, or un-ticks it on the delivered tab.
  void marcarEscaneado(ui::ListView *lv, int row);
  // Why a scanned key matched no row of the list: a document delivered, not delivered, or unknown.
  QString motivoNoListado(const QString &leido, bool entregados) const;
  void marcarEscaneoFallido(bool on);
  // With no saved state the window takes the screen's available area; a saved one is kept inside it.
  void ajustarAPantalla(bool habiaEstado);
  // Sends an event the window has previewed on to its control, without previewing it again.
  void redeliver(QWidget *target, QEvent *event);
  QList<const QEvent *> redelivering_;  // the events being handed on, innermost last
  int focusedField_ = -1;               // the filter field that has the focus, as its events saw it
  bool unloaded_ = false;
  std::unique_ptr<delivery::StatusBarProgress> progress_;          // the status bar as the progress port
  std::unique_ptr<delivery::MarkedTotals> marcados1_, marcados2_;  // of ListView1 and ListView2
  std::unique_ptr<delivery::ScanIndex> escaneo1_, escaneo2_;       // of ListView1 and ListView2
};
