// The cached settings and their loading at start-up.
#include <functional>

#include "ado_constants.h"
#include "config_store.h"
#include "db_dll.h"
#include "recordset.h"
#include "setting_rules.h"
#include "settings.h"
#include "sql_literals.h"
#include "startup.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"

namespace shell {

namespace {

// Text trims the stored value and Raw keeps it as stored. The helpers below hand the stored value
// to the rules:: function of the same name.
QString Text(const char *key) {
  return Cfg(QString::fromLatin1(key)).trimmed();
}
QString Raw(const char *key) {
  return Cfg(QString::fromLatin1(key));
}
bool Si(const char *key) {
  return rules::Si(Cfg(QString::fromLatin1(key)));
}
bool NotNo(const char *key) {
  return rules::NotNo(Cfg(QString::fromLatin1(key)));
}
bool Set(const char *key) {
  return rules::Set(Cfg(QString::fromLatin1(key)));
}
qint16 Number(const char *key) {
  return rules::Number(Cfg(QString::fromLatin1(key)));
}
runtime::Currency Amount(const char *key) {
  return rules::Amount(Cfg(QString::fromLatin1(key)).trimmed());
}
qint32 Colour(const char *key) {
  return rules::Colour(Cfg(QString::fromLatin1(key)));
}

// VB's CBool of a field value: numbers are true unless 0; "True"/"False" texts; anything else
// (Null reads as empty text) is a type mismatch.
bool BoolOf(const QVariant &value) {
  // Traced: a stored -1 or "True" gives true, and 0 or "false" gives false. An empty or Null field
  // throws TypeMismatch, so the caller's assignment never happens.
  if (value.typeId() == QMetaType::Bool) return value.toBool();
  const QString text = runtime::TextOf(value).trimmed();
  if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0) return true;
  if (text.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0) return false;
  bool ok = false;
  const double number = text.toDouble(&ok);
  if (!ok) throw runtime::RuntimeError(runtime::err::TypeMismatch, QStringLiteral("No coinciden los tipos"));
  return number != 0;
}

}  // namespace

Settings &CachedSettings() {
  // This is a function-local static, built on the first call and shared by every caller for the
  // rest of the run.
  static Settings settings;
  return settings;
}

void ResetSettings() {
  // Every field gets the default of a newly constructed Settings. The object itself stays in
  // place, so references already taken from CachedSettings see the reset.
  CachedSettings() = Settings();
}

