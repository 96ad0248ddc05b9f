/*
 * Reads and writes single key rows of the configuration table through a given connection. ReadKey
 * and WriteKey each run a step list that builds the SQL, opens a recordset, reads or sets fields
 * and closes it. The public functions only choose the connection, and for reads the routine name
 * shown in error dialogs. The table name comes from CachedSettings and is filled with
 * TA_CONFIGURACION when blank.
 */
#include "config_store.h"

#include <optional>

#include "ado_constants.h"
#include "db_dll.h"
#include "error_dialog.h"
#include "recordset.h"
#include "settings.h"
#include "sql_literals.h"
#include "startup.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"

namespace shell {

namespace {

// The readers and writers fall back to the suite's table name until the settings are loaded.
QString TablaConfiguracion() {
  // A reference into the cache, so the default written here stays for later calls.
  QString &table = CachedSettings().gTablaConfiguracion;
  if (table.trimmed().isEmpty()) table = QStringLiteral("TA_CONFIGURACION");
  return table;
}

QString FieldText(ado::Recordset &rs, const QString &name) {
  return runtime::TextOf(maker::FieldValue(rs(name).Value()));
}

// Used only after a step list was abandoned; an error on closing is swallowed so no second error
// follows the one already shown.
void Close(db::DB_Dll &cnn, const db::RecordsetPtr &rs) {
  if (!rs) return;
  try {
    cnn.CierraRecordset(rs);
  } catch (const runtime::RuntimeError &) {
  }
}

QString ReadKey(db::DB_Dll &cnn, const QString &Clave, QString *ValorAux, const QString &rutina) {
  QString result;
  QString aux;
  QString sql;
  db::RecordsetPtr rs;
  const QString clave = Clave.trimmed();
  const std::vector<runtime::Step> steps = {
      [&] {
        sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + TablaConfiguracion() +
              QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db::QuoteSql(clave);
      },
      [&] {
        // For the two date-range keys the whole statement, literal included, is upper-cased, e.g.
        // "[fecha desde]" is queried as "[FECHA DESDE]".
        if (clave.compare(QStringLiteral("[FECHA HASTA]"), Qt::CaseInsensitive) == 0 ||
            clave.compare(QStringLiteral("[FECHA DESDE]"), Qt::CaseInsensitive) == 0)
          sql = sql.toUpper();
      },
      [&] { cnn.AbrirRecordset(sql, rs); },
      [&] {
        // A recordset left closed by a failed open raises here, under this routine's dialog.
        if (!rs)
          throw runtime::RuntimeError(runtime::err::ObjectClosed, QStringLiteral("El objeto está cerrado."));
        // No row gives a single space rather than empty text, so a missing key differs from an
        // abandoned read, which returns empty.
        if (rs->Eof()) {
          result = QStringLiteral(" ");
          aux.clear();
        } else {
          result = FieldText(*rs, QStringLiteral("Valor"));
          aux = FieldText(*rs, QStringLiteral("ValorAux"));
        }
      },
      [&] {
        if (rs) cnn.CierraRecordset(rs);
      },
      [&] {
        // "1" is also used when the row exists but its value is blank.
        if (clave.compare(QStringLiteral("THEME"), Qt::CaseInsensitive) == 0 && result.trimmed().isEmpty())
          result = QStringLiteral("1");
      },
  };
  // "Ignorar" goes on with the next step; any other answer gives up with empty text.
  const runtime::StepsOutcome outcome = runtime::RunSteps(steps, [&](const runtime::RuntimeError &e) {
    // The routine name passed by Cfg or CfgQV ends up in the dialog's title.
    return shell::MostrarError(e, std::nullopt, rutina) == runtime::AnswerNext ? runtime::AnswerNext : 0;
  });
  // Set when the handler stopped the list: rs may still be open, and any partial result is
  // dropped.
  if (outcome.left) {
    Close(cnn, rs);
    result.clear();
    aux.clear();
  }
  if (ValorAux) *ValorAux = aux;
  return result;
}

void WriteKey(db::DB_Dll &cnn, const QString &Clave, const QVariant &Valor, const QString &ValorAux,
              bool PoliticaNegocio, const QString &Grupo, bool RecortarValor, QString *fallo = nullptr) {
  // Cleared first, so an empty fallo after the call means no step failed.
  if (fallo) fallo->clear();
  db::RecordsetPtr rs;
  QString sql;
  // Every field access goes through this, so a null recordset left by a failed open raises
  // ObjectClosed inside the step instead of being dereferenced.
  const auto opened = [&]() -> ado::Recordset & {
    if (!rs)
      throw runtime::RuntimeError(runtime::err::ObjectClosed, QStringLiteral("El objeto está cerrado."));
    return *rs;
  };
  const auto set = [&](const char *field, const QVariant &value) {
    opened()(QString::fromLatin1(field)).SetValue(value);
  };
  const std::vector<runtime::Step> steps = {
      [&] {
        sql = QStringLiteral("SELECT * FROM ") + TablaConfiguracion() +
              QStringLiteral(" with(nolock)  WHERE CLAVE = ") + db::QuoteSql(Clave);
      },
      [&] { cnn.AbrirRecordset(sql, rs, cnn.gCnn(), ado::adOpenDynamic, ado::adLockOptimistic); },
      [&] {
        // The open above uses a dynamic, optimistic recordset, so a new row from AddNew or the
        // found row can be saved by Update.
        if (opened().Eof()) rs->AddNew();
      },
      [&] { set("Grupo", Grupo); },
      [&] { set("Clave", Clave.trimmed().toUpper()); },
      [&] { set("Valor", RecortarValor ? QVariant(runtime::TextOf(Valor).trimmed()) : Valor); },
      [&] { set("PoliticaNegocio", PoliticaNegocio); },
      [&] {
        // An empty ValorAux leaves the stored column unchanged.
        if (!ValorAux.isEmpty()) set("ValorAux", ValorAux.trimmed());
      },
      [&] { opened().Update(); },
      [&] {
        // A save that failed leaves nothing pending behind.
        if (opened().EditMode() != ado::adEditNone) rs->CancelUpdate();
      },
      [&] {
        if (rs) cnn.CierraRecordset(rs);
      },
  };
  runtime::RunSteps(steps, [&](const runtime::RuntimeError &e) {
    // Only the first failure is kept; the handler always continues, so later steps still run,
    // including the close.
    if (fallo && fallo->isEmpty()) *fallo = e.description;
    return runtime::AnswerNext;
  });
}

}  // namespace

QString Cfg(const QString &Clave, QString *ValorAux) {
  db::DB_Dll &cnn = db::SharedConnection();
  if (!cnn.gOpenFlag) {
    if (ValorAux) ValorAux->clear();
    return QString();
  }
  // The routine name "Cfg" becomes part of the title of any error dialog.
  return ReadKey(cnn, Clave, ValorAux, QStringLiteral("Cfg"));
}

QString CfgQV(const QString &Clave, QString *ValorAux) {
  return ReadKey(EstadisticasConnection(), Clave, ValorAux, QStringLiteral("CfgQV"));
}

void GrabaDfg(const QString &Clave, const QVariant &Valor, const QString &ValorAux, bool PoliticaNegocio,
              const QString &Grupo, bool RecortarValor, QString *fallo) {
  WriteKey(db::SharedConnection(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, RecortarValor, fallo);
}

void GrabaCfgQV(const QString &Clave, const QVariant &Valor, const QString &ValorAux, bool PoliticaNegocio,
                const QString &Grupo, bool RecortarValor) {
  // No fallo is passed here, so failures reach no caller.
  WriteKey(EstadisticasConnection(), Clave, Valor, ValorAux, PoliticaNegocio, Grupo, RecortarValor);
}

}  // namespace shell
