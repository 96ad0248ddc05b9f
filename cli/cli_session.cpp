/*
 * Runs the shared start-up and connection without anyone at the screen. Dialogs are answered on
 * stderr with the choice that declines or leaves, and a request to end the program becomes a
 * ProgramEnded exception. Session installs both hooks on construction and restores them on
 * destruction. Session::open connects from a parameter string or the workstation's saved login.
 * close stamps the exit and releases the connections. Say is the one way messages reach stderr:
 * single-line, with text passed through shell::OcultarClaves and prefixed with the program's name.
 */
#include "cli_session.h"

#include <QRegularExpression>

#include "access_log.h"
#include "cli.h"
#include "db_dll.h"
#include "lock_wait_notice.h"
#include "parameter_string.h"
#include "runtime_error.h"
#include "secret_mask.h"
#include "startup.h"
#include "workstation_info.h"

namespace cli {

namespace {

// Compares only the low four bits of the style, which choose the button set. Higher bits such as
// icons do not affect the answer.
bool Has(int style, int buttons) {
  return (style & 0xF) == buttons;
}

// C0 controls, DEL, C1 controls and the Unicode line and paragraph separators.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

// The text between `label` and the end of its line in a dialog's prompt; empty when it is not there.
QString Item(const QString &prompt, const QRegularExpression &label) {
  const QRegularExpressionMatch m = label.match(prompt);
  return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

}  // namespace

// Each run of control characters becomes one space. Example: "a\r\n\tb" gives "a b".
QString OneLine(const QString &text) {
  QString line;
  line.reserve(text.size());
  bool blank = false;
  for (const QChar c : text) {
    if (IsControl(c.unicode())) {
      if (!blank) line += QLatin1Char(' ');
      blank = true;
      continue;
    }
    line += c;
    blank = false;
  }
  return line;
}

// Backslashes are doubled, so an escape written here cannot be confused with one present in the
// text.
QString Printable(const QString &text) {
  QString shown;
  for (const char32_t c : text.toUcs4()) {
    if (c == U'\\') {
      shown += QStringLiteral("\\\\");
    } else if (IsControl(c) || !QChar::isPrint(c)) {
      shown += c <= 0xFF ? QStringLiteral("\\x%1").arg(uint(c), 2, 16, QLatin1Char('0'))
                         : QStringLiteral("\\u{%1}").arg(uint(c), 4, 16, QLatin1Char('0'));
    } else {
      shown += QString::fromUcs4(&c, 1);
    }
  }
  return shown;
}

// Flushed at once, so each message appears even if the stream is buffered and the process then
// ends.
void Say(std::FILE *err, const QString &text) {
  const QString line = OneLine(shell::OcultarClaves(text)).trimmed();
  std::fprintf(err, "ZDLVcpte: %s\n", line.toUtf8().constData());
  std::fflush(err);
}

QString UnattendedText(const QString &prompt, int style, const QString &title) {
  // The connection's question after a lost link: retry or close the program.
  static const QRegularExpression perdida(
      QStringLiteral("Se perdio la conexion con la base de datos ([^\\r\\n]*)"));
  static const QRegularExpression servidor(QStringLiteral("Servidor ([^\\r\\n]*)"));
  // The branch is chosen by the match, not by base: a label followed by nothing still takes it,
  // with an empty name.
  if (const QString base = Item(prompt, perdida); perdida.match(prompt).hasMatch()) {
    const QString server = Item(prompt, servidor);
    return QStringLiteral("se perdió la conexión con la base de datos %1%2")
        .arg(base, server.isEmpty() ? QString() : QStringLiteral(" (servidor %1)").arg(server));
  }
  // The connection's failure with advice on user, password and server, and whether to try again.
  static const QRegularExpression descripcion(QStringLiteral("Descripcion: ([^\\r\\n]*)"));
  // Only the Descripcion line of that prompt is kept. Without it, a generic sentence stands.
  if (prompt.contains(QLatin1String("Desea Intentarlo Nuevamente"))) {
    const QString what = Item(prompt, descripcion);
    return what.isEmpty() ? QStringLiteral("no se pudo conectar con la base de datos")
                          : QStringLiteral("no se pudo conectar con la base de datos: ") + what;
  }
  Q_UNUSED(style);
  // Any other prompt is shown as it stands, after the title when one is given.
  return title.trimmed().isEmpty() ? prompt : title.trimmed() + QStringLiteral(": ") + prompt;
}

// A false return and a RuntimeError both become false after a message. Any other exception passes
// through.
bool ReadDocumentsOrSay(std::FILE *err, const std::function<bool()> &read) {
  try {
    if (read()) return true;
    Say(err, QStringLiteral("no se pudieron leer los comprobantes"));
  } catch (const runtime::RuntimeError &e) {
    Say(err, QStringLiteral("no se pudieron leer los comprobantes: ") + e.description);
  }
  return false;
}

int UnattendedDialogs::MsgBox(const QString &prompt, int style, const QString &title) {
  ++shown_;
  Say(err_, UnattendedText(prompt, style, title));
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
  // Every input box counts as cancelled and yields an empty string.
  if (cancelled) *cancelled = true;
  return {};
}

// The lock notice is said at most once per session, and only for db::EsperaBloqueoTexto(). Once
// the wait has reached a positive limit, nothing more is said. Every call returns true.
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
  // Any call to end the program throws ProgramEnded out of whatever code asked for it, for open
  // and the verbs to catch.
  previousEnd_ = ui::SetEndProgramAction([](int) { throw ProgramEnded{}; });
}

// Closes first, while the hooks are still in place, then restores them in the reverse order of
// installation.
Session::~Session() {
  close();
  ui::SetEndProgramAction(previousEnd_);
  ui::InstallDialogs(previous_);
}

// Clearing opened_ first makes a second call return true without doing anything. Every step is
// wrapped because this runs from the destructor and is noexcept.
bool Session::close() noexcept {
  if (!opened_) return true;
  opened_ = false;
  bool stamped = true;
  try {
    shell::FinalizarAplicacion();
  } catch (...) {
    // The exit stamp met a lost file and nobody may retry: the connections still go.
    stamped = false;
    // Each release has its own guard, so one failing does not keep the other from running.
    try {
      shell::ReleaseEstadisticasConnection();
    } catch (...) {
    }
    try {
      db::ReleaseSharedConnection();
    } catch (...) {
    }
  }
  if (!stamped) {
    try {
      Say(err_, QStringLiteral("no se pudo registrar la salida en el registro de accesos"));
    } catch (...) {
    }
  }
  return stamped;
}

int Session::open(const QString &parametros) {
  db::DB_Dll &cnn = db::SharedConnection();
  // An open connection is reused, and the parameters are then not read at all.
  if (cnn.gOpenFlag) return kDone;
  // No parameter string: the workstation's saved login, as the INI branch of the start-up reads it.
  const bool guardados = parametros.trimmed().isEmpty();
  const QString texto =
      guardados ? shell::ParametrosDesdeIni(maker::ComputerName(), maker::UserName()) : parametros.trimmed();
  // Without server or user the window would show the login form; nobody is there to fill it.
  const shell::ConnectionParameters p = shell::ReadParameterString(texto);
  if (p.server.trimmed().isEmpty() || p.usuario.trimmed().isEmpty()) {
    Say(err_, guardados ? QStringLiteral("no hay datos de acceso guardados para este puesto: indique "
                                         "PARAMETROS (\"@Server=...; @DbName=...; @Usuario=...; ...\")")
                        : QStringLiteral("PARAMETROS no indica %1 (@Server=...; @Usuario=...)")
                              .arg(p.server.trimmed().isEmpty() ? QStringLiteral("el servidor")
                                                                : QStringLiteral("el usuario")));
    return kBadInput;
  }
  // A ProgramEnded thrown during start-up is swallowed. Whether the session opened is judged by
  // gOpenFlag alone.
  try {
    QString cadena;
    shell::IniciarAplicacion(false, texto, cadena, 3);
  } catch (const ProgramEnded &) {
  }
  opened_ = cnn.gOpenFlag;
  if (!opened_) Say(err_, QStringLiteral("no se pudo conectar con la base de datos"));
  return opened_ ? kDone : kDatabaseError;
}

}  // namespace cli
