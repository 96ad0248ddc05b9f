#pragma once
// The configuration store: rows of TA_CONFIGURACION (Grupo, Clave, Valor, PoliticaNegocio,
// ValorAux), one per key. Cfg/GrabaDfg/CargarConfiguracion work on the company database through
// the shared connection; CfgQV/GrabaCfgQV on the statistics database.
#include <QString>
#include <QVariant>

namespace shell {

// Value of one key (Null reads as empty text); " " when no row exists. ValorAux, when given,
// receives the row's second value (empty when no row). Empty text, without a query, when the
// shared connection is not open. "THEME" empty or missing reads "1".
QString Cfg(const QString &Clave, QString *ValorAux = nullptr);
// The same lookup on the statistics connection, without the open-connection test.
QString CfgQV(const QString &Clave, QString *ValorAux = nullptr);

// Creates or updates the row of one key. The key is stored trimmed and upper-cased; an empty
// ValorAux keeps the stored one. A failing step is skipped; `fallo`, when given, receives the
// first failure's description (empty when the row was written).
void GrabaDfg(const QString &Clave, const QVariant &Valor, const QString &ValorAux = {},
              bool PoliticaNegocio = false, const QString &Grupo = {}, bool RecortarValor = true,
              QString *fallo = nullptr);
void GrabaCfgQV(const QString &Clave, const QVariant &Valor, const QString &ValorAux = {},
                bool PoliticaNegocio = false, const QString &Grupo = {}, bool RecortarValor = true);

// Loads the cached settings (settings.h) from the open shared connection. `directorio` is the
// application directory; nothing read here depends on it.
void CargarConfiguracion(const QString &directorio);

}  // namespace shell
