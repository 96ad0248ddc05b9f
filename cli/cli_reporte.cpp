// reporte: the control report of the pending (or delivered) documents, written where asked. The
// output is written beside the target and renamed over it only when whole, so a full disk or a
// failure leaves what stood there as it was.
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include "cli_args.h"
#include "cli_filter.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "report_engine.h"
#include "report_formula.h"
#include "runtime_error.h"
#include "startup.h"

namespace cli {

namespace {

// Copies the finished report over the target; false, with the reason, when the target was not
// replaced.
bool Publish(const QString &from, const QString &to, QString &reason) {
  QFile source(from);
  if (!source.open(QIODevice::ReadOnly)) {
    reason = source.errorString();
    return false;
  }
  QSaveFile target(to);
  if (!target.open(QIODevice::WriteOnly)) {
    reason = target.errorString();
    return false;
  }
  char buffer[64 * 1024];
  for (qint64 n; (n = source.read(buffer, sizeof buffer)) > 0;)
    if (target.write(buffer, n) != n) break;
  if (source.error() != QFileDevice::NoError) {
    reason = source.errorString();
    target.cancelWriting();
  }
  if (!target.commit()) {
    if (reason.isEmpty()) reason = target.errorString();
    return false;
  }
  return true;
}

}  // namespace

int Reporte(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err) {
  // Checked again: the folder may have changed since the arguments were read.
  if (const QString error = CheckOutputFile(inv.salida, QStringLiteral("SALIDA.pdf")); !error.isEmpty()) {
    Say(err, error);
    return kBadInput;
  }
  if (const int opened = session.open(inv.parametros); opened != kDone) return opened;
  const delivery::ControlReport r =
      delivery::BuildControlReport(ReportScreen(inv.filters, SelectedTypeEntries(inv.filters)));
  const maker::SelectionFormula built = maker::BuildSelectionFormula(r.criterios);
  if (!built.mensaje.trimmed().isEmpty()) {
    Say(err, built.mensaje);
    return kBadInput;
  }
  // The engine names its files itself: it writes in a directory of its own, then the file is copied.
  QTemporaryDir dir;
  maker::ReportEngine &engine = maker::Reports();
  const QString previous = engine.ReportDirectory();
  engine.SetReportDirectory(dir.path());
  QString escrito;
  try {
    QString empresa = r.empresa, encabezado = r.encabezado, piePagina = r.piePagina, nombreRep = r.nombreRep;
    engine.SetFormulas(r.formulas, 5);
    escrito = engine.PrintReport(r.nombre, QStringList{QString()}, r.Seleccion(built.formula),
                                 shell::G().gCadenaODBC, empresa, encabezado, piePagina, nombreRep);
  } catch (const runtime::RuntimeError &e) {
    engine.SetReportDirectory(previous);
    Say(err, QStringLiteral("no se pudo escribir el reporte %1: %2").arg(r.nombre, e.description));
    return kDatabaseError;
  }
  engine.SetReportDirectory(previous);
  QString reason;
  if (escrito.isEmpty() || !Publish(escrito, inv.salida, reason)) {
    Say(err, QStringLiteral("no se pudo escribir \"%1\"%2; lo que había quedó como estaba")
                 .arg(inv.salida, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason));
    return kDatabaseError;
  }
  const QByteArray line =
      QStringLiteral("reporte %1: %2\n").arg(r.nombre, QFileInfo(inv.salida).absoluteFilePath()).toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), out);
  std::fflush(out);
  return kDone;
}

}  // namespace cli
