// The six one-question lookups: ExisteEnTablaST, ExisteEnTabla, DatosTabla, BuscaMaximo,
// BuscaMinimo, BuscaUltimoCodigo.
#include <optional>

#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "leading_number.h"
#include "lookup_statements.h"
#include "recordset.h"
#include "script_pieces.h"
#include "sql_literals.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"

namespace db {
namespace {

using runtime::RuntimeError;
constexpr auto CI = Qt::CaseInsensitive;

// How a type code shapes the comparison value in the statements below.
enum class TypeRule { Text, Date, Number, Other };

// The type code matches a number when it equals it as a number or as the number's decimal text.
TypeRule typeRule(const QVariant &tipo) {
  bool ok = false;
  // The code is parsed from trimmed text as a double, so 8, "8", " 8 " and "8.0" all give Text,
  // while empty or non-numeric text gives Other.
  const double code = runtime::TextOf(tipo).trimmed().toDouble(&ok);
  if (!ok) return TypeRule::Other;
  if (code == 8) return TypeRule::Text;
  if (code == 7) return TypeRule::Date;
  if (code == 3 || code == 4 || code == 5) return TypeRule::Number;
  return TypeRule::Other;
}

// The leading number of the searched value written back as plain decimal text.
QString numberText(const QString &valor) {
  return LeadingNumberText(valor);
}

double leadingNumber(const QVariant &value) {
  return LeadingNumber(maker::FieldValue(value));
}

QString joint(const QString &condicion) {
  // A condition "Activo=1" gives " WHERE Activo=1". One already holding " WHERE " gets only a
  // space, so it must carry its own WHERE.
  return condicion.contains(QLatin1String(" WHERE "), CI) ? QStringLiteral(" ") : QStringLiteral(" WHERE ");
}

}  // namespace

// A non-empty Condicion replaces the field test entirely, and ValorBuscado and Campo are ignored.
// Text values are quoted untrimmed, dates are trimmed but unquoted, numbers keep only their
// leading number and other codes are inserted raw. For example Campo "Codigo", Tipodato "8" and
// ValorBuscado "AB" give "… WHERE Codigo =" followed by QuoteSql("AB").
QString ExisteEnTablaSTStatement(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                                 const QVariant &Tipodato, const QString &Condicion) {
  const QString head = QStringLiteral("SELECT * FROM ") + Tabla;
  if (!Condicion.isEmpty()) return head + QStringLiteral(" with(nolock)  ") + joint(Condicion) + Condicion;
  const QString where = head + QStringLiteral(" with(nolock)   WHERE ") + Campo;
  switch (typeRule(Tipodato)) {
    case TypeRule::Text:
      return where + QStringLiteral(" =") + QuoteSql(ValorBuscado);
    case TypeRule::Date:
      return where + QStringLiteral(" = ") + TrimBlanks(ValorBuscado) + QStringLiteral(" ");
    case TypeRule::Number:
      return where + QStringLiteral(" = ") + numberText(ValorBuscado);
    case TypeRule::Other:
      break;
  }
  return where + QStringLiteral(" = ") + ValorBuscado;
}

// Same cases as the ST form but limited to one row. The Text case trims both the column, through
// LTRIM(RTRIM()), and the value before quoting.
QString ExisteEnTablaStatement(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                               const QVariant &Tipodato, const QString &Condicion) {
  if (!Condicion.isEmpty())
    return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock) ") +
           joint(Condicion) + Condicion;
  const QString tail = QStringLiteral(" * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
  switch (typeRule(Tipodato)) {
    case TypeRule::Text:
      return QStringLiteral("SELECT TOP 1 ") + tail + QStringLiteral("LTRIM(RTRIM(") + Campo +
             QStringLiteral(")) =") + QuoteSql(TrimBlanks(ValorBuscado));
    case TypeRule::Date:
      return QStringLiteral("SELECT TOP 1") + tail + Campo + QStringLiteral(" = ") +
             TrimBlanks(ValorBuscado) + QStringLiteral(" ");
    case TypeRule::Number:
      return QStringLiteral("SELECT TOP 1") + tail + Campo + QStringLiteral(" = ") + numberText(ValorBuscado);
    case TypeRule::Other:
      break;
  }
  return QStringLiteral("SELECT TOP 1") + tail + Campo + QStringLiteral(" = ") + ValorBuscado;
}

QString DatosTablaStatement(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                            const QVariant &Tipodato, const QString &Condicion, bool UsaTrim) {
  // Here the condition is ANDed after the field test instead of replacing it, and a condition of
  // blanks only is dropped.
  const QString extra = TrimBlanks(Condicion).isEmpty() ? QString() : QStringLiteral(" AND ") + Condicion;
  const QString where =
      QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + QStringLiteral(" with(nolock)  WHERE ");
  switch (typeRule(Tipodato)) {
    case TypeRule::Text:
      if (UsaTrim)
        return where + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) =") +
               QuoteSql(TrimBlanks(ValorBuscado)) + QStringLiteral(" ") + extra;
      return where + Campo + QStringLiteral(" =") + QuoteSql(ValorBuscado) + QStringLiteral(" ") + extra;
    case TypeRule::Date:
      // Dates are wrapped in # marks here, unlike the two statements above, and UsaTrim only
      // affects the Text case.
      return where + Campo + QStringLiteral(" = #") + TrimBlanks(ValorBuscado) + QStringLiteral("# ") + extra;
    case TypeRule::Number:
      return where + Campo + QStringLiteral(" = ") + numberText(ValorBuscado) + extra;
    case TypeRule::Other:
      break;
  }
  return where + Campo + QStringLiteral(" = ") + ValorBuscado + extra;
}

