#include "cli.h"

#include <QRegularExpression>
#include <csignal>
#include <exception>

#include "cli_args.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "runtime_error.h"

namespace cli {

namespace {

struct VerbEntry {
  Verb verb;
  VerbRun run;
};
constexpr VerbEntry kRuns[] = {
    {Verb::Listar, Listar}, {Verb::Marcar, Marcar}, {Verb::Desmarcar, Marcar}, {Verb::Reporte, Reporte},
    {Verb::Hoja, Hoja}};

// Runs the verb so that whatever happens to the file, the disk or the connection it ends with a
// status: an error nobody caught on the way is said once and ends with 2.
int RunGuarded(VerbRun run, const Invocation &inv, std::FILE *out, std::FILE *err) {
  // A reader that went away (a closed pipe) is a failed write, told and ended with 2, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);  // a file size limit: the write fails and is told
  Session session(err);
  int status = kDatabaseError;
  try {
    status = run(inv, session, out, err);
  } catch (const ProgramEnded &) {
    Say(err, QStringLiteral("se interrumpió por un error de la base de datos"));
  } catch (const runtime::RuntimeError &e) {
    Say(err, QStringLiteral("se interrumpió: ") + e.description);
  } catch (const std::exception &e) {
    Say(err, QStringLiteral("se interrumpió: ") + QString::fromLocal8Bit(e.what()));
  } catch (...) {
    Say(err, QStringLiteral("se interrumpió por un error inesperado"));
  }
  std::fflush(out);
  if (!session.close() && status == kDone) status = kDatabaseError;
  return status;
}

}  // namespace

bool IsVerbCall(const QStringList &args) {
  if (args.isEmpty()) return false;
  const QString &first = args.first();
  if (first == QLatin1String("--help") || first == QLatin1String("-h")) return true;
  // A parameter string has its "@Name=value" items; a verb, known or not, is one plain word.
  static const QRegularExpression word(QStringLiteral("^[A-Za-z][A-Za-z_-]*$"));
  return word.match(first).hasMatch();
}

int Run(const QStringList &args, std::FILE *out, std::FILE *err) {
  const Invocation inv = ParseArguments(args);
  if (!inv.error.isEmpty()) {
    Say(err, inv.error);
    return kBadInput;
  }
  if (inv.verb == Verb::Help || inv.help) {
    std::fputs(Usage(inv.verb).toUtf8().constData(), out);
    std::fflush(out);
    return kDone;
  }
  for (const VerbEntry &v : kRuns)
    if (v.verb == inv.verb) return RunGuarded(v.run, inv, out, err);
  return kBadInput;
}

}  // namespace cli
