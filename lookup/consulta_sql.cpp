/*
 * Builds the SQL text of the lookup picker from plain strings, with no database access. A table
 * name becomes a SELECT TOP n either from its catalogue record (BuscarEnCatalogo, then
 * SentenciaDesdeCatalogo) or from its column list (SentenciaDesdeColumnas). Each builder also
 * chooses the search column that goes into ORDER BY, or flags that the catalogue entry needs
 * configuring. SentenciaNuevaBusqueda later narrows a statement with a LIKE, and it finds ORDER
 * BY, GROUP BY and WHERE only outside quoted literals through FueraDeComillas. V_MA_ARTICULOS is
 * always read through VT_MA_ARTICULOS.
 */
#include "consulta_sql.h"

#include "sql_literals.h"
#include "utility.h"

namespace lookup {

namespace {

const QString kArticulos = QStringLiteral("V_MA_ARTICULOS");
const QString kVtArticulos = QStringLiteral("VT_MA_ARTICULOS");

bool Contiene(const QString &texto, const QString &parte) {
  return texto.contains(parte, Qt::CaseInsensitive);
}

// Cleaned catalogue text: without the characters 0 and 255, trimmed.
QString Limpio(const QString &campo) {
  return maker::RemoveCharacters(campo, QString(QChar(0)), QString(QChar(255))).trimmed();
}

// The first occurrence of `palabra` (letter case ignored) outside the quoted literals of the
// statement, so a searched text can never be taken for a clause; -1 when none.
qsizetype FueraDeComillas(const QString &sql, const QString &palabra) {
  // A doubled quote toggles twice, so 'It''s from' stays inside the literal to its last quote; the
  // word is matched at any position, not only at word boundaries.
  bool enLiteral = false;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    if (sql.at(i) == QLatin1Char('\'')) {
      enLiteral = !enLiteral;
      continue;
    }
    if (!enLiteral && QStringView(sql).mid(i).startsWith(palabra, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

}  // namespace

QString EncerrarWhere(const QString &where) {
  const QString t = where.trimmed();
  // Example: "a=1" gives " (a=1) " and "(a=1)" stays as it is; a one-character text is not
  // wrapped. The untrimmed text is the one wrapped.
  if (t.size() > 1 && !t.startsWith(QLatin1Char('(')))
    return QStringLiteral(" (") + where + QStringLiteral(") ");
  return where;
}

int LimiteFilas(const QString &topConsArt) {
  int n = 0;
  try {
    // A failed conversion counts as 0, so an empty or unreadable setting also gives 1000.
    n = maker::TextToInteger(topConsArt);
  } catch (const runtime::RuntimeError &) {
    n = 0;
  }
  return n == 0 ? 1000 : n;
}

QString SentenciaDesdeSelect(const QString &sql, QString &where) {
  QString s = sql;
  if (Contiene(s, kArticulos)) s = maker::ReplaceText(s, kArticulos, kVtArticulos);
  if (!where.trimmed().isEmpty()) {
    // The test ignores letter case and looks anywhere, so a condition that holds the word WHERE
    // anywhere gets no prefix.
    if (!Contiene(where, QStringLiteral("WHERE"))) where = QStringLiteral(" WHERE ") + where;
    s += where;
  }
  return s;
}

std::optional<shell::MascaraConsulta> BuscarEnCatalogo(const QByteArray &catalogo, const QString &tabla) {
  const QString buscada = tabla.trimmed();
  // Integer division: 2.5 records' worth of bytes reads 2 records.
  const qsizetype registros = catalogo.size() / shell::kLargoRegistroConsulta;
  for (qsizetype i = 0; i < registros; ++i) {
    const shell::MascaraConsulta m = shell::DecodificarMascara(
        catalogo.mid(i * shell::kLargoRegistroConsulta, shell::kLargoRegistroConsulta));
    if (Limpio(m.Tabla).compare(buscada, Qt::CaseInsensitive) == 0) return m;
  }
  return std::nullopt;
}

Armado SentenciaDesdeCatalogo(const shell::MascaraConsulta &m, int limite, const QString &campoBusqueda,
                              const QString &where) {
  Armado a;
  a.campoBusqueda = campoBusqueda;
  QString tabla = Limpio(m.Tabla);
  // Example: "|Codigo|Nombre|" becomes ",Codigo,Nombre," and then "Codigo,Nombre"; blank fields
  // give "*".
  QString columnas = maker::ReplaceAll(m.Campos, QStringLiteral("|"), QStringLiteral(",")).trimmed();
  if (columnas.startsWith(QLatin1Char(','))) columnas.remove(0, 1);
  if (columnas.endsWith(QLatin1Char(','))) columnas.chop(1);
  if (columnas.trimmed().isEmpty()) columnas = QStringLiteral("*");
  if (a.campoBusqueda.isEmpty()) {
    const qsizetype coma = columnas.indexOf(QLatin1Char(','));
    // A single column, or "*", has no comma to split on, so no search column can be chosen and sql
    // stays empty.
    if (coma < 0) {
      a.faltaConfigurar = true;
      return a;
    }
    a.campoBusqueda = columnas.left(coma);
  }
  QString condicion = Limpio(m.Condicion);
  // The catalogue's condition wins; the caller's where is used only when the catalogue has none.
  if (condicion.isEmpty() && !where.trimmed().isEmpty()) condicion = where;
  if (tabla.compare(QStringLiteral("VT_PROVEEDORES"), Qt::CaseInsensitive) == 0 ||
      tabla.compare(QStringLiteral("VT_CLIENTES"), Qt::CaseInsensitive) == 0) {
    // The defaults apply only when neither the catalogue nor the caller gave a condition.
    if (condicion.isEmpty()) condicion = QStringLiteral("Dada_De_Baja = 0");
  } else if (tabla.compare(kArticulos, Qt::CaseInsensitive) == 0) {
    tabla = kVtArticulos;
    if (condicion.isEmpty()) condicion = QStringLiteral("SUSPENDIDO = 0");
  }
  const QString w = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ");
  const QString inicio = QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') +
                         columnas + QStringLiteral(" FROM ") + tabla;
  // Example: limit 1000, "Codigo,Nombre" on VT_CLIENTES with no condition gives "SELECT TOP 1000
  // Codigo,Nombre FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY Codigo".
  if (!a.campoBusqueda.isEmpty())
    a.sql = inicio + QStringLiteral("  with(nolock) ") + w + condicion + QStringLiteral(" ORDER BY ") +
            a.campoBusqueda;
  else
    a.sql = inicio + QStringLiteral(" with(nolock) ") + w + condicion;
  return a;
}

Armado SentenciaDesdeColumnas(const QString &tabla, const QStringList &campos, int limite,
                              const QString &campoBusqueda, const QString &where,
                              const QString &sentenciaOpcional) {
  Armado a;
  a.campoBusqueda = campoBusqueda;
  // A given statement is returned as it is, with the search column as passed.
  if (!sentenciaOpcional.isEmpty()) {
    a.sql = sentenciaOpcional;
    return a;
  }
  QString columnas;
  // The controller compares the name trimmed when it skips reading the columns: so here.
  const QString nombreTabla = tabla.trimmed();
  if (nombreTabla.compare(QStringLiteral("V_TA_DEPOSITO"), Qt::CaseInsensitive) == 0) {
    columnas = QStringLiteral("Descripcion,IdDeposito,UnidadNegocio,");
    a.campoBusqueda = QStringLiteral("IDDEPOSITO");
  } else {
    // Only these two tables keep the ID and timestamp columns; elsewhere those columns are left
    // out.
    const bool conMarcas = nombreTabla.compare(QStringLiteral("v_mv_mutuales"), Qt::CaseInsensitive) == 0 ||
                           nombreTabla.compare(QStringLiteral("V_MV_TROPA_STOCK"), Qt::CaseInsensitive) == 0;
    for (const QString &nombre : campos) {
      if (maker::IsOneOf(nombre, {QStringLiteral("ID"), QStringLiteral("FECHAHORA_MODIFICACION"),
                                  QStringLiteral("FECHAHORA_GRABACION")})) {
        if (conMarcas) {
          columnas += nombre + QLatin1Char(',');
          a.campoBusqueda = nombre;
        }
      } else if (maker::IsOneOf(nombre, {QStringLiteral("DESCRIPCION"), QStringLiteral("NOMBRE"),
                                         QStringLiteral("DETALLE")})) {
        // A descriptive column always becomes the search column, so the last of them wins.
        columnas += nombre + QLatin1Char(',');
        a.campoBusqueda = nombre;
      } else {
        // A plain column becomes the search column only while nothing has been added yet: [ID,
        // CODIGO, DESCRIPCION] on an ordinary table gives "CODIGO,DESCRIPCION" searched by
        // DESCRIPCION.
        if (columnas.isEmpty()) a.campoBusqueda = nombre;
        columnas += nombre + QLatin1Char(',');
      }
    }
  }
  if (columnas.trimmed().isEmpty())
    columnas = QStringLiteral(" * ");
  else
    columnas.chop(1);
  // The caller's where must not hold WHERE itself; WHERE is added only when it is not blank.
  const QString condicion = QLatin1Char(' ') + where;
  const QString w = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ");
  a.sql = QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') + columnas +
          QStringLiteral(" FROM ") + tabla + w + condicion + QStringLiteral(" ORDER BY ") + a.campoBusqueda;
  return a;
}

QString TablaDeSentencia(const QString &sql) {
  const qsizetype from = FueraDeComillas(sql, QStringLiteral("from"));
  if (from < 0) return {};
  // The 4 skips "from"; example: "select a,b from VT_CLIENTES where x" gives "VT_CLIENTES".
  const QString resto = sql.mid(from + 4);
  qsizetype inicio = 0;
  while (inicio < resto.size() && resto.at(inicio) == QLatin1Char(' ')) ++inicio;
  const qsizetype fin = resto.indexOf(QLatin1Char(' '), inicio);
  return (fin < 0 ? resto.mid(inicio) : resto.mid(inicio, fin - inicio)).trimmed();
}

NuevaBusqueda SentenciaNuevaBusqueda(const QString &sql, const QString &sqlActual, const QString &campo,
                                     const QString &texto, bool contiene) {
  NuevaBusqueda n;
  QString actual = sqlActual;
  // Both clauses are looked for in sql, not in sqlActual; sqlActual is used only when sql has
  // neither.
  const qsizetype orden = FueraDeComillas(sql, QStringLiteral("order by"));
  if (orden >= 0) {
    n.colaSQL = sql.mid(orden);
    actual = sql.left(orden);
  }
  const qsizetype grupo = FueraDeComillas(sql, QStringLiteral("group by"));
  // GROUP BY is looked for after ORDER BY and overrides it, so the tail then starts at GROUP BY
  // and carries any ORDER BY after it.
  if (grupo >= 0) {
    const QString cola = sql.mid(grupo);
    if (!cola.trimmed().isEmpty()) n.colaSQL = cola;
    actual = sql.left(grupo);
  }
  QString prefijo;
  if (Contiene(actual, QStringLiteral("stk_ma_articulos."))) prefijo = QStringLiteral("stk_ma_articulos.");
  // Checked second, so v_ma_articulos. wins when both prefixes appear.
  if (Contiene(actual, QStringLiteral("v_ma_articulos."))) prefijo = QStringLiteral("v_ma_articulos.");
  // Any WHERE outside literals, even in the kept tail, makes the LIKE an " and " condition.
  const QString conector = FueraDeComillas(sql, QStringLiteral("where")) >= 0 ? QStringLiteral(" and ")
                                                                              : QStringLiteral(" where ");

  QString patron;
  if (contiene) {
    n.textoCaja = texto;
    // Examples: contains "caja roja" gives "%caja%roja%"; prefix "ca*ja" gives "ca%ja%".
    patron = QStringLiteral("%") + QString(texto).replace(QLatin1Char(' '), QLatin1Char('%')) +
             QStringLiteral("%");
  } else {
    n.textoCaja = maker::ReplaceAll(texto, QStringLiteral("*"), QStringLiteral("%"));
    patron = n.textoCaja + QStringLiteral("%");
  }
  // "%" (and "*") are the operator's wildcards; "_" is meant as itself.
  QString escape;
  if (patron.contains(QLatin1Char('_'))) {
    // "!" is doubled first so an operator's own "!" stays literal: "A_B!" becomes "A!_B!!".
    // Without "_" there is no ESCAPE clause and "!" is left alone.
    patron.replace(QLatin1Char('!'), QStringLiteral("!!")).replace(QLatin1Char('_'), QStringLiteral("!_"));
    escape = QStringLiteral(" ESCAPE '!'");
  }
  n.sql = actual + conector + prefijo + campo + QStringLiteral(" like ") + db::QuoteSql(patron) + escape +
          QLatin1Char(' ') + n.colaSQL;
  return n;
}

QString SentenciaFaltante(const QString &fechaHora, const QString &idArticulo, const QString &descripcion,
                          const QString &usuario) {
  // The article id is filled to 25 characters and the description trimmed before quoting.
  return QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(") +
         db::QuoteSql(fechaHora) + QLatin1Char(',') + db::QuoteSql(maker::FillToWidth(idArticulo, 25)) +
         QLatin1Char(',') + db::QuoteSql(descripcion.trimmed()) + QLatin1Char(',') + db::QuoteSql(usuario) +
         QLatin1Char(')');
}

}  // namespace lookup
