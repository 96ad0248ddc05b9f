#pragma once
// The settings of TA_CONFIGURACION cached at start-up (CargarConfiguracion), so that screens and
// formatting can test them without a query.
#include <QString>
#include <QtGlobal>

#include "currency.h"

namespace shell {

struct Settings {
  QString gTablaConfiguracion;  // the readers use "TA_CONFIGURACION" while empty

  bool gMostrarStock = false;
  QString gTituloClientes;
  QString gTituloProveedores;
  bool gExigeClaveConsultaLike = false;
  bool gUsaConsultaLike = false;
  QString gCantidadDecimales;  // raw text of "CantidadDecimales"
  bool gConfidencialidad = false;
  bool gUsaMultiplesMonedas = false;
  bool gUsaFacturaProforma = false;
  bool gUsaCCosto = false;
  bool gUsaStockUdKg = false;
  QString gUNegocio;
  QString gUnidadM3;
  QString gUnidadBL;
  QString gUnidadKG;
  qint16 gPeriodo = 0;
  bool gRazonSocialPorUneg = false;
  bool gValidaCodigoBarra = false;
  // gColorFondo and gColorLetra live with the start-up values (startup.h).
  bool gModuloOrdenDeTrabajo = true;
  bool gVModificaCPrecio = false;
  bool gCModificaCPrecio = false;
  bool gMaderera = false;
  QString gMadTiras;
  QString gMadP2;
  QString gMadMl;
  QString gMadM2;
  QString gMadHojas;
  QString gMadMlP2;
  QString gMadM2P2;
  QString gMadMlM2;
  QString gCuentaCtroDist;
  runtime::Currency gMaxDto;
  runtime::Currency gMaxDtoProforma;
  bool gPideClaveStockNeg = false;
  bool gPideClaveMarkUpBase = false;
  bool gPideClaveLimiteCredito = false;
  bool gBloqueoActivo = false;
  bool gUtilizarFechaDia = false;
  bool gAsignaLoteIng = false;
  bool gAsignaLoteIngOp = false;
  qint16 gCondIva = 0;
  QString gTopDefault;
};

Settings &CachedSettings();
// Back to the start values (tests).
void ResetSettings();

}  // namespace shell
