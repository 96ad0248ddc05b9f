// Fuzz target of the report's selection formulas: any text either gives a clear error and no SQL,
// or a condition that SQLite's parser accepts as the one WHERE clause of a statement on a table
// with the referenced columns. What the criteria records build, the parser accepts.
#include <sqlite3.h>

#include <QRegularExpression>
#include <QSet>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "report_formula.h"

namespace {

[[noreturn]] void Violated(const char *what, const QString &formula, const QString &detail) {
  std::fprintf(stderr, "%s\n  formula: %s\n  detail:  %s\n", what, qPrintable(formula), qPrintable(detail));
  std::abort();
}

QString Quoted(const QString &name) {
  return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
         QLatin1Char('"');
}

// Prepares the condition on a table with every referenced column, under the view's name as an
// alias: SQLite keeps names beginning with "sqlite_" for itself, an alias may take any name.
void CheckWithSqlite(const QString &formula, const maker::WhereClause &w) {
  static const QRegularExpression ref(QStringLiteral("\\{([^{}]*)\\}"));
  // Only plain names can be references: anything else in braces is inside a quoted text.
  static const QRegularExpression name(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  QStringList columns;
  QSet<QString> seen;
  for (auto it = ref.globalMatch(formula); it.hasNext();) {
    const QString inner = it.next().captured(1);
    const qsizetype dot = inner.indexOf(QLatin1Char('.'));
    const QString column = inner.mid(dot + 1).trimmed();
    if (dot >= 0 && name.match(column).hasMatch() && !seen.contains(column.toLower())) {
      seen.insert(column.toLower());
      columns << Quoted(column);
    }
  }
  if (columns.isEmpty()) columns << QStringLiteral("x");
  sqlite3 *db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
  const QByteArray create =
      (QStringLiteral("CREATE TABLE vista (") + columns.join(QLatin1Char(',')) + QLatin1Char(')')).toUtf8();
  if (sqlite3_exec(db, create.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    Violated("the referenced table cannot be made", formula, QString::fromUtf8(sqlite3_errmsg(db)));
  // A NUL can only stand inside a quoted text (the tokenizer refuses it elsewhere); the engines
  // bind those texts with their length, but SQLite's parser would end the statement there.
  const QString sql = QString(w.sql).replace(QChar(0), QChar(1));
  const QByteArray select =
      (QStringLiteral("SELECT 1 FROM vista AS ") + Quoted(w.view) + QLatin1String(" WHERE ") + sql).toUtf8();
  sqlite3_stmt *stmt = nullptr;
  const char *tail = nullptr;
  if (sqlite3_prepare_v2(db, select.constData(), int(select.size()), &stmt, &tail) != SQLITE_OK)
    Violated("SQLite refuses the condition", formula,
             w.sql + QStringLiteral("\n  error:   ") + QString::fromUtf8(sqlite3_errmsg(db)));
  if (tail && *tail) Violated("the condition holds more than one statement", formula, w.sql);
  sqlite3_finalize(stmt);
  sqlite3_close(db);
}

// Criteria records from the text: date bounds, then account bounds, one a line.
void CheckBuiltFormula(const QString &text) {
  const QStringList parts = text.split(QLatin1Char('\n'));
  maker::SelectionCriterion fecha, cuenta;
  fecha.campo = QStringLiteral("{V_MV_CPTE.Fecha}");
  fecha.tipo = maker::kCriterioFecha;
  fecha.desde = parts.value(0).trimmed();
  fecha.hasta = parts.value(1).trimmed();
  cuenta.campo = QStringLiteral("{V_MV_CPTE.Cuenta}");
  cuenta.tipo = maker::kCriterioTexto;
  cuenta.desde = parts.value(2).trimmed();
  cuenta.hasta = parts.value(3).trimmed();
  const maker::SelectionFormula built =
      maker::BuildSelectionFormula({maker::SelectionCriterion{}, fecha, cuenta});
  if (!built.mensaje.isEmpty()) return;
  const QString formula = built.formula + QStringLiteral(" AND isnull({v_mv_cpte.fechaentcpte})");
  const maker::WhereClause w = maker::FormulaToWhere(formula);
  if (!w.error.isEmpty()) Violated("the parser refuses what the criteria built", formula, w.error);
  CheckWithSqlite(formula, w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  const maker::WhereClause w = maker::FormulaToWhere(text);
  if (!w.error.isEmpty()) {
    if (!w.sql.isEmpty() || !w.error.startsWith(QStringLiteral("Fórmula de selección incorrecta: ")))
      Violated("an error with SQL, or not told as one", text, w.error);
  } else if (!w.sql.isEmpty()) {
    if (w.view.isEmpty() && text.contains(QLatin1Char('{')))
      Violated("references without their view", text, w.sql);
    CheckWithSqlite(text, w.view.isEmpty() ? maker::WhereClause{w.sql, QStringLiteral("v"), {}} : w);
  }
  CheckBuiltFormula(text);
  return 0;
}
