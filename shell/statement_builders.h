#pragma once
// Small builders of INSERT and UPDATE texts from field/value pairs, and the rewriting of a TOP
// query for an Oracle connection. Used by the access log; open to any routine that writes rows.
#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

// One field and its value, already written as an SQL literal.
struct CampoSQL {
  QString campo;
  QString valor;
  bool operator==(const CampoSQL &) const = default;
};
using CamposSQL = QList<CampoSQL>;

// The shared field list and statement list. Every caller reuses them: not for nested use.
struct StatementGlobals {
  CamposSQL gCamposSQL;
  QStringList gSentenciasSQL;  // blank elements are skipped by the script runner
};
StatementGlobals &GS();
void ResetStatements();

// Appends a pair to gCamposSQL (`nueva` starts a new list). Apostrophes are removed from the value;
// "NULL" in any case gives the literal Null, anything else SQLValue(valor, tipo) ("'" quotes).
void AgregarCampo(const QString &campo, const QString &valor, const QString &tipo = QStringLiteral("'"),
                  bool nueva = false);

// Appends to `sentencias` "INSERT INTO tabla (f1,f2) VALUES (v1,v2)" or, with esUpdate,
// "UPDATE tabla SET f1 = v1,f2 = v2 " + condicion, then one blank element. A condition without
// "WHERE" becomes " WHERE " + condicion (written back). Unless conservarCampos, the field list is
// cleared to one empty element afterwards; empty elements never reach a statement.
void ArmarSentencia(CamposSQL &campos, QStringList &sentencias, const QString &tabla, bool esUpdate,
                    QString &condicion, bool conservarCampos = false);

// On an Oracle connection of the shared connection object: "LEN" alone becomes "LENGTH", and
// "... TOP n * rest" becomes "...  *  rest WHERE ROWNUM <= n". On any other connection, and for a
// text without "top ", the text comes back unchanged.
QString AdaptarTop(const QString &sentencia);
// The same rewriting decided by the caller.
QString AdaptarTop(const QString &sentencia, bool esOracle);

}  // namespace shell