// Only native error 11 tries a reconnect; variante chooses the search-style recovery. A recovery
// that gives up, and every other error, falls through to the three-button box, whose answer goes
// straight to the runner.
int DB_Dll::lookupErrorAnswer(const RuntimeError &e, int &reintentos, bool variante) {
  const ado::Errors &errors = SharedConnection().gCnn()->Errors();
  if (errors.Count() > 0 && errors.Item(0).nativeError == 11) {
    const Recovery r = variante ? RecuperarConexionBusqueda(reintentos) : RecuperarConexion(reintentos);
    if (r == Recovery::Retry) return runtime::AnswerRetry;
  }
  // Retry (4) and Ignore (5) are the runner's own answers; Abort leaves.
  return ui::MsgBox(e.description, ui::vbAbortRetryIgnore + ui::vbCritical,
                    QStringLiteral("Aviso al Operador"));
}

bool DB_Dll::existeEnTabla(const QString &sql, const ConnectionPtr &cnn, RecordsetPtr *Lrcs, bool SoloLectura,
                           bool traducirPropio) {
  bool found = false;
  int reintentos = 0;
  std::vector<runtime::Step> steps;
  // A caller's recordset is reopened read-only (cursor 0, lock 1) or with its own cursor and lock
  // types, and stays open for the caller. The sql is never Oracle-translated on this path.
  if (Lrcs && *Lrcs) {
    RecordsetPtr &rs = *Lrcs;
    steps.push_back([&] {
      if (rs->State() != 0) rs->Close();
    });
    steps.push_back([&] {
      if (SoloLectura)
        rs->Open(sql, cnn, 0, 1);
      else
        rs->Open(sql, cnn, rs->CursorType(), rs->LockType());
    });
    steps.push_back([&] { found = !rs->Bof(); });
  } else {
    auto own = std::make_shared<ado::Recordset>();
    // own is captured by value so the private recordset lives as long as the steps. traducirPropio
    // applies ORACLE_Dicc only on this path.
    steps.push_back([&, own] { own->Open(traducirPropio ? ORACLE_Dicc(sql) : sql, cnn, 0, 1, -1); });
    steps.push_back([&, own] { found = !own->Bof(); });
    steps.push_back([own] { own->Close(); });
  }
  runtime::RunSteps(steps, [&](const RuntimeError &e) { return lookupErrorAnswer(e, reintentos, true); });
  return found;
}

bool DB_Dll::ExisteEnTablaST(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                             RecordsetPtr *Lrcs, const QVariant &Tipodato, const QString &Condicion,
                             bool SoloLectura) {
  // Uses the shared connection and the raw statement, while ExisteEnTabla uses this object's gCnn,
  // synonyms and translation.
  return existeEnTabla(ExisteEnTablaSTStatement(Tabla, ValorBuscado, Campo, Tipodato, Condicion),
                       SharedConnection().gCnn(), Lrcs, SoloLectura, false);
}

bool DB_Dll::ExisteEnTabla(const QString &Tabla, const QString &ValorBuscado, const QString &Campo,
                           RecordsetPtr *Lrcs, const QVariant &Tipodato, const QString &Condicion,
                           bool SoloLectura) {
  return existeEnTabla(SS_TSinonimos(ExisteEnTablaStatement(Tabla, ValorBuscado, Campo, Tipodato, Condicion)),
                       gCnn(), Lrcs, SoloLectura, true);
}

