#include "cli.h"

#include <QRegularExpression>

#include "cli_args.h"
#include "cli_session.h"
#include "cli_verbs.h"

namespace cli {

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
  switch (inv.verb) {
    case Verb::Listar:
      return Listar(inv, out, err);
    case Verb::Marcar:
    case Verb::Desmarcar:
      return Marcar(inv, out, err);
    case Verb::Reporte:
      return Reporte(inv, out, err);
    case Verb::Hoja:
      return Hoja(inv, out, err);
    case Verb::Help:
      break;
  }
  return kBadInput;
}

}  // namespace cli
