// Load, initialisation and unload of FrmCEC. Each is an ordered list of steps; a step that fails is
// skipped and the next one runs.
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "access_log.h"
#include "appearance.h"
#include "config_store.h"
#include "formatting.h"
#include "frm_cec.h"
#include "list_view.h"
#include "startup.h"
#include "status_bar.h"
#include "step_runner.h"
#include "utility.h"
#include "utility_window.h"
#include "window_state.h"

namespace {
const QString kGrupoDatos = QStringLiteral("DATOS");
const QString kClaveRegistroCaja = QStringLiteral("RegistroCajaEntregaCptes");
const QString kClaveTipos = QStringLiteral("ZDLV_TC");

QString SiNo(bool on) {
  return on ? QStringLiteral("SI") : QStringLiteral("NO");
}
}  // namespace

void FrmCEC::Form_Load() {
  const std::vector<runtime::Step> steps = {
      [&] {
        QString cadenaConexion;
        shell::IniciarAplicacion(false, Parametros, cadenaConexion, 3);
      },
      [&] { shell::AplicarEstilo(this); },
      [&] { maker::PrepareForm(this, 0); },
      [&] { shell::AsignarIcono(this); },
      [&] { maker::SetMousePointer(0); },
      [&] { Inicializa(); },
      [&] { fitToColumns(); },
      [&] { CargaCpte2(); },
      [&] { shell::RestaurarEstadoFormulario(this); },
      [&] { SSTab1->setCurrentIndex(TabPendientes); },
      [&] { shell::ArmarBarraEstado(sbStatusBar, QString()); },
      [&] { CargarUsuarios(); },
      [&] {
        // The operational date, from the server clock; not editable until the next Inicializa.
        QLineEdit *fecha = Campo(QStringLiteral("FHOPERATIVA"));
        fecha->setText(shell::FechaServidor().date().toString(QStringLiteral("dd/MM/yyyy")));
        fecha->setEnabled(false);
      },
      [&] {
        chkcaja->setChecked(
            shell::Cfg(kClaveRegistroCaja).compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0);
      },
      [&] { showRegisterCombo(chkcaja->isChecked()); },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

void FrmCEC::Inicializa() {
  const std::vector<runtime::Step> steps = {
      [&] { VistaActiva = QStringLiteral("V_MV_CPTE"); },
      [&] {
        db::DB_Dll &cnn = db::SharedConnection();
        runtime::RunSteps({[&] {
                            QString sentencia = QStringLiteral("SELECT top 1 * FROM ") + VistaActiva;
                            cnn.AbrirRecordset(sentencia, RegistroActivo, cnn.gCnn(), 2, 3);
                          }},
                          [](const runtime::RuntimeError &e) {
                            return maker::ErrorDialog(e, std::nullopt, QStringLiteral("AbrirRecordset"));
                          });
      },
      [&] { DetalleOn(false); },
      [&] {
        Encolumnar(ListView1);
        Encolumnar(ListView2);
      },
      [&] { txtFields[0]->setFocus(); },
      [&] {
        for (QLabel *total : {LblCpte, LblBultos, LblKilos, LblM3, LblImporte}) total->clear();
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

void FrmCEC::Form_Unload() {
  const std::vector<runtime::Step> steps = {
      [&] {
        shell::GrabaDfg(kClaveRegistroCaja, SiNo(chkcaja->checkState() != Qt::Unchecked), QString(), false,
                        kGrupoDatos, true);
      },
      [&] { shell::GrabaDfg(kClaveTipos, FComprobantes(false), QString(), false, kGrupoDatos, true); },
      [&] { shell::GuardarEstadoFormulario(this); },
      [&] {
        if (RegistroActivo) db::SharedConnection().CierraRecordset(RegistroActivo);
        RegistroActivo.reset();
      },
      [&] { shell::FinalizarAplicacion(); },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

void FrmCEC::closeEvent(QCloseEvent *event) {
  if (!unloaded_) {
    unloaded_ = true;
    Form_Unload();
  }
  event->accept();
}