QVariant DB_Dll::DatosTabla(const QString &Tabla, const QString &ValorBuscado, const QString &CampoDevuelto,
                            const QString &Campo, const QVariant &Tipodato, const QString &Condicion,
                            bool UsaTrim, bool IgnoraError) {
  QVariant result;
  int reintentos = 0;
  QString sql;
  RecordsetPtr rs = std::make_shared<ado::Recordset>();
  const std::vector<runtime::Step> steps = {
      [&] { sql = DatosTablaStatement(Tabla, ValorBuscado, Campo, Tipodato, Condicion, UsaTrim); },
      [&] { AbrirRecordset(sql, rs, gCnn(), 0, 1, -1, true); },
      [&] {
        // Ends the routine while result is still a null QVariant, not an empty string.
        if (!gOpenFlag) throw runtime::ExitRoutine{};
      },
      [&] {
        // No row, or a closed recordset, gives an empty string. A found value is turned to text,
        // so numbers come back as text.
        result = rs->State() != 0 && !rs->Eof()
                     ? QVariant(runtime::TextOf(maker::FieldValue(rs->Fields().Item(CampoDevuelto).Value())))
                     : QVariant(QString());
      },
      [&] { CierraRecordset(rs); },
  };
  runtime::RunSteps(steps, [&](const RuntimeError &e) -> int {
    // Every error leaves and forces an empty string, even over a value an earlier step set.
    if (IgnoraError) {
      result = QString();
      return runtime::AnswerLeave;
    }
    return lookupErrorAnswer(e, reintentos, false);
  });
  return result;
}

// BuscaMaximo, BuscaMinimo and BuscaUltimoCodigo handle no errors: they reach the caller.
namespace {
// Opens forward-only and read-only. found is true only when a row came back. Errors are not caught
// here.
QVariant firstValue(const ConnectionPtr &cnn, const QString &sql, const QString &column, bool *found) {
  auto rs = std::make_shared<ado::Recordset>();
  rs->Open(sql, cnn, 0, 1, -1);
  *found = !rs->Eof();
  QVariant value;
  if (*found) {
    rs->MoveFirst();
    value = maker::FieldValue(rs->Fields().Item(column).Value());
  }
  rs->Close();
  return value;
}
}  // namespace

QVariant DB_Dll::BuscaMaximo(const QString &QueTabla, const QString &QueCampo, const QVariant &Tipo,
                             QVariant *Condicion) {
  // The optional tells "no condition" apart from an empty one, because the retry below builds on
  // either.
  std::optional<QString> condicion;
  if (Condicion) condicion = runtime::TextOf(*Condicion);
  for (;;) {
    QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (condicion) sql += QStringLiteral(" WHERE ") + TrimBlanks(*condicion);
    bool found = false;
    const QVariant mayor = firstValue(gCnn(), sql, QStringLiteral("MAYOR"), &found);
    if (!found) return {};
    // Codes are stored right-aligned behind blanks, and a "0" sorts after a blank: a maximum that
    // begins with "0" hides the real one, so ask again without those codes.
    if (QueTabla.compare(QLatin1String("V_MA_ARTICULOS"), CI) == 0 &&
        TrimBlanks(runtime::TextOf(mayor)).startsWith(QLatin1Char('0'))) {
      static const QString kSinCeros = QStringLiteral("substring(ltrim(idarticulo),1,1)<>'0'");
      // No condition gives " substring(…)<>'0'", and "Activo=1" gives "Activo=1 and
      // substring(…)<>'0'". The filter always tests idarticulo, whatever QueCampo is. The caller's
      // Condicion receives the widened filter, and the loop repeats until the maximum no longer
      // starts with '0' or no row comes back.
      condicion = !condicion || condicion->isEmpty() ? QStringLiteral(" ") + kSinCeros
                                                     : *condicion + QStringLiteral(" and ") + kSinCeros;
      if (Condicion) *Condicion = *condicion;
      continue;
    }
    // Date codes return the value as fetched. Every other code, including an empty Tipo, is cut to
    // its leading number.
    if (!runtime::IsEmpty(Tipo) && typeRule(Tipo) == TypeRule::Date) return mayor;
    return leadingNumber(mayor);
  }
}

QVariant DB_Dll::BuscaMinimo(const QString &QueTabla, const QString &QueCampo, const QVariant &,
                             const QVariant *Condicion) {
  // The type argument is ignored, and a missing row gives the leading number of an empty text.
  QString sql = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                QStringLiteral("  with(nolock) ");
  if (Condicion) sql += QStringLiteral(" WHERE ") + TrimBlanks(runtime::TextOf(*Condicion));
  bool found = false;
  const QVariant menor = firstValue(gCnn(), sql, QStringLiteral("MENOR"), &found);
  return leadingNumber(found ? menor : QVariant(QString()));
}

QVariant DB_Dll::BuscaUltimoCodigo(const QString &QueTabla, const QString &QueCampo, const QVariant &,
                                   const QString &Condicion) {
  QString sql = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
  // Like BuscaMaximo without the zero retry or type check. The condition is added only when not
  // blank, and it is appended untrimmed.
  if (!TrimBlanks(Condicion).isEmpty()) sql += QStringLiteral(" WHERE ") + Condicion;
  bool found = false;
  const QVariant mayor = firstValue(gCnn(), sql, QStringLiteral("MAYOR"), &found);
  return leadingNumber(found ? mayor : QVariant(QString()));
}

}  // namespace db
