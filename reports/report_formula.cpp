/*
 * Builds the selection formula's text and reads back the formula assignments.
 * BuildSelectionFormula turns each criterion's bounds into conditions joined with "and". It checks
 * every date bound with ParseFormDate and every range's order first, so a wrong bound yields only
 * a message. ParseAssignment splits a "name = 'value'" text into name and value for the engine.
 */
#include "report_formula.h"

#include <QStringList>

#include "sql_literals.h"

namespace maker {

namespace {

// "{V_MV_CPTE.Fecha}" -> "Fecha"; anything else as it is (for messages only).
QString ColumnOfReference(const QString &campo) {
  // Used only to name the column in messages, e.g. "{V_MV_CPTE.Fecha}" becomes Fecha.
  QString inner = campo.trimmed();
  if (inner.startsWith(QLatin1Char('{')) && inner.endsWith(QLatin1Char('}')))
    inner = inner.mid(1, inner.size() - 2);
  const qsizetype dot = inner.lastIndexOf(QLatin1Char('.'));
  return dot >= 0 ? inner.mid(dot + 1) : inner;
}

// The numbers are zero-padded, so 1 March 2026 becomes Date(2026,03,01).
QString DateLiteral(const QDate &d) {
  return QStringLiteral("Date(%1,%2,%3)")
      .arg(d.year(), 4, 10, QLatin1Char('0'))
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

}  // namespace

std::optional<QDate> ParseFormDate(const QString &text) {
  // Each part must be ASCII digits only, since QChar::isDigit alone also accepts digits of other
  // scripts. Day and month take at most two digits and the year two or four.
  const QStringList parts = text.trimmed().split(QLatin1Char('/'));
  if (parts.size() != 3) return std::nullopt;
  int values[3];
  for (int i = 0; i < 3; ++i) {
    const QString &p = parts[i];
    if (p.isEmpty() || p.size() > (i == 2 ? 4 : 2)) return std::nullopt;
    for (QChar c : p)
      if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
    values[i] = p.toInt();
  }
  // Two-digit years pivot at 50: "5/3/26" gives 2026 and "5/3/75" gives 1975. A three-digit year
  // is refused.
  int year = values[2];
  if (parts[2].size() <= 2)
    year += year < 50 ? 2000 : 1900;
  else if (parts[2].size() != 4)
    return std::nullopt;
  // QDate refuses impossible days, so "31/2/2026" returns nullopt.
  const QDate d(year, values[1], values[0]);
  if (!d.isValid()) return std::nullopt;
  return d;
}

SelectionFormula BuildSelectionFormula(const QList<SelectionCriterion> &criterios) {
  SelectionFormula result;
  QStringList pieces;
  for (const SelectionCriterion &c : criterios) {
    const QString campo = c.campo.trimmed();
    if (campo.isEmpty()) continue;
    // Bounds come trimmed by the caller; blanks left in them are part of a stored code ("   1").
    const QString desde = c.desde.trimmed().isEmpty() ? QString() : c.desde;
    const QString hasta = c.hasta.trimmed().isEmpty() ? QString() : c.hasta;
    const QString columna = ColumnOfReference(campo);
    if (c.tipo == kCriterioFecha) {
      std::optional<QDate> d, h;
      // Both bounds are parsed before their order is checked. The first bad bound ends the build
      // with a message, and the formula stays empty.
      for (const auto &[texto, fecha] : {std::pair{desde, &d}, std::pair{hasta, &h}}) {
        if (texto.isEmpty()) continue;
        *fecha = ParseFormDate(texto);
        if (!*fecha) {
          result.mensaje = QStringLiteral("La fecha \"%1\" de %2 no es válida. Escríbala como dd/mm/aaaa.")
                               .arg(texto.trimmed(), columna);
          return result;
        }
      }
      // Compared as dates, so 2/1/2026 comes before 10/1/2026, although as text it would not.
      if (d && h && *d > *h) {
        result.mensaje = QStringLiteral(
                             "El rango de %1 es incorrecto: la fecha desde (%2) es posterior a la "
                             "fecha hasta (%3).")
                             .arg(columna, desde, hasta);
        return result;
      }
      // Each present bound adds one condition, so a range with only desde is open above.
      if (d) pieces << campo + QStringLiteral(" >= ") + DateLiteral(*d);
      if (h) pieces << campo + QStringLiteral(" <= ") + DateLiteral(*h);
    } else {
      // Text bounds are compared ignoring letter case, so desde "b" with hasta "A" is refused.
      if (!desde.isEmpty() && !hasta.isEmpty() && desde.compare(hasta, Qt::CaseInsensitive) > 0) {
        result.mensaje = QStringLiteral(
                             "El rango de %1 es incorrecto: el valor desde (%2) es posterior al "
                             "valor hasta (%3).")
                             .arg(columna, desde, hasta);
        return result;
      }
      if (!desde.isEmpty()) pieces << campo + QStringLiteral(" >= ") + db::QuoteSql(desde);
      if (!hasta.isEmpty()) pieces << campo + QStringLiteral(" <= ") + db::QuoteSql(hasta);
    }
  }
  // Empty when no criterion had a bound.
  result.formula = pieces.join(QStringLiteral(" and "));
  return result;
}

std::optional<FormulaAssignment> ParseAssignment(const QString &text) {
  // The first '=' splits the name from the value, so an '=' inside the quoted value stays in it. A
  // position of 0 means there is no name.
  const qsizetype eq = text.indexOf(QLatin1Char('='));
  if (eq <= 0) return std::nullopt;
  FormulaAssignment a;
  a.name = text.left(eq).trimmed();
  const QString rest = text.mid(eq + 1).trimmed();
  // The length check keeps a lone apostrophe from counting as both the opening and the closing
  // quote.
  if (a.name.isEmpty() || rest.size() < 2 || !rest.startsWith(QLatin1Char('\'')) ||
      !rest.endsWith(QLatin1Char('\'')))
    return std::nullopt;
  // The outer apostrophes are removed and doubled ones undone: "x = 'it''s'" gives it's.
  a.value = rest.mid(1, rest.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
  return a;
}

}  // namespace maker
