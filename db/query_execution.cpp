// Running statements: AbrirRecordset, EjecutaConsultaSQL, CierraRecordset and the recovery of a
// lost connection.
#include <QCoreApplication>

#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "oracle_dialect.h"
#include "recordset.h"
#include "sql_synonyms.h"
#include "step_runner.h"
#include "text_search.h"

namespace db {
namespace {

using runtime::RuntimeError;
namespace err = runtime::err;
constexpr auto CI = Qt::CaseInsensitive;
// Native error numbers compared with the first provider error in ejecutar.
constexpr long kNetworkError = 11;
constexpr long kTruncation = 8152;
// Limits how many reconnects one statement may count in its own reintentos before recovery gives
// up or asks the operator.
constexpr int kMaxReconnects = 3;

// A plain substring test, so a name such as "TRANSFER" also counts, and such statements are never
// retried or reported by ejecutar.
bool mentionsTrans(const QString &sql) {
  return sql.contains(QLatin1String("TRANS"), CI);
}

}  // namespace

QString LostConnectionMessage() {
  const QString crlf = QStringLiteral("\r\n");
  const DB_Dll &shared = SharedConnection();
  return crlf + crlf + crlf + QStringLiteral("Se perdio la conexion con la base de datos ") + shared.gDBName +
         crlf + QStringLiteral(" Servidor ") + shared.gServidor + crlf + crlf +
         QStringLiteral("Elija SI para reintentar conectarse") + crlf +
         QStringLiteral("Elija NO para cerrar la aplicacion") + crlf + crlf + crlf;
}

bool DB_Dll::isOracleConnection() const {
  return cnn_ && NamesOracle(cnn_->ConnectionString());
}

// Only Yes keeps the program running. Any other answer ends it, so the loops that call this come
// back only to try again.
void DB_Dll::askToKeepTrying() const {
  const int answer =
      ui::MsgBox(LostConnectionMessage(), ui::vbYesNo + ui::vbCritical, QStringLiteral("AVISO AL OPERADOR"));
  if (answer != ui::vbYes) ui::EndProgram();
}

// A first reconnect that succeeds is counted: reintentos 0→1 and 1→2 give Retry, 2→3 gives GiveUp.
// A failed one enters the loop, where a later success returns Retry without a limit. After the
// third counted failure every further failure asks the operator, so this never returns while the
// connection is closed.
DB_Dll::Recovery DB_Dll::RecuperarConexion(int &reintentos) {
  ReintentaConectar();
  if (gOpenFlag) return ++reintentos < kMaxReconnects ? Recovery::Retry : Recovery::GiveUp;
  for (;;) {
    ReintentaConectar();
    if (gOpenFlag) return Recovery::Retry;
    if (++reintentos < kMaxReconnects) continue;
    askToKeepTrying();
  }
}

// Unlike RecuperarConexion, a success inside the loop is also counted. A connection whose State()
// is non-zero while gOpenFlag stays false ends with GiveUp instead of asking the operator.
DB_Dll::Recovery DB_Dll::RecuperarConexionBusqueda(int &reintentos) {
  ReintentaConectar();
  if (gOpenFlag) return ++reintentos < kMaxReconnects ? Recovery::Retry : Recovery::GiveUp;
  for (;;) {
    if (gCnn()->State() == 0) {
      ReintentaConectar();
      if (gOpenFlag) return ++reintentos < kMaxReconnects ? Recovery::Retry : Recovery::GiveUp;
    }
    if (gCnn()->State() != 0) return Recovery::GiveUp;
    askToKeepTrying();
  }
}

// A null recordset raises 91 into the handler. OperationNotAllowed cancels the pending update and
// closes, swallowing both errors, then leaves. Other errors get the answer TratamientoErrores
// gives.
void DB_Dll::CierraRecordset(const RecordsetPtr &LrcsTemp) {
  const auto close = [&] {
    if (!LrcsTemp) throw RuntimeError(91, QStringLiteral("Object variable or With block variable not set"));
    if (LrcsTemp->State() != 0) LrcsTemp->Close();
  };
  runtime::RunSteps({close}, [&](const RuntimeError &e) -> int {
    if (e.number == err::OperationNotAllowed) {
      try {
        LrcsTemp->CancelUpdate();
      } catch (const RuntimeError &) {
      }
      try {
        if (LrcsTemp->State() != 0) LrcsTemp->Close();
      } catch (const RuntimeError &) {
      }
      return runtime::AnswerLeave;
    }
    return TratamientoErrores(e, QVariant(), QStringLiteral("CierraRecordset"));
  });
}

void DB_Dll::AbrirRecordset(QString &SentenciaSQL, RecordsetPtr &Lrcs, const ConnectionPtr &Conexionactiva,
                            long CursorType, long LockType, long Options, bool ConvOracle) {
  // A null Lrcs gets a fresh recordset, so the caller always has one afterwards.
  if (!Lrcs) Lrcs = std::make_shared<ado::Recordset>();
  int reintentos = 0;
  QString texto;
  const std::vector<runtime::Step> steps = {
      [&] { CierraRecordset(Lrcs); },
      [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
      [&] {
        // The synonym rewrite is written back into the caller's SentenciaSQL, but the Oracle
        // translation goes only into texto. The translation happens only when ConvOracle is set
        // and gCnn, not Conexionactiva, names Oracle.
        texto =
            ConvOracle && NamesOracle(gCnn()->ConnectionString()) ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL;
      },
      [&] { Lrcs->Open(texto, Conexionactiva ? Conexionactiva : gCnn(), CursorType, LockType, Options); },
  };
  runtime::RunSteps(steps, [&](const RuntimeError &e) -> int {
    // Only Unspecified or InvalidConnection errors with provider errors recorded on gCnn try a
    // reconnect. Every other error, or a recovery that gives up, goes to TratamientoErrores.
    if ((e.number == err::Unspecified || e.number == err::InvalidConnection) &&
        gCnn()->Errors().Count() > 0 && RecuperarConexion(reintentos) == Recovery::Retry)
      return runtime::AnswerRetry;
    return TratamientoErrores(e, QVariant(), QStringLiteral("AbrirRecordset"));
  });
}

bool DB_Dll::RecorrerConsulta(QString &SentenciaSQL, const ado::Provider::RowVisitor &visit) {
  int reintentos = 0;
  bool entregada = false;  // some row went out: a second run would hand it out again
  bool completa = false;
  QString texto;
  const std::vector<runtime::Step> steps = {
      [&] { SentenciaSQL = SS_TSinonimos(SentenciaSQL); },
      [&] { texto = NamesOracle(gCnn()->ConnectionString()) ? ORACLE_Dicc(SentenciaSQL) : SentenciaSQL; },
      [&] {
        gCnn()->ExecuteEach(texto, [&](const QList<ado::Column> &columns, const QList<QVariant> &row) {
          entregada = true;
          visit(columns, row);
        });
        completa = true;
      },
  };
  runtime::RunSteps(steps, [&](const RuntimeError &e) -> int {
    // Once any row has been handed to visit, no reconnect is tried, and a Retry from
    // TratamientoErrores becomes Leave, so no row is delivered twice.
    if (!entregada && (e.number == err::Unspecified || e.number == err::InvalidConnection) &&
        gCnn()->Errors().Count() > 0 && RecuperarConexion(reintentos) == Recovery::Retry)
      return runtime::AnswerRetry;
    const int answer = TratamientoErrores(e, QVariant(), QStringLiteral("RecorrerConsulta"));
    return answer == runtime::AnswerRetry && entregada ? runtime::AnswerLeave : answer;
  });
  // False whenever ExecuteEach did not finish, even if some rows were delivered.
  return completa;
}

// Cases: without both CREATE and DROP, or with @ADMIN_ → RemoveAdminPrefix. With both plus DELETE
// → unchanged. With both and no DELETE, e.g. "CREATE TABLE a DROP TABLE b" → SS_TSinonimos.
QString DB_Dll::PrepararSentencia(const QString &sentencia) const {
  // Each test scans the whole text: only those the answer needs are made.
  const bool createAndDrop = ContainsIgnoringCase(sentencia, QLatin1StringView("CREATE")) &&
                             ContainsIgnoringCase(sentencia, QLatin1StringView("DROP"));
  if (!createAndDrop || ContainsIgnoringCase(sentencia, QLatin1StringView("@ADMIN_")))
    return RemoveAdminPrefix(sentencia);
  if (!ContainsIgnoringCase(sentencia, QLatin1StringView("DELETE"))) return SS_TSinonimos(sentencia);
  return sentencia;
}

void DB_Dll::ejecutar(QString &SentenciaSQL, long *RecordsAffected, RecordsetPtr *Lrcs,
                      bool conRecuperacion) {
  int reintentos = 0;
  long sinContador = 0;
  // The steps can write the count whether or not the caller passed a pointer.
  long &contador = RecordsAffected ? *RecordsAffected : sinContador;
  const std::vector<runtime::Step> steps = {
      [&] { SentenciaSQL = PrepararSentencia(SentenciaSQL); },
      [&] {
        // Oracle statements go piece by piece through the script runner, and *Lrcs is left
        // untouched.
        if (isOracleConnection()) {
          EjecutaScriptSQL(SentenciaSQL, contador);
          return;
        }
        RecordsetPtr result = gCnn()->Execute(SentenciaSQL, &contador, -1);
        if (Lrcs) *Lrcs = std::move(result);
      },
      [&] {
        ado::Errors &errors = SharedConnection().gCnn()->Errors();
        // One or two leftover provider errors led by a truncation are cleared, so later readers of
        // Errors() do not see them. TRANS statements keep theirs.
        if (errors.Count() >= 1 && errors.Count() <= 2 && !mentionsTrans(SentenciaSQL) &&
            errors.Item(0).nativeError == kTruncation)
          errors.Clear();
      },
  };
  runtime::RunSteps(steps, [&](const RuntimeError &e) -> int {
    // Without recovery every error leaves. Only errors outside the four quiet numbers, in
    // statements not mentioning TRANS, are shown to the operator.
    if (!conRecuperacion) {
      const bool quiet = e.number == err::Unspecified || e.number == err::IntegrityViolation ||
                         e.number == err::OperationCancelled || e.number == err::CommandFailed;
      if (!quiet && !mentionsTrans(SentenciaSQL))
        ui::MsgBox(e.description, ui::vbCritical, QStringLiteral("Aviso al operador!!!"));
      return runtime::AnswerLeave;
    }
    ado::Errors &errors = SharedConnection().gCnn()->Errors();
    // With recovery nothing is shown here. Only a network error whose reconnect answers Retry runs
    // the steps again; a truncation also clears the errors.
    if (errors.Count() < 1 || mentionsTrans(SentenciaSQL)) return runtime::AnswerLeave;
    switch (errors.Item(0).nativeError) {
      case kNetworkError:
        return RecuperarConexion(reintentos) == Recovery::Retry ? runtime::AnswerRetry : runtime::AnswerLeave;
      case kTruncation:
        errors.Clear();
        return runtime::AnswerLeave;
      default:
        return runtime::AnswerLeave;
    }
  });
}

void RaiseReportedError(ado::Connection &cn) {
  // The raised error carries err::Unspecified when the provider's own number is zero.
  if (cn.Errors().Count() < 1) return;
  const ado::ErrorItem item = cn.Errors().Item(0);
  throw RuntimeError(item.number ? item.number : err::Unspecified, item.description, item.source);
}

void DB_Dll::EjecutaConsultaSQL(QString &SentenciaSQL, long *RecordsAffected, RecordsetPtr *Lrcs) {
  ejecutar(SentenciaSQL, RecordsAffected, Lrcs, true);
}

void DB_Dll::EjecutaConsultaRSQL(QString &SentenciaSQL, long *RecordsAffected, RecordsetPtr *Lrcs) {
  ejecutar(SentenciaSQL, RecordsAffected, Lrcs, false);
}

}  // namespace db
