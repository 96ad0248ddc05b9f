/*
 * Creates and fills the standard status bar. CrearPanelesBarraEstado adds the labelled panels
 * once, and PanelBarraEstado finds each one later by its object name. ArmarBarraEstado writes the
 * message on every call, but fills server, user, database, register and version only while the
 * server panel is empty. The date panel refreshes itself from a timer owned by its label.
 */
#include "status_bar.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>

#include "db_dll.h"
#include "sql_literals.h"
#include "startup.h"
#include "step_runner.h"
#include "utility.h"

#ifndef ZDLV_VERSION
// This is the fallback version when the build supplies none; VersionPrograma uses it only while
// the application version is unset.
#define ZDLV_VERSION "0.0.0"
#endif

namespace shell {

namespace {

constexpr int kCodeWidth = 4;
const QString kFecha = QStringLiteral("FECHA");

QLabel *AddPanel(QStatusBar *barra, const char *key, int stretch) {
  auto *panel = new QLabel(barra);
  panel->setObjectName(QLatin1String(key));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setContentsMargins(4, 0, 4, 0);
  // A positive stretch puts the panel in the bar's stretching area; zero makes it a permanent
  // panel on the right, placed in call order.
  if (stretch > 0)
    barra->addWidget(panel, stretch);
  else
    barra->addPermanentWidget(panel);
  return panel;
}

void ShowToday(QLabel *panel) {
  panel->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

void SetPanel(const QStatusBar *barra, const char *key, const QString &text, bool withTip) {
  // A missing panel is skipped without notice.
  if (QLabel *panel = PanelBarraEstado(barra, QLatin1String(key))) {
    panel->setText(text);
    if (withTip) panel->setToolTip(text);
  }
}

}  // namespace

void CrearPanelesBarraEstado(QStatusBar *barra) {
  // An existing MENSAJE panel marks the bar as already built, so a second call adds nothing.
  if (!barra || PanelBarraEstado(barra, QStringLiteral("MENSAJE"))) return;
  AddPanel(barra, "MENSAJE", 1);
  for (const char *key : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA", "VERSION"}) AddPanel(barra, key, 0);
  QLabel *fecha = AddPanel(barra, "FECHA", 0);
  ShowToday(fecha);
  // The timer is a child of the date label and is deleted with it; the one-minute interval shows a
  // change of date within a minute.
  auto *timer = new QTimer(fecha);
  timer->setInterval(60 * 1000);
  QObject::connect(timer, &QTimer::timeout, fecha, [fecha] { ShowToday(fecha); });
  timer->start();
}

QLabel *PanelBarraEstado(const QStatusBar *barra, const QString &key) {
  if (!barra) return nullptr;
  // findChildren searches all descendants, and the first label whose object name matches, ignoring
  // case, is returned.
  for (QLabel *panel : barra->findChildren<QLabel *>())
    if (panel->objectName().compare(key, Qt::CaseInsensitive) == 0) return panel;
  return nullptr;
}

QString VersionPrograma() {
  QString version = QCoreApplication::applicationVersion();
  if (version.isEmpty()) version = QStringLiteral(ZDLV_VERSION);
  QStringList parts = version.split(QLatin1Char('.'));
  while (parts.size() < 3) parts.append(QStringLiteral("0"));
  return QStringLiteral("V.") + parts[0] + QLatin1Char('.') + parts[1] + QLatin1Char('.') + parts[2];
}

void ArmarBarraEstado(QStatusBar *barra, const QString &mensaje) {
  if (!barra) return;
  db::DB_Dll &cnn = db::SharedConnection();
  Globals &g = G();
  bool primera = false;
  QString descripcion;
  const std::vector<runtime::Step> steps = {
      [&] { SetPanel(barra, "MENSAJE", mensaje, false); },
      [&] {
        const QLabel *server = PanelBarraEstado(barra, QStringLiteral("SERVER"));
        primera = server && server->text().isEmpty();
        // ExitRoutine ends the chain right after the message when the server panel is already
        // filled or does not exist.
        if (!primera) throw runtime::ExitRoutine{};
      },
      [&] { SetPanel(barra, "SERVER", QStringLiteral("Srv: ") + cnn.gServidor, true); },
      [&] { SetPanel(barra, "USUARIO", QStringLiteral("Uid: ") + cnn.gUsuario, true); },
      [&] { SetPanel(barra, "BASEDEDATOS", QStringLiteral("Db: ") + cnn.gDBName, true); },
      [&] {
        // An empty register falls back to "1", and that value is written back to the globals.
        if (g.gCaja.isEmpty()) g.gCaja = QStringLiteral("1");
      },
      [&] {
        const QString existente = cnn.DatosTabla(QStringLiteral("@Admin_V_TA_Cajas"), g.gCaja,
                                                 QStringLiteral("DESCRIPCION"), QStringLiteral("IDCAJAS"))
                                      .toString();
        if (!existente.isEmpty()) return;
        // The new row's code is the trimmed register filled to kCodeWidth characters; its
        // description is "CAJA " followed by the register.
        QString sql = QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(") +
                      db::QuoteSql(maker::FillToWidth(g.gCaja.trimmed(), kCodeWidth)) + QLatin1Char(',') +
                      db::QuoteSql(QStringLiteral("CAJA ") + g.gCaja) + QLatin1Char(')');
        cnn.EjecutaConsultaSQL(sql);
      },
      [&] {
        descripcion = cnn.DatosTabla(QStringLiteral("V_TA_Cajas"), g.gCaja, QStringLiteral("Descripcion"),
                                     QStringLiteral("IdCajas"))
                          .toString();
      },
      [&] { SetPanel(barra, "CAJA", g.gCaja + QLatin1Char(' ') + descripcion, true); },
      [&] { SetPanel(barra, "VERSION", VersionPrograma(), false); },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

}  // namespace shell
