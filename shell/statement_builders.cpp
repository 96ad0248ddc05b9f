/*
 * Builds INSERT and UPDATE texts from field/value pairs kept in one shared list, and rewrites TOP
 * queries for Oracle. Callers fill GS().gCamposSQL with AgregarCampo. ArmarSentencia then turns
 * the list into one statement appended to a statement list and, unless told to keep the fields,
 * resets the list to one empty element. AdaptarTop does not use either list.
 */
#include "statement_builders.h"

#include "connection_string.h"
#include "db_dll.h"
#include "sql_literals.h"
#include "utility.h"

namespace shell {

namespace {
constexpr auto CI = Qt::CaseInsensitive;
}

StatementGlobals &GS() {
  static StatementGlobals globals;
  return globals;
}

void ResetStatements() {
  GS() = StatementGlobals();
}

void AgregarCampo(const QString &campo, const QString &valor, const QString &tipo, bool nueva) {
  CamposSQL &campos = GS().gCamposSQL;
  if (nueva) campos.clear();
  // "O'Brien" becomes "OBrien", so no apostrophe is carried into the quoted literal.
  const QString limpio = QString(valor).remove(QLatin1Char('\''));
  const QString literal = limpio.compare(QLatin1String("NULL"), CI) == 0
                              ? QStringLiteral("Null")
                              : db::SQLValue(limpio, tipo).toString();
  campos.append({campo, literal});
}

void ArmarSentencia(CamposSQL &campos, QStringList &sentencias, const QString &tabla, bool esUpdate,
                    QString &condicion, bool conservarCampos) {
  QStringList partes;
  QString texto;
  if (!esUpdate) {
    QStringList nombres;
    for (const CampoSQL &c : campos) {
      if (c.campo.isEmpty()) continue;  // the empty element a cleared list starts with
      nombres.append(c.campo);
      partes.append(c.valor);
    }
    // Example: the pairs A=1 and B='x' on table T give "INSERT INTO T (A,B) VALUES (1,'x')".
    texto = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + nombres.join(QLatin1Char(',')) +
            QStringLiteral(") VALUES (") + partes.join(QLatin1Char(',')) + QLatin1Char(')');
  } else {
    // The word "where" in any letter case, anywhere in the condition, stops the prefix. "ID = 3"
    // becomes " WHERE ID = 3", and the caller's variable changes too.
    if (!condicion.contains(QLatin1String("WHERE"), CI)) condicion = QStringLiteral(" WHERE ") + condicion;
    for (const CampoSQL &c : campos)
      if (!c.campo.isEmpty()) partes.append(c.campo + QStringLiteral(" = ") + c.valor);
    texto = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + partes.join(QLatin1Char(',')) +
            QLatin1Char(' ') + condicion;
  }
  sentencias.append(texto);
  sentencias.append(QString());
  // The list is reset to one empty element rather than emptied, which is the form the skip of
  // empty fields expects.
  if (!conservarCampos) campos = CamposSQL{CampoSQL{}};
}

QString AdaptarTop(const QString &sentencia) {
  // Whether the connection is Oracle is decided from the shared connection's connection string on
  // each call.
  return AdaptarTop(sentencia, ado::ConnectionString(db::SharedConnection().gConnString).isOracle());
}

QString AdaptarTop(const QString &sentencia, bool esOracle) {
  if (!esOracle) return sentencia;
  // A single word is taken as a function name, and only LEN is changed.
  if (maker::WordCount(sentencia) < 2)
    return sentencia.trimmed().compare(QLatin1String("LEN"), CI) == 0 ? QStringLiteral("LENGTH") : sentencia;
  if (!sentencia.contains(QLatin1String("top "), CI)) return sentencia;
  const qsizetype p = sentencia.indexOf(QLatin1String("top"), 0, CI);
  const QString cabeza = sentencia.left(p);
  const QString cola = sentencia.mid(p + 3);
  const qsizetype asterisco = cola.indexOf(QLatin1Char('*'));
  // Only "TOP n *" has the form this rewriting knows; anything else goes as written.
  if (asterisco < 0) return sentencia;
  const QString n = cola.left(asterisco);
  const QString resto = cola.mid(asterisco + 1);
  // Example: "SELECT TOP 5 * FROM T" gives "SELECT  *  FROM T WHERE ROWNUM <=  5 ", because the
  // count keeps the blanks around it.
  return cabeza + QStringLiteral(" * ") + resto + QStringLiteral(" WHERE ROWNUM <= ") + n;
}

}  // namespace shell
