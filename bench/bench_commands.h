#pragma once
// The commands of zdlv-bench. Each takes the arguments after its name, adds its figures to the table
// and returns the exit code.
#include <QStringList>

#include "bench_table.h"

namespace bench {

struct Command {
  const char *name;
  const char *usage;
  int (*run)(const QStringList &args, Table &table);
};

int Lista(const QStringList &args, Table &table);
int Cargar(const QStringList &args, Table &table);
int Reporte(const QStringList &args, Table &table);
int Grabar(const QStringList &args, Table &table);
int Consulta(const QStringList &args, Table &table);
int Escanear(const QStringList &args, Table &table);
int Inicio(const QStringList &args, Table &table);
int Marcar(const QStringList &args, Table &table);
int Listar(const QStringList &args, Table &table);

}  // namespace bench
