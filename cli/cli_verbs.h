#pragma once
// The verbs, each on an open connection inside a Session; each returns the exit status.
#include <QList>
#include <QStringList>
#include <cstdio>

#include "cli.h"
#include "cli_args.h"

namespace cli {

class Session;

int Listar(const Invocation &inv, std::FILE *out, std::FILE *err);
int Marcar(const Invocation &inv, std::FILE *out, std::FILE *err);  // marcar and desmarcar
int Reporte(const Invocation &inv, std::FILE *out, std::FILE *err);
int Hoja(const Invocation &inv, std::FILE *out, std::FILE *err);

// listar --formato xlsx: the rows, as listar made them under its column captions, as a book at
// inv.salida; says on `out` where it went.
int WriteListXlsx(const Invocation &inv, const QStringList &captions, const QList<QStringList> &rows,
                  std::FILE *out, std::FILE *err);

}  // namespace cli
