/*
 * Classifies ADO field-type codes and builds the pieces of SQL text: literals, quoted values and
 * object names with their owner, brackets, link or path parts removed. The type tests all go
 * through typeIn, and ADOComilla turns their answer into the quote character that SQLValue then
 * takes as its `tipo`. Failures raise the runtime's "Invalid procedure call" error.
 */
#include "sql_literals.h"

#include <QLocale>
#include <initializer_list>

#include "runtime_error.h"
#include "utility.h"
#include "variant_util.h"

namespace db {
namespace {

// Shared by stSTF, StripBrackets and StripConnect when their text lacks the part they must cut.
[[noreturn]] void invalidArgument() {
  throw runtime::RuntimeError(runtime::err::InvalidProcedureCall,
                              QStringLiteral("Invalid procedure call or argument"));
}

// A type argument matches a code when it equals it as a number or as the number's decimal text.
bool typeIn(const QVariant &qtype, std::initializer_list<int> codes) {
  // Empty and Null match no code, so every ADO test answers false for them.
  if (runtime::IsEmpty(qtype) || runtime::IsNull(qtype)) return false;
  bool ok = false;
  // Reading through the text accepts 7, "7", " 7 " and "7.0" alike; text that is not a number
  // matches nothing.
  const double n = qtype.toString().trimmed().toDouble(&ok);
  if (!ok) return false;
  for (int code : codes)
    if (n == code) return true;
  return false;
}

}  // namespace

bool adodate(const QVariant &qtype) {
  return typeIn(qtype, {7, 133, 134, 135, 137, 64});
}
bool ADOText(const QVariant &qtype) {
  return typeIn(qtype, {8, 129, 130, 200, 201, 202, 203});
}
bool ADONumeric(const QVariant &qtype) {
  return typeIn(qtype, {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131});
}
bool ADOCurrency(const QVariant &qtype) {
  return typeIn(qtype, {6});
}
bool ADOBoolean(const QVariant &qtype) {
  return typeIn(qtype, {11});
}
QString ADOComilla(const QVariant &qtype) {
  // Dates and texts need apostrophes around their literal; every other type gets the empty string,
  // meaning a bare value.
  return adodate(qtype) || ADOText(qtype) ? QStringLiteral("'") : QString();
}

QString QuoteSql(const QString &value) {
  // Built in one string: every key of every statement of a save is quoted here.
  QString out;
  out.reserve(value.size() + 2);
  out += QLatin1Char('\'');
  // The copy and replace happen only when an apostrophe is present. For example, Dia 'A' becomes
  // 'Dia ''A'''.
  if (value.contains(QLatin1Char('\''))) {
    QString inner = value;
    out += inner.replace(QLatin1Char('\''), QLatin1String("''"));
  } else {
    out += value;
  }
  out += QLatin1Char('\'');
  return out;
}

QVariant SQLValue(QVariant valor, const QString &tipo) {
  if (tipo == QLatin1String("@")) {
    if (runtime::IsNull(valor)) valor = 0;
    // Null becomes 0 first, so a Null amount gives the number zero, never the word NULL.
    const runtime::Currency amount = maker::TextToAmount(runtime::TextOf(valor));
    // Digits and "." whatever the regional settings: a thousands separator would break the literal.
    return amount.toPlainText();
  }
  if (runtime::IsNull(valor)) return QStringLiteral("NULL");
  // Null was handled above, so a quoted Null still comes out as the bare word NULL.
  if (tipo.compare(QLatin1String("'"), Qt::CaseInsensitive) == 0) return QuoteSql(runtime::TextOf(valor));
  return runtime::TextOf(valor);
}

// With two or more dots the first part is dropped and rsName itself changes: "srv.dbo.T" gives
// "dbo.T" whatever rnPart is. With one dot, part 0 gives the text before it ("dbo.T" gives "dbo")
// and any other part gives the rest ("T").
QString stSTF(QString &rsName, int rnPart) {
  const int p = rsName.indexOf(QLatin1Char('.'));
  if (p >= 0 && rsName.indexOf(QLatin1Char('.'), p + 1) >= 0) {
    rsName = rsName.mid(p + 1);
    return rsName;
  }
  if (rnPart != 0) return p < 0 ? rsName : rsName.mid(p + 1);
  // Asking for part 0 of a name without a dot raises the invalid-argument error.
  if (p < 0) invalidArgument();
  return rsName.left(p);
}

QString AddBrackets(const QString &rObjName) {
  // Only names holding a blank are bracketed, and a name already opening with '[' is left alone:
  // "Mi Tabla" gives "[Mi Tabla]".
  if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
    return QLatin1Char('[') + rObjName + QLatin1Char(']');
  return rObjName;
}

QString StripBrackets(const QString &rsObjName) {
  if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
  // A lone "[" raises the error; otherwise the first and last characters are removed without
  // checking that the last one is ']'.
  if (rsObjName.size() < 2) invalidArgument();
  return rsObjName.mid(1, rsObjName.size() - 2);
}

QString StripOwner(QString &rsTblName) {
  const int p = rsTblName.indexOf(QLatin1Char('.'));
  // Only the text up to the first dot goes, and the argument itself is changed.
  if (p >= 0) rsTblName = rsTblName.mid(p + 1);
  return rsTblName;
}

QString StripConnect(const QString &rsTblName) {
  const int arrow = rsTblName.indexOf(QLatin1String("->"));
  if (arrow < 0) return rsTblName;
  if (arrow == 0) invalidArgument();
  return rsTblName.left(arrow - 1);
}

QString StripFileName(const QString &rsFileName) {
  const int slash = rsFileName.lastIndexOf(QLatin1Char('\\'));
  // The path up to the last backslash, without it; a name with no backslash gives empty text.
  return slash < 0 ? QString() : rsFileName.left(slash);
}

}  // namespace db
