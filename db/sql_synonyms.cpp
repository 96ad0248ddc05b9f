/*
 * Rewrites a statement's restricted table names into their "SS_" synonyms for non-administrators,
 * and strips the "@Admin_" marker in all cases. RewriteSynonyms walks kGroups in order, and
 * applyGroup replaces a table name only where one of the kSurroundings pairs encloses it. A
 * statement asking for "@Admin_" keeps the plain table, because the '_' before the name matches no
 * surrounding. RemoveAdminPrefix then removes what remains of the marker.
 */
#include "sql_synonyms.h"

#include <array>

#include "text_search.h"

namespace db {
namespace {

constexpr auto CI = Qt::CaseInsensitive;
const QString kAdmin = QStringLiteral("@Admin_");

struct Group {
  const char *table;
  const char *synonym;
};

// In the order they are applied.
constexpr std::array<Group, 7> kGroups{{
    {"MA_CUENTAS", "SS_MA_CUENTAS"},
    {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO"},
    {"MV_ASIENTOS", "SS_MV_ASIENTOS"},
    {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS"},
    {"V_TA_CAJAS", "SS_V_TA_CAJAS"},
    {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO"},
    {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO"},
}};

// The characters that must surround a table name for it to be rewritten.
constexpr std::array<std::pair<char, char>, 5> kSurroundings{
    {{' ', ' '}, {'(', ' '}, {' ', '.'}, {'(', '.'}, {',', '.'}}};

// The name must be wrapped exactly: " MA_CUENTAS " or "(MA_CUENTAS." is rewritten, while a name at
// the end of the text or followed by ',' or ')' stays. The comparison ignores case.
void applyGroup(QString &sql, const QString &table, const QString &synonym) {
  for (const auto &[before, after] : kSurroundings)
    sql.replace(QLatin1Char(before) + table + QLatin1Char(after),
                QLatin1Char(before) + synonym + QLatin1Char(after), CI);
}

}  // namespace

QString RemoveAdminPrefix(const QString &sql) {
  if (!ContainsIgnoringCase(sql, QLatin1StringView("@Admin_"))) return sql;
  QString out = sql;
  out.replace(kAdmin, QString(), CI);
  return out;
}

QString RewriteSynonyms(const QString &sql, bool esAdmin, bool confidencialidad) {
  // Administrators see the real tables, and so does a statement on MV_ASIENTOS when
  // confidencialidad is off. That statement gets none of its other tables rewritten either.
  if (esAdmin) return RemoveAdminPrefix(sql);
  if (ContainsIgnoringCase(sql, QLatin1StringView("MV_ASIENTOS")) && !confidencialidad)
    return RemoveAdminPrefix(sql);

  QString out = sql;
  for (std::size_t i = 0; i < kGroups.size(); ++i) {
    const QString table = QLatin1String(kGroups[i].table);
    // Every rewrite of a group needs its table's name in the text: most statements name none.
    if (!ContainsIgnoringCase(out, QLatin1StringView(kGroups[i].table))) continue;
    const QString synonym = QLatin1String(kGroups[i].synonym);
    applyGroup(out, table, synonym);
    // Only the first group, MA_CUENTAS, also covers report fields written "{MA_CUENTAS." and turns
    // "@Admin_MA_CUENTAS" back into the plain name.
    if (i == 0) {
      out.replace(QLatin1Char('{') + table + QLatin1Char('.'), QLatin1Char('{') + synonym + QLatin1Char('.'),
                  CI);
      out.replace(kAdmin + table, table, CI);
    }
  }
  // For example, "select * from @Admin_V_TA_CAJAS " keeps V_TA_CAJAS: the surroundings never
  // matched it, and here the marker goes.
  return RemoveAdminPrefix(out);
}

}  // namespace db
