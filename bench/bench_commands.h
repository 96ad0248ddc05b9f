#pragma once
// The commands of zdlv-bench. Each takes the arguments after its name and returns the exit code.
#include <QStringList>

namespace bench {

struct Command {
  const char *name;
  const char *usage;
  int (*run)(const QStringList &args);
};

int Lista(const QStringList &args);
int Cargar(const QStringList &args);
int Reporte(const QStringList &args);
int Grabar(const QStringList &args);
int Consulta(const QStringList &args);
int Escanear(const QStringList &args);
int Inicio(const QStringList &args);
int Marcar(const QStringList &args);

}  // namespace bench
