/*
 * Declares the builders of the SQL text for the record lookups, the two existence tests and
 * DatosTabla; each composes its statement from table, searched value, field, data type and an
 * optional condition, and DatosTablaStatement also takes whether to trim.
 */
#pragma once
// The statements the record lookups compose, blanks exact.
#include <QString>
#include <QVariant>

namespace db {

QString ExisteEnTablaSTStatement(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                                 const QVariant &Tipodato, const QString &Condicion);
QString ExisteEnTablaStatement(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                               const QVariant &Tipodato, const QString &Condicion);
QString DatosTablaStatement(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                            const QVariant &Tipodato, const QString &Condicion, bool UsaTrim);

}  // namespace db
