/*
 * Writes the company database's settings, users, menu and per-user menu access from the generated
 * master data, and writes the statistics database's single setting. Every write goes through
 * InsertAll with a list of column names and rows whose values match those columns by position.
 * Both functions insert into tables that must already be created from the schema scripts.
 * WriteSettingsAndUsers reads the company name and the first two registers from the MasterData it
 * is given.
 */
#include <QStringList>

#include "catalogs.h"
#include "demo_util.h"
#include "master_data.h"
#include "sqlite_file.h"

namespace demo {

namespace {

// The VTA050 menu entry launches this name with a "SHELL:" prefix, giving "SHELL:ZDLVcpte".
const char kProgram[] = "ZDLVcpte";

// grupo and clave are raw ASCII literals that InsertSettings normalises. valor is stored as given.
struct Setting {
  const char *grupo;
  const char *clave;
  QString valor;
};

// Every row gets PoliticaNegocio 0 and a null ValorAux. Clave is the primary key under NOCASE, so
// two settings whose keys match apart from case or surrounding spaces would collide. For example,
// "CantidadDecimales" is stored as "CANTIDADDECIMALES".
void InsertSettings(SqliteFile &file, const QList<Setting> &settings) {
  QList<QVariantList> rows;
  // Keys are stored the way the program writes them: trimmed and upper-cased.
  for (const Setting &s : settings)
    rows << QVariantList{s.grupo, QString::fromLatin1(s.clave).trimmed().toUpper(), s.valor, 0, QVariant()};
  InsertAll(file, QStringLiteral("TA_CONFIGURACION"),
            {"Grupo", "Clave", "Valor", "PoliticaNegocio", "ValorAux"}, rows);
}

}  // namespace

// hoy supplies PERIODO as its four-digit year and FECHAOPERHASTA as day/month/year with two-digit
// day and month. Yes/no settings are stored as the text "SI" or "NO", not as numbers.
void WriteSettingsAndUsers(SqliteFile &file, const MasterData &data, const QDate &hoy) {
  const QString si = QStringLiteral("SI");
  const QString no = QStringLiteral("NO");
  InsertSettings(file, {
                           {"DATOS", "NOMBRE", data.empresa},
                           {"DATOS", "THEME", QStringLiteral("1")},
                           {"DATOS", "PERIODO", QString::number(hoy.year())},
                           {"DATOS", "CantidadDecimales", QStringLiteral("2")},
                           {"DATOS", "CONDIVAEMPRESA", QStringLiteral("1")},
                           {"DATOS", "CONDIVA", QStringLiteral("1")},
                           {"DATOS", "RazonSocialPorUneg", no},
                           {"DATOS", "SS_CONFIDENCIALIDAD", no},
                           {"DATOS", "SS_BloqueoActivo", no},
                           {"DATOS", "UTILIZARFECHADIA", no},
                           {"DATOS", "FECHAOPERHASTA", hoy.toString(QStringLiteral("dd/MM/yyyy"))},
                           {"DATOS", "CFondo", QStringLiteral("16777215")},
                           {"DATOS", "CLetra", QStringLiteral("0")},
                           {"DATOS", "Top_Default", QStringLiteral("1000")},
                           {"VENTAS", "UsaFacturaProforma", si},
                           {"VENTAS", "UsaMultilesMonedas", no},
                           {"VENTAS", "MaxDto", QStringLiteral("15")},
                           {"VENTAS", "MaxDtoProforma", QStringLiteral("20")},
                           {"VENTAS", "V_ModificaCPrecio", si},
                           {"VENTAS", "PideClave_LimiteCredito", si},
                           {"VENTAS", "PideClave_MarkUpBase", no},
                           {"VENTAS", "RegistroCajaEntregaCptes", no},
                           {"COMPRAS", "C_ModificaCPrecio", no},
                           {"STOCK", "UNIDADDEMEDIDA_KG", QStringLiteral("KG")},
                           {"STOCK", "UNIDADDEMEDIDA_M3", QStringLiteral("M3")},
                           {"STOCK", "UNIDADDEMEDIDA_BL", QStringLiteral("BULTOS")},
                           {"STOCK", "USA_STK_STOCK_UDKG", no},
                           {"STOCK", "PideClave_StockNeg", si},
                           {"STOCK", "VALIDACODIGOBARRA", no},
                           {"STOCK", "AsignacionAutomaticaDeLoteING", no},
                           {"STOCK", "AsignacionAutomaticaDeLoteINGOP", no},
                           {"STOCK", "MADERERA", no},
                           {"CONTABILIDAD", "USACCOSTO", si},
                           {"CONTABILIDAD", "CuentaCtroDist", QStringLiteral("5301")},
                           {"PRODUCCION", "ModuloOrdenDeTrabajo", no},
                           {"CONSULTAS", "MostrarStockenConsultas", si},
                           {"CONSULTAS", "UsaConsultaLike", no},
                           {"CONSULTAS", "EXIGECLAVECONSULTALIKEARTICULOS", no},
                           {"CONSULTAS", "TopConsArt", QStringLiteral("1000")},
                           {"CONSULTAS", "TituloClientes", QStringLiteral("Clientes")},
                           {"CONSULTAS", "TituloProveedores", QStringLiteral("Proveedores")},
                           // Stock colours of the article lists (BGR numbers).
                           {"CONSULTAS", "Stk_Nivel1", QStringLiteral("32768")},
                           {"CONSULTAS", "Stk_Nivel2", QStringLiteral("8388608")},
                           {"CONSULTAS", "Stk_Nivel3", QStringLiteral("255")},
                           {"CONSULTAS", "Stk_Nivel4", QStringLiteral("8421504")},
                           {"CONSULTAS", "NOM_PCLASE1", QStringLiteral("Mayorista")},
                           {"CONSULTAS", "NOM_PCLASE2", QStringLiteral("Minorista")},
                           {"CONSULTAS", "NOM_PCLASE3", QStringLiteral("Distribuidores")},
                           {"CONSULTAS", "NOM_PCLASE4", QStringLiteral("Público")},
                           // Per-user settings: the administrator sees every register, the operator
                           // works one.
                           {"DATOS", "VERTODASCAJAS_ADMIN", si},
                           {"DATOS", "ESMOZO_ADMIN", no},
                           {"DATOS", "VERTODASCAJAS_OPERADOR", no},
                           {"DATOS", "ESMOZO_OPERADOR", si},
                       });

  // Both users belong to business unit "1", passed through FillCode with width 4. ADMIN gets the
  // first register's id and OPERADOR the second's, so data.cajas must hold at least two registers.
  // Only ADMIN has Administrador and verproforma set to 1.
  InsertAll(file, QStringLiteral("TA_USUARIOS"),
            {"Nombre", "NombreCompleto", "Administrador", "UNegocio", "IdCaja", "verproforma", "Activo"},
            {{"ADMIN", "Administrador del sistema", 1, FillCode(QStringLiteral("1"), 4),
              data.cajas.first().id, 1, 1},
             {"OPERADOR", "Operador de expedición", 0, FillCode(QStringLiteral("1"), 4), data.cajas.at(1).id,
              0, 1}});

  const QString programa = QStringLiteral("SHELL:%1").arg(QLatin1String(kProgram));
  // Top-level entries have a null Proceso and a null Padre. Child entries name their parent in
  // Padre, and Orden sets their position within that parent.
  InsertAll(file, QStringLiteral("TA_MENU"), {"Clave", "Nombre", "Proceso", "Padre", "Orden"},
            {{"VTA", "Ventas", QVariant(), QVariant(), 1},
             {"VTA010", "Facturación", "SHELL:ZVTAFACT", "VTA", 1},
             {"VTA020", "Cuenta corriente de clientes", "SHELL:ZVTACTACTE", "VTA", 2},
             {"VTA050", "Control Entregas de Comprobantes", programa, "VTA", 5},
             {"STK", "Stock", QVariant(), QVariant(), 2},
             {"STK010", "Consulta de stock", "SHELL:ZSTKCONS", "STK", 1},
             {"TAB", "Tablas", QVariant(), QVariant(), 3},
             {"TAB010", "Clientes y proveedores", "SHELL:V_MA_CLIENTES", "TAB", 1},
             {"TAB020", "Artículos", "SHELL:V_MA_ARTICULOS", "TAB", 2},
             {"TAB030", "Vendedores", "SHELL:V_TA_VENDEDORES", "TAB", 3},
             {"TAB040", "Tablas generales", "SHELL:V_TA_TABLAS", "TAB", 4}});
  // ADMIN gets all eight child entries and OPERADOR only VTA050 and STK010. The parent entries
  // VTA, STK and TAB get no rows. The primary key (USUARIO, TAREA) allows each pair only once, so
  // a repeated code in these lists would make the insert collide.
  QList<QVariantList> tareas;
  for (const char *t : {"VTA010", "VTA020", "VTA050", "STK010", "TAB010", "TAB020", "TAB030", "TAB040"})
    tareas << QVariantList{"ADMIN", t};
  for (const char *t : {"VTA050", "STK010"}) tareas << QVariantList{"OPERADOR", t};
  InsertAll(file, QStringLiteral("TA_TAREAS"), {"USUARIO", "TAREA"}, tareas);
}

// The key is stored upper-cased as "TIMEOUT" in the statistics file's TA_CONFIGURACION.
void WriteStatisticsSettings(SqliteFile &file) {
  InsertSettings(file, {{"BaseDeDatos", "TimeOut", QStringLiteral("120")}});
}

}  // namespace demo
