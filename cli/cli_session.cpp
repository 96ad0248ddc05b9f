#include "cli_session.h"

#include "access_log.h"
#include "db_dll.h"
#include "lock_wait_notice.h"
#include "parameter_string.h"
#include "runtime_error.h"
#include "secret_mask.h"
#include "startup.h"
#include "workstation_info.h"

namespace cli {

namespace {
// The start-up ends the program when no connection results; here that ends the verb instead.
struct NoConnection {};

bool Has(int style, int buttons) {
  return (style & 0xF) == buttons;
}
}  // namespace

bool ReadDocumentsOrSay(std::FILE *err, const std::function<bool()> &read) {
  try {
    if (read()) return true;
    Say(err, QStringLiteral("no se pudieron leer los comprobantes"));
  } catch (const runtime::RuntimeError &e) {
    Say(err, QStringLiteral("no se pudieron leer los comprobantes: ") + e.description);
  }
  return false;
}

void Say(std::FILE *err, const QString &text) {
  QString line = shell::OcultarClaves(text);
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  std::fprintf(err, "ZDLVcpte: %s\n", line.trimmed().toUtf8().constData());
  std::fflush(err);
}

int UnattendedDialogs::MsgBox(const QString &prompt, int style, const QString &title) {
  ++shown_;
  Say(err_, title.trimmed().isEmpty() ? prompt : title.trimmed() + QStringLiteral(": ") + prompt);
  // Nobody answers: never yes, never retry; leave where leaving is offered.
  if (Has(style, ui::vbAbortRetryIgnore)) return ui::vbAbort;
  if (Has(style, ui::vbYesNo)) return ui::vbNo;
  if (Has(style, ui::vbOKOnly)) return ui::vbOK;
  return ui::vbCancel;
}

QString UnattendedDialogs::InputBox(const QString &prompt, const QString &title, const QString &,
                                    bool *cancelled) {
  ++shown_;
  Say(err_, title.trimmed().isEmpty() ? prompt : title.trimmed() + QStringLiteral(": ") + prompt);
  if (cancelled) *cancelled = true;
  return {};
}

Session::Session(std::FILE *err)
    : err_(err), dialogs_(err), bloqueo_([this](long espera, long limite, const QString &texto) {
        if (bloqueoDicho_ || texto != db::EsperaBloqueoTexto() || (limite > 0 && espera >= limite))
          return true;
        bloqueoDicho_ = true;
        Say(err_, limite > 0
                      ? QStringLiteral("la base de datos está bloqueada por otra estación de trabajo; se "
                                       "espera hasta %1 segundos")
                            .arg(limite)
                      : QStringLiteral("la base de datos está bloqueada por otra estación de trabajo; "
                                       "esperando"));
        return true;
      }) {
  previous_ = ui::InstallDialogs(&dialogs_);
  previousEnd_ = ui::SetEndProgramAction([](int) { throw NoConnection{}; });
}

Session::~Session() {
  if (opened_) shell::FinalizarAplicacion();
  ui::SetEndProgramAction(previousEnd_);
  ui::InstallDialogs(previous_);
}

bool Session::open(const QString &parametros) {
  db::DB_Dll &cnn = db::SharedConnection();
  if (cnn.gOpenFlag) return true;
  // No parameter string: the workstation's saved login, as the INI branch of the start-up reads it.
  QString texto = parametros.trimmed();
  if (texto.isEmpty()) texto = shell::ParametrosDesdeIni(maker::ComputerName(), maker::UserName());
  if (texto.trimmed().isEmpty()) {
    Say(err_, QStringLiteral("no hay PARAMETROS ni datos de acceso guardados para este puesto"));
    return false;
  }
  try {
    QString cadena;
    shell::IniciarAplicacion(false, texto, cadena, 3);
  } catch (const NoConnection &) {
  }
  opened_ = cnn.gOpenFlag;
  if (!opened_) Say(err_, QStringLiteral("no se pudo conectar con la base de datos"));
  return opened_;
}

}  // namespace cli
