#pragma once
// The verbs, each inside a Session it opens when it needs the database; each returns the exit status.
#include <cstdio>

#include "cli.h"
#include "cli_args.h"

namespace cli {

class Session;

using VerbRun = int (*)(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err);

int Listar(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err);
int Marcar(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err);  // and desmarcar
int Reporte(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err);
int Hoja(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err);

}  // namespace cli
