// Load, initialisation and unload of FrmCEC. Each is an ordered list of steps; a step that fails is
// skipped and the next one runs.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTabWidget>

#include "access_log.h"
#include "appearance.h"
#include "config_store.h"
#include "connection.h"
#include "db_dll.h"
#include "error_text.h"
#include "formatting.h"
#include "frm_cec.h"
#include "list_view.h"
#include "report_engine.h"
#include "startup.h"
#include "status_bar.h"
#include "step_runner.h"
#include "toolbar.h"
#include "utility.h"
#include "utility_window.h"
#include "window_state.h"

namespace {
const QString kGrupoDatos = QStringLiteral("DATOS");
const QString kClaveRegistroCaja = QStringLiteral("RegistroCajaEntregaCptes");
const QString kClaveTipos = QStringLiteral("ZDLV_TC");
// Each settings write of the close waits this long for another workstation's lock.
constexpr int kCloseWriteSeconds = 2;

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
      [&] { Ribbex1->SetSwitch(15, false); },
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
  // Another workstation's lock must not freeze the close: its writes wait a few seconds, the window
  // shows that it is busy, and once one write could not be done the close writes nothing more; what
  // was not written goes to the error log, without a dialog.
  const maker::WaitCursor espera;
  bool sinEscritura = false;
  {
    db::DB_Dll &cn = db::SharedConnection();
    const int timeout = cn.gCnn()->CommandTimeout();
    cn.gCnn()->SetCommandTimeout(kCloseWriteSeconds);
    const auto restoreTimeout = qScopeGuard([&] { cn.gCnn()->SetCommandTimeout(timeout); });
    const auto registrar = [&](const QString &que, const QString &fallo) {
      if (cn.gOpenFlag)
        db::AppendLogLine(cn.errorLogPath(),
                          db::ErrorLogLine(QDateTime::currentDateTime(), QStringLiteral(" - Form_Unload"),
                                           que + QStringLiteral(": ") + fallo, 0));
    };
    const auto save = [&](const QString &clave, const QVariant &valor) {
      if (sinEscritura) return registrar(clave, QStringLiteral("no grabado"));
      QString fallo;
      shell::GrabaDfg(clave, valor, QString(), false, kGrupoDatos, true, &fallo);
      if (fallo.isEmpty()) return;
      sinEscritura = true;
      registrar(clave, fallo);
    };
    const std::vector<runtime::Step> steps = {
        [&] { save(kClaveRegistroCaja, SiNo(chkcaja->checkState() != Qt::Unchecked)); },
        [&] { save(kClaveTipos, FComprobantes(false)); },
        [&] {
          if (sinEscritura)
            registrar(QStringLiteral("Estado de la ventana"), QStringLiteral("no grabado"));
          else
            shell::GuardarEstadoFormulario(this);
        },
        [&] {
          if (RegistroActivo) cn.CierraRecordset(RegistroActivo);
          RegistroActivo.reset();
        },
        [&] {
          if (!sinEscritura) return;
          // The exit stamp would wait for the same lock and then show its message: it is left out.
          registrar(QStringLiteral("Salida"), QStringLiteral("no grabada"));
          shell::gIdAcceso() = 0;
        },
    };
    runtime::RunSteps(steps, runtime::SkipSilently);
  }
  // The connection goes last, once its time-out is back as it was: nothing may use it afterwards.
  const std::vector<runtime::Step> release = {
      [] { maker::ReleaseReports(); },
      [] { shell::FinalizarAplicacion(); },
  };
  runtime::RunSteps(release, runtime::SkipSilently);
}

void FrmCEC::closeEvent(QCloseEvent *event) {
  if (!unloaded_) {
    if (!DescartarMarcas(true)) {
      event->ignore();
      return;
    }
    unloaded_ = true;
    Form_Unload();
  }
  event->accept();
  // The program ends with this window: the sheets and other windows it opened close with it.
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && !w->isModal()) w->close();
}