void CargarConfiguracion(const QString &directorio) {
  Q_UNUSED(directorio);  // nothing this program reads depends on it
  Settings &s = CachedSettings();
  Globals &g = G();
  db::DB_Dll &cnn = db::SharedConnection();
  db::RecordsetPtr rs;
  QString sql;
  // This is true only when the user query opened and returned at least one row; every read of rs
  // below goes through it.
  const auto hasRow = [&] { return rs && rs->State() != ado::adStateClosed && !rs->Eof(); };

  // There is one step per setting, so a key that fails to read or convert is skipped and the rest
  // still load. Steps that depend on earlier ones, such as the proforma check and the defaults,
  // come after them.
  const std::vector<runtime::Step> steps = {
      [&] { s.gTablaConfiguracion = QStringLiteral("ta_configuracion"); },
      [&] { s.gMostrarStock = Si("MostrarStockenConsultas"); },
      [&] { s.gTituloClientes = Text("TituloClientes"); },
      [&] { s.gTituloProveedores = Text("TituloProveedores"); },
      [&] { s.gExigeClaveConsultaLike = Si("EXIGECLAVECONSULTALIKEARTICULOS"); },
      [&] { s.gUsaConsultaLike = Si("UsaConsultaLike"); },
      [&] { s.gCantidadDecimales = Raw("CantidadDecimales"); },
      [&] {
        s.gConfidencialidad = Si("SS_CONFIDENCIALIDAD");
        // The value is passed to the database layer in the same step, right after it is read.
        db::SetConfidencialidad(s.gConfidencialidad);
      },
      // "CantidadDecimalesVentas" replaces the decimals only in the suite's sales programs; this
      // program is not one of them.
      [&] { s.gUsaMultiplesMonedas = Si("UsaMultilesMonedas"); },
      [&] { s.gUsaFacturaProforma = Si("UsaFacturaProforma"); },
      [&] { s.gUsaCCosto = Si("USACCOSTO"); },
      [&] { s.gUsaStockUdKg = Si("USA_STK_STOCK_UDKG"); },
      [&] {
        // The logged-on user's row supplies the business unit and narrows the proforma setting;
        // the name is quoted by QuoteSql.
        sql = QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
              db::QuoteSql(g.gUsuarioLogeado);
        cnn.AbrirRecordset(sql, rs);
      },
      [&] {
        if (hasRow())
          s.gUNegocio = runtime::TextOf(maker::FieldValue((*rs)(QStringLiteral("UNegocio")).Value()));
      },
      [&] {
        // This can only turn the setting off, because the field is read only when the
        // configuration already enabled it.
        if (s.gUsaFacturaProforma && hasRow())
          s.gUsaFacturaProforma = BoolOf(maker::FieldValue((*rs)(QStringLiteral("verproforma")).Value()));
      },
      [&] {
        // Closing has its own step, so a failed read above does not keep the recordset from being
        // closed.
        if (rs) cnn.CierraRecordset(rs);
      },
      [&] {
        // This runs even when the query failed, so a blank unit always ends as "   1".
        if (s.gUNegocio.trimmed().isEmpty()) s.gUNegocio = QStringLiteral("   1");
      },
      [&] { s.gUnidadM3 = Text("UNIDADDEMEDIDA_M3"); },
      [&] { s.gUnidadBL = Text("UNIDADDEMEDIDA_BL"); },
      [&] { s.gUnidadKG = Text("UNIDADDEMEDIDA_KG"); },
      [&] { s.gPeriodo = Number("PERIODO"); },
      [&] { s.gRazonSocialPorUneg = Si("RazonSocialPorUneg"); },
      [&] { s.gValidaCodigoBarra = Si("VALIDACODIGOBARRA"); },
      [&] { g.gColorFondo = Colour("CFondo"); },
      [&] { g.gColorLetra = Colour("CLetra"); },
      [&] {
        // A CFondo of 0 gets this fixed colour instead.
        if (g.gColorFondo == 0) g.gColorFondo = 0xFFFF00;
      },
      [&] { s.gModuloOrdenDeTrabajo = NotNo("ModuloOrdenDeTrabajo"); },
      [&] { s.gVModificaCPrecio = Set("V_ModificaCPrecio"); },
      [&] { s.gCModificaCPrecio = Set("C_ModificaCPrecio"); },
      [&] { s.gMaderera = Set("MADERERA"); },
      [&] { s.gMadTiras = Text("MAD_TIRAS"); },
      [&] { s.gMadP2 = Text("MAD_P2"); },
      [&] { s.gMadMl = Text("MAD_ML"); },
      [&] { s.gMadM2 = Text("MAD_M2"); },
      [&] { s.gMadHojas = Text("MAD_HOJAS"); },
      [&] { s.gMadMlP2 = Text("MAD_ML_P2"); },
      [&] { s.gMadM2P2 = Text("MAD_M2_P2"); },
      [&] { s.gMadMlM2 = Text("MAD_ML_M2"); },
      [&] { s.gCuentaCtroDist = Text("CuentaCtroDist"); },
      [&] { s.gMaxDto = Amount("MaxDto"); },
      [&] { s.gMaxDtoProforma = Amount("MaxDtoProforma"); },
      [&] { s.gPideClaveStockNeg = Set("PideClave_StockNeg"); },
      [&] { s.gPideClaveMarkUpBase = Set("PideClave_MarkUpBase"); },
      [&] { s.gPideClaveLimiteCredito = Set("PideClave_LimiteCredito"); },
      [&] { s.gBloqueoActivo = Si("SS_BloqueoActivo"); },
      [&] { s.gUtilizarFechaDia = Si("UTILIZARFECHADIA"); },
      [&] { s.gAsignaLoteIng = Si("AsignacionAutomaticaDeLoteING"); },
      [&] { s.gAsignaLoteIngOp = Si("AsignacionAutomaticaDeLoteINGOP"); },
      [&] { s.gCondIva = Number("CONDIVAEMPRESA"); },
      [&] {
        // The fallbacks chain: CONDIVAEMPRESA, then CONDIVA, then 1 when both give 0.
        if (s.gCondIva == 0) s.gCondIva = Number("CONDIVA");
      },
      [&] {
        if (s.gCondIva == 0) s.gCondIva = 1;
      },
      [&] { s.gTopDefault = Raw("Top_Default"); },
      [&] {
        // A blank or absent Top_Default becomes "1000"; any other stored text is kept untrimmed.
        if (s.gTopDefault.trimmed().isEmpty()) s.gTopDefault = QStringLiteral("1000");
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

}  // namespace shell
