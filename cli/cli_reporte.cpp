// reporte: the control report of the pending (or delivered) documents, written where asked.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "cli_filter.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "report_engine.h"
#include "report_formula.h"
#include "runtime_error.h"
#include "startup.h"

namespace cli {

int Reporte(const Invocation &inv, std::FILE *out, std::FILE *err) {
  Session session(err);
  if (!session.open(inv.parametros)) return kDatabaseError;
  const delivery::ControlReport r =
      delivery::BuildControlReport(ReportScreen(inv.filters, SelectedTypeEntries(inv.filters)));
  const maker::SelectionFormula built = maker::BuildSelectionFormula(r.criterios);
  if (!built.mensaje.trimmed().isEmpty()) {
    Say(err, built.mensaje);
    return kBadInput;
  }
  // The engine names its files itself: it writes in a directory of its own, then the file is moved.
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
  QFile::remove(inv.salida);
  if (escrito.isEmpty() || !QFile::copy(escrito, inv.salida)) {
    Say(err, QStringLiteral("no se pudo escribir \"%1\"").arg(inv.salida));
    return kDatabaseError;
  }
  const QByteArray line =
      QStringLiteral("reporte %1: %2\n").arg(r.nombre, QFileInfo(inv.salida).absoluteFilePath()).toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), out);
  std::fflush(out);
  return kDone;
}

}  // namespace cli
