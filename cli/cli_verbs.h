#pragma once
// The verbs, each on an open connection inside a Session; each returns the exit status.
#include <cstdio>

#include "cli.h"
#include "cli_args.h"

namespace cli {

class Session;

int Listar(const Invocation &inv, std::FILE *out, std::FILE *err);
int Marcar(const Invocation &inv, std::FILE *out, std::FILE *err);  // marcar and desmarcar
int Reporte(const Invocation &inv, std::FILE *out, std::FILE *err);

}  // namespace cli
