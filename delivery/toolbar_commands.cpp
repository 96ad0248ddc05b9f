// The toolbar of FrmCEC: its command event, the commands it runs and the switches the screen sets.
#include <QLineEdit>
#include <QTabWidget>

#include "control_kinds.h"
#include "frm_cec.h"
#include "toolbar.h"

void FrmCEC::Ribbex1_Comando(const QString &Key) {
  // Keys are compared in upper case, so the toolbar may send them in any case.
  const QString key = Key.toUpper();
  if (key == QLatin1String("GRABAR")) {
    GrabarMarcas();
    // A failed save leaves the marks and the screen as they are, so nothing is lost.
    if (HuboError) return;
    if (SSTab1->currentIndex() == TabPendientes) ReporteDeEntregados();
    Inicializa();
  } else if (key == QLatin1String("REPORTE")) {
    // On the delivered tab the report prints what is listed, with no save first.
    if (SSTab1->currentIndex() == TabEntregados) {
      ImprimirReporte();
      return;
    }
    GrabarMarcas();
    if (HuboError) return;
    ReporteDeEntregados();
    Inicializa();
  } else if (key == QLatin1String("PLANILLA")) {
    MostrarPlanilla();
  } else if (key == QLatin1String("HOJA")) {
    ImprimirHojaReparto();
  } else if (key == QLatin1String("CONSULTAR")) {
    ConsultarCampo();
  } else if (key == QLatin1String("CERRAR")) {
    close();
  } else if (key == QLatin1String("CANCELAR")) {
    // Both lists count here, so unsaved work on either tab is asked about before it is dropped.
    if (!DescartarMarcas(true)) return;
    Inicializa();
    txtFields[0]->setFocus();
  }
  // "NUEVO", "BORRAR" and any other key do nothing on this screen.
}

void FrmCEC::ReporteDeEntregados() {
  // ImprimirReporte prints the current tab, so the tab is switched to delivered and then back.
  SSTab1->setCurrentIndex(TabEntregados);
  ImprimirReporte();
  SSTab1->setCurrentIndex(TabPendientes);
}

void FrmCEC::SwitchConsultar(int Index) {
  // An index outside txtFields gives null, which turns switch 14 off.
  const QLineEdit *box = txtFields.value(Index);
  Ribbex1->SetSwitch(14, box && !ui::Tag(box).trimmed().isEmpty());
}

void FrmCEC::connectToolbar() {
  connect(Ribbex1, &maker::Ribbex::Comando, this, [this](const QString &key) { Ribbex1_Comando(key); });
}
