#pragma once
// The columns of the generic lookup for a table or view name: the column shown, the column whose
// value comes back, and an extra one. Names compare ignoring letter case; the first rule wins.
#include <QString>

namespace delivery {

struct ColumnasConsulta {
  QString descripcion;
  QString id;
  QString extra;
  bool operator==(const ColumnasConsulta &) const = default;
};

// The map's columns for `nombre`; a name the map does not know keeps the columns given.
ColumnasConsulta MapaTablaConsulta(const QString &nombre, const ColumnasConsulta &dados = {});

// The statement of the generic lookup: "select DESC,ID from NAME CONDITION".
QString SentenciaConsultaTabla(const QString &nombre, const ColumnasConsulta &columnas,
                               const QString &condicion);

// Runs the generic lookup of `nombre` through the process-wide controller and returns the picked
// id; empty text when nothing was picked.
QString ConsultarTabla(const QString &nombre, const QString &condicion = {});

}  // namespace delivery
