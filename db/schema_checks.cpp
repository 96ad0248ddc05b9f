// The script runner of Oracle connections and the schema checks.
#include "connection.h"
#include "db_dll.h"
#include "recordset.h"
#include "script_pieces.h"
#include "step_runner.h"
#include "variant_util.h"

namespace db {
namespace {
using runtime::RuntimeError;
constexpr auto CI = Qt::CaseInsensitive;
constexpr long kCompletedWithInfo = 265929;  // 0x40EC9

bool sameName(const QVariant &stored, const QString &wanted) {
  return runtime::TextOf(stored).trimmed().compare(wanted.trimmed(), CI) == 0;
}

// Rolls back the transaction a failed script left open; the errors of the failed piece stay
// for the caller's error treatment.
void rollBackKeepingErrors(ado::Connection &cnn) {
  const ado::Errors failed = cnn.Errors();
  try {
    cnn.RollbackTrans();
  } catch (const RuntimeError &) {
    // A lost connection has nothing left to roll back.
  }
  cnn.Errors() = failed;
}
}  // namespace

QString DB_Dll::DepuraSentencia(QString &Sentencia) const {
  return db::DepuraSentencia(Sentencia);
}

void DB_Dll::EjecutaScriptSQL(QString &SentenciaSQL, long &RecordsAffected) {
  SentenciaSQL = NormaliseScript(SentenciaSQL);
  QString piece;
  bool transactionOpen = false;
  while (TakeScriptPiece(SentenciaSQL, piece)) {
    const QString original = piece;
    try {
      const QString trimmed = TrimBlanks(piece);
      if (trimmed.compare(QLatin1String("SET TRANSACTION"), CI) == 0) {
        gCnn()->BeginTrans();
        transactionOpen = true;
      } else if (trimmed.compare(QLatin1String("COMMIT"), CI) == 0) {
        gCnn()->CommitTrans();
        transactionOpen = false;
      } else if (trimmed.compare(QLatin1String("ROLLBACK"), CI) == 0) {
        gCnn()->RollbackTrans();
        transactionOpen = false;
      } else {
        piece = ORACLE_Dicc(piece);
        DepuraSentencia(piece);
        if (!TrimBlanks(piece).isEmpty()) {
          long count = 0;
          gCnn()->Execute(piece, &count, -1);
          RecordsAffected += count;
        }
      }
    } catch (...) {
      // Nothing of a failed script stays half done; the caller still sees the failed piece's errors.
      if (transactionOpen) rollBackKeepingErrors(*gCnn());
      // The failed piece and what follows it stay with the caller.
      SentenciaSQL = original + SentenciaSQL;
      throw;
    }
  }
  ado::Errors &errors = gCnn()->Errors();
  if (errors.Count() == 1 && errors.Item(0).number == kCompletedWithInfo) errors.Clear();
}

// Whether a schema rowset holds a row whose `column`, trimmed, names `wanted` (case ignored).
bool DB_Dll::schemaHasName(int schema, const QVariantList &restrictions, const QString &column,
                           const QString &wanted) {
  bool result = false;
  RecordsetPtr rs;
  const std::vector<runtime::Step> steps = {
      [&] { rs = gCnn()->OpenSchema(schema, restrictions); },
      [&] {
        // Reached without a rowset when the operator ignored a failed open.
        if (!rs) throw RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
        for (; !rs->Bof() && !rs->Eof(); rs->MoveNext())
          if (sameName(rs->Fields().Item(column).Value(), wanted)) {
            result = true;
            break;
          }
      },
  };
  runtime::RunSteps(steps, [&](const RuntimeError &e) {
    result = false;
    return SharedConnection().TratamientoErrores(e, QVariant(), QStringLiteral("VerificaCampos"));
  });
  return result;
}

bool DB_Dll::ExisteTablaDB(const QString &Tabla) {
  return schemaHasName(ado::adSchemaTables, {}, QStringLiteral("TABLE_NAME"), Tabla);
}

bool DB_Dll::ExisteCampoDB(const QString &Tabla, const QString &Campo) {
  if (SharedConnection().gProveedor.contains(QLatin1String("ORACLE"), CI)) return true;
  return schemaHasName(ado::adSchemaColumns, {gDBName, QVariant(), Tabla, QVariant()},
                       QStringLiteral("COLUMN_NAME"), Campo);
}

void DB_Dll::AddField(const QString &Tabla, const QString &Campo, const QString &Tipo, bool PermiteNulos,
                      const QVariant &ValorDefault) {
  QString sql;
  long count = 0;
  const std::vector<runtime::Step> steps = {
      [&] {
        sql = QStringLiteral("ALTER TABLE dbo.") + Tabla + QStringLiteral(" ADD ") + Campo +
              QStringLiteral(" ") + Tipo +
              (PermiteNulos ? QStringLiteral(" Null ") : QStringLiteral(" Not Null "));
        if (!runtime::IsEmpty(ValorDefault))
          sql += QStringLiteral(" CONSTRAINT DF_") + Tabla.trimmed() + QStringLiteral("_") + Campo.trimmed() +
                 QStringLiteral(" DEFAULT (") + runtime::TextOf(ValorDefault) + QStringLiteral(")");
      },
      [&] { EjecutaConsultaSQL(sql, &count); },
  };
  runtime::RunSteps(steps, [&](const RuntimeError &e) {
    return SharedConnection().TratamientoErrores(e, QVariant(), QStringLiteral("errAddField"));
  });
}

bool DB_Dll::VerCampoDB(const QString &Tabla, const QString &Campo, bool Agregar, const QString &Tipo,
                        bool PermiteNulos, const QVariant &ValorDefault) {
  if (ExisteTablaDB(Tabla) && !ExisteCampoDB(Tabla, Campo) && Agregar)
    AddField(Tabla, Campo, Tipo, PermiteNulos, ValorDefault);
  return true;
}

}  // namespace db
