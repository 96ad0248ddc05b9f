/*
 * Maps a table or view name to the columns of the generic lookup, builds its select statement and
 * runs it through the shared lookup controller. MapaTablaConsulta tries exact names, then families
 * whose id column is derived from the name, then prefixes; the first match returns, so a specific
 * name must stay above any prefix that also covers it. ConsultarTabla chains the map,
 * SentenciaConsultaTabla and the controller.
 */
#include "lookup_table_map.h"

#include <QStringList>

#include "lib_cls_cons3.h"
#include "runtime_error.h"
#include "variant_util.h"

namespace delivery {

namespace {

bool Es(const QString &nombre, const char *tabla) {
  return nombre.compare(QLatin1String(tabla), Qt::CaseInsensitive) == 0;
}

bool Empieza(const QString &nombre, const char *prefijo) {
  return nombre.startsWith(QLatin1String(prefijo), Qt::CaseInsensitive);
}

// "ID" + the text without a final "S" or "s".
QString ReglaA(QString texto) {
  // Only one final S is dropped: "Bancos" gives "IDBanco", "TITULOs" gives "IDTITULO".
  if (texto.endsWith(QLatin1Char('S'), Qt::CaseInsensitive)) texto.chop(1);
  return QStringLiteral("ID") + texto;
}

// The map's own spelling of a listed name, empty when it is not in the list.
QString EnLista(const QString &nombre, std::initializer_list<const char *> lista) {
  // Returning the list's own spelling lets the callers compare with == whatever letter case the
  // caller's name had.
  for (const char *t : lista)
    if (Es(nombre, t)) return QLatin1String(t);
  return {};
}

}  // namespace

ColumnasConsulta MapaTablaConsulta(const QString &nombre, const ColumnasConsulta &dados) {
  // Matching uses the trimmed name, while the V_TA_Cpte rule returns the name exactly as passed.
  const QString n = nombre.trimmed();
  if (Es(n, "V_TA_RETENCIONES")) return {"Descripcion", "IdRetencion", {}};
  if (Es(n, "V_TA_Cpte")) return {"Descripcion", nombre, {}};
  if (const QString t =
          EnLista(n, {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
                      "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock",
                      "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "V_TA_DESTINO", "V_TA_ORIGEN"});
      !t.isEmpty()) {
    const QString descripcion = t == QLatin1String("V_TA_Tecnicos") ? "NOMBRE" : "DESCRIPCION";
    // mid(5) drops the "V_TA_" prefix: "V_TA_Tecnicos" gives "Tecnicos", then "IDTecnico"; the two
    // overrides below replace this derived id.
    QString id = ReglaA(t.mid(5));
    if (t == QLatin1String("V_TA_CPRA_VTA")) id = QStringLiteral("IDCOND_CPRA_VTA");
    if (t == QLatin1String("V_TA_TipoArticulo")) id = QStringLiteral("IDTIPO");
    return {descripcion, id, {}};
  }
  if (const QString t =
          EnLista(n, {"P_TA_NIVELESTUDIO", "P_TA_CONOCIMIENTOS", "P_TA_Categorizacion", "P_TA_CentroMedico",
                      "P_TA_FormasDePago", "P_MA_Empresas", "P_TA_ZONARESIDENCIA", "P_TA_ObraSocial",
                      "P_TA_MotivoEgreso", "P_TA_Grupos", "P_TA_EstadoBusqueda", "P_TA_Areas", "P_TA_IDIOMAS",
                      "P_TA_TITULOs", "P_TA_ESTADOPOSTULANTE", "P_TA_Parentesco", "P_TA_EstadoCivil"});
      !t.isEmpty()) {
    const QString descripcion = t == QLatin1String("P_MA_Empresas") ? "NombreEmpresa" : "Descripcion";
    // P_TA_Areas keeps its final s ("IDAreas"); the others follow ReglaA, so "P_MA_Empresas" gives
    // "IDEmpresa".
    const QString id = t == QLatin1String("P_TA_Areas") ? QStringLiteral("ID") + t.mid(5) : ReglaA(t.mid(5));
    return {descripcion, id, {}};
  }
  if (Es(n, "P_SINDICATOS")) return {"Descripcion", "IdSindicato", {}};
  if (Es(n, "P_TA_Funciones")) return {"DESCRIPCION", "IDFunciones", {}};
  // These TA_ names take mid(3), dropping "TA_": "TA_Rubros" gives "IDRubro"; they must stay above
  // the TA_ prefix rule, which would give CODIGO.
  if (const QString t =
          EnLista(n, {"TA_Categoria", "TA_Deposito", "TA_MotivoStock", "TA_TipoArticulo", "TA_Rubros"});
      !t.isEmpty())
    return {"DESCRIPCION",
            t == QLatin1String("TA_TipoArticulo") ? QStringLiteral("IDTIPO") : ReglaA(t.mid(3)),
            {}};
  if (Es(n, "P_MA_Clientes")) return {"RAZON_SOCIAL", "IDCLIENTE", {}};
  if (Es(n, "TA_Cpte")) return {"DESCRIPCION", "CODIGO", "DESCRIPCION"};
  if (Es(n, "V_MA_ARTICULOS") || Es(n, "MA_ARTICULOS")) return {"DESCRIPCION", "IDARTICULO", "DESCRIPCION"};
  if (Es(n, "MA_MODELOS")) return {"NOMBRE", "NOMBRE", "NOMBRE"};
  if (Es(n, "MA_CHOFERES")) return {"APELLIDO", "CODIGO", "NOMBRES"};
  if (Es(n, "MA_DESTINATARIOS")) return {"NOMBRE", "CODIGO", "NOMBRE"};
  if (Es(n, "MA_VEHICULOS")) return {"PATENTE", "PATENTE", "MODELO"};
  if (Es(n, "MV_EJERCICIOS")) return {"DESCRIPCION", "PERIODO", "DESCRIPCION"};
  if (Es(n, "V_MV_REPARTO")) return {"IDCOMPLEMENTO", "IDREPARTO", "FECHA"};
  if (Es(n, "TA_USUARIOS")) return {"NOMBRE", "NOMBRE", {}};
  if (Es(n, "V_MA_PRECIOSCAB")) return {"NOMBRE", "IDLISTA", {}};
  // The sellers use the columns the lookup catalogue gives their view.
  if (Es(n, "V_TA_VENDEDORES")) return {"NOMBRE", "IDVENDEDOR", {}};
  // Reached only by TA_ names not matched above, such as TA_Cpte and TA_USUARIOS, which have their
  // own rules.
  if (Empieza(n, "TA_")) return {"DESCRIPCION", "CODIGO", "DESCRIPCION"};
  // These families must come before the general MA_ rule, which would otherwise catch them with
  // Descripcion.
  for (const char *p : {"MA_PRO", "MA_VEN", "MA_TRA", "MA_CON", "MA_AGE"})
    if (Empieza(n, p)) return {"Razon_Social", "Codigo", "Razon_Social"};
  if (Empieza(n, "MA_CLI")) return {"Razon_Social", "Codigo", "Codigo_sucursal"};
  if (Empieza(n, "MA_")) return {"Descripcion", "Codigo", "Descripcion"};
  // The bracket keeps this apart from the MA_ rule: a name starting with "[" does not start with
  // "MA_".
  if (Empieza(n, "[MA_CA")) return {"nombre", "Codigo", "nombre"};
  if (Empieza(n, "MV_PRO")) return {"ASUNTO", "ID", "ASUNTO"};
  // An unknown name keeps the given columns unchanged; with the default argument they are all
  // empty.
  return dados;
}

QString SentenciaConsultaTabla(const QString &nombre, const ColumnasConsulta &columnas,
                               const QString &condicion) {
  // Only descripcion and id enter the statement, and the condition is appended as given:
  // "MA_CHOFERES" with "where x" gives "select APELLIDO,CODIGO from MA_CHOFERES where x".
  return QStringLiteral("select ") + columnas.descripcion + QLatin1Char(',') + columnas.id +
         QStringLiteral(" from ") + nombre + QLatin1Char(' ') + condicion;
}

QString ConsultarTabla(const QString &nombre, const QString &condicion) {
  // No columns are passed, so a name the map does not know yields empty column names.
  const ColumnasConsulta columnas = MapaTablaConsulta(nombre);
  lookup::Lib_ClsCons3 &c = lookup::Consultas();
  // The returned column is set before the search so the controller gives back the id value, not
  // the shown one.
  c.CampoDevuelto = columnas.id;
  c.ConsultaSearch(SentenciaConsultaTabla(nombre, columnas, condicion));
  const QString valor = runtime::TextOf(c.ValorDevuelto);
  return valor.isEmpty() ? QString() : valor;
}

}  // namespace delivery
