/*
 * Writes one row per run into Control_Acceso and later stamps the exit time on it. RegistrarAcceso
 * runs a list of steps that share its local variables: it resolves the program key, looks up the
 * user's menu task unless the key is task-free, builds the insert through AgregarCampo and
 * ArmarSentencia in the statement globals, runs it, then reads back the new row's Id into
 * gIdAcceso. RegistrarSalida needs that Id and does nothing while it is 0; FinalizarAplicacion
 * calls it before clearing the Id and releasing the statements and connections.
 */
#include "access_log.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "error_records.h"
#include "recordset.h"
#include "secret_mask.h"
#include "sql_literals.h"
#include "startup.h"
#include "statement_builders.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"
#include "workstation_info.h"

namespace shell {

namespace {

constexpr auto CI = Qt::CaseInsensitive;

// The suite's other programs: variants logged under their main program's key, programs logged
// without a task, and programs that leave no row. This program is in none of them.
const QHash<QString, QString> kClavesVariantes;
const QStringList kSinTarea;
const QStringList kSinRegistro;

// Minute resolution with a two-digit year; RegistrarAcceso calls this once and reuses the text,
// because the Id lookup compares Ingreso with exactly the text that was inserted.
QString Ahora() {
  return QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy HH:mm"));
}

}  // namespace

// A function-local static gives every caller the same Id; the reference return lets callers assign
// it directly.
qint32 &gIdAcceso() {
  static qint32 id = 0;
  return id;
}

QString ClavePrograma(const QString &nombre) {
  // On a miss the name comes back exactly as given, neither trimmed nor upper-cased; only the
  // lookup key is normalised.
  return kClavesVariantes.value(nombre.trimmed().toUpper(), nombre);
}

QString TareaSinMenu(const QString &ejecutable, const QString &usuario, const QString &baseDeDatos) {
  // Tested before any user check, so "cn000pr" always gives "Menu Principal" whatever the user.
  if (ejecutable.compare(QLatin1String("CN000PR"), CI) == 0) return QStringLiteral("Menu Principal");
  // A user named like the database, e.g. user "ventas" on database "VENTAS", gets the executable
  // name as the task.
  if (usuario.compare(baseDeDatos, CI) == 0 ||
      usuario.compare(QLatin1String("SUPERVISOR QUORVEL MC"), CI) == 0)
    return ejecutable;
  return {};
}

void RegistrarAcceso(const QString &formulario) {
  db::DB_Dll &cnn = db::SharedConnection();
  Globals &g = G();
  StatementGlobals &s = GS();
  const QString ejecutable = NombreEjecutable();
  QString nombre;
  QString clave;
  QString tarea;
  QString ingreso;
  bool sinTarea = false;
  bool insertada = false;
  db::RecordsetPtr rs;

  // Each lambda is one step; with SkipSilently a failing step is passed over and the next still
  // runs, which is why the later steps test rs before using it.
  const std::vector<runtime::Step> steps = {
      [&] { gIdAcceso() = 0; },
      [&] { nombre = formulario.isEmpty() ? ejecutable : formulario; },
      [&] { g.gUsuarioLogeado = cnn.gUsuario; },
      [&] {
        clave = ClavePrograma(nombre);
        // ExitRoutine leaves the whole list, so a program in kSinRegistro inserts nothing and
        // gIdAcceso keeps the 0 set by the first step.
        if (maker::IsOneOf(clave, kSinRegistro)) throw runtime::ExitRoutine();
        sinTarea = maker::IsOneOf(clave, kSinTarea);
      },
      [&] {
        if (sinTarea) return;
        QString sql =
            QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
            QStringLiteral(
                " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = "
                "TA_MENU.Clave ") +
            QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") + db::QuoteSql(g.gUsuarioLogeado) +
            QStringLiteral(") AND (TA_MENU.Proceso LIKE ") +
            db::QuoteSql(QLatin1Char('%') + clave + QLatin1Char('%')) + QLatin1Char(')');
        cnn.AbrirRecordset(sql, rs);
      },
      [&] {
        if (sinTarea) return;
        // State() != 0 catches a recordset left closed by a failed open; only the first matching
        // row's Nombre is used, and no row falls back to TareaSinMenu.
        if (rs && rs->State() != 0 && !rs->Eof())
          tarea = runtime::TextOf(maker::FieldValue((*rs)(QStringLiteral("Nombre")).Value()));
        else
          tarea = TareaSinMenu(ejecutable, cnn.gUsuario, cnn.gDBName);
      },
      [&] {
        // Closing here lets the same rs be reused by the Id lookup further down.
        if (rs) cnn.CierraRecordset(rs);
      },
      [&] { ingreso = Ahora(); },
      [&] {
        // The list starts with one empty statement; the AgregarCampo calls that follow supply the
        // columns that ArmarSentencia turns into the statement for Control_Acceso.
        s.gSentenciasSQL = QStringList{QString()};
        AgregarCampo(QStringLiteral("Maquina"), maker::ComputerName().trimmed().toUpper(),
                     QStringLiteral("'"), true);
        AgregarCampo(QStringLiteral("Usuario"), g.gUsuarioLogeado.trimmed().toUpper());
        AgregarCampo(QStringLiteral("Formulario"), clave.trimmed().toUpper());
        AgregarCampo(QStringLiteral("Tarea"), tarea.trimmed().toUpper());
        AgregarCampo(QStringLiteral("Ingreso"), ingreso);
        // Usuario is stored trimmed and upper-cased, while NombreUsuario keeps the spelling as
        // logged.
        AgregarCampo(QStringLiteral("NombreUsuario"), g.gUsuarioLogeado);
      },
      [&] {
        QString condicion;
        ArmarSentencia(s.gCamposSQL, s.gSentenciasSQL, QStringLiteral("Control_Acceso"), false, condicion,
                       false);
      },
      [&] { insertada = !GActualizarDatoScript(s.gSentenciasSQL, false, false, true).HuboError; },
      [&] {
        // A failed insert ends the routine before the lookup, so gIdAcceso stays 0 and
        // RegistrarSalida has nothing to do.
        if (!insertada) throw runtime::ExitRoutine();
        // The exit stamp goes to the row just inserted: the newest open row of this computer, user,
        // program and minute.
        const auto sinApostrofos = [](const QString &v) { return db::QuoteSql(QString(v).remove(u'\'')); };
        // Two runs by the same user and program on one computer in the same minute both match;
        // MAX(Id) picks the later, which is this run's.
        QString sql =
            QStringLiteral("SELECT MAX(Id) AS Id FROM Control_Acceso  with(nolock)  WHERE EGRESO IS NULL") +
            QStringLiteral(" AND Maquina = ") + sinApostrofos(maker::ComputerName().trimmed().toUpper()) +
            QStringLiteral(" AND Usuario = ") + sinApostrofos(g.gUsuarioLogeado.trimmed().toUpper()) +
            QStringLiteral(" AND Formulario = ") + sinApostrofos(clave.trimmed().toUpper()) +
            QStringLiteral(" AND Ingreso = ") + db::QuoteSql(ingreso);
        cnn.AbrirRecordset(sql, rs);
      },
      [&] {
        // The Id is kept only when the query returned a row.
        if (rs && rs->State() != 0 && !rs->Eof())
          gIdAcceso() = maker::TextToInteger(runtime::TextOf((*rs)(QStringLiteral("Id")).Value()));
      },
      [&] {
        if (rs) cnn.CierraRecordset(rs);
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}

void RegistrarSalida() {
  // Without a row of this run there is nothing to stamp.
  if (gIdAcceso() == 0) return;
  db::DB_Dll &cnn = db::SharedConnection();
  // EGRESO IS NULL leaves an already stamped row alone, so a second call does not move the exit
  // time.
  QString sql = QStringLiteral("UPDATE CONTROL_ACCESO ") + QStringLiteral(" SET EGRESO = '") + Ahora() +
                QLatin1Char('\'') + QStringLiteral(" WHERE EGRESO IS NULL AND ") + QStringLiteral(" ID = ") +
                QString::number(gIdAcceso());
  try {
    cnn.EjecutaConsultaSQL(sql);
    // Errors the connection collected without raising are shown as well, using only the first
    // description, and the collection is cleared so later checks start empty.
    ado::Errors &errores = cnn.gCnn()->Errors();
    if (errores.Count() > 0) {
      const QString descripcion = errores.Item(0).description;
      errores.Clear();
      ui::MsgBox(OcultarClaves(descripcion));
    }
  } catch (const runtime::RuntimeError &e) {
    ui::MsgBox(OcultarClaves(e.description));
  }
}

void FinalizarAplicacion() {
  // Each release runs even if an earlier one fails; the Id is cleared after the stamp, so a
  // repeated call stamps nothing.
  runtime::RunSteps({[] { RegistrarSalida(); }, [] { gIdAcceso() = 0; }, [] { ResetStatements(); },
                     [] { ReleaseEstadisticasConnection(); }, [] { db::ReleaseSharedConnection(); }},
                    runtime::SkipSilently);
}

}  // namespace shell
