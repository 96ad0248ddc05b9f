// CargarUsuarios: the register combo filled with what the logged-in user may see (every register,
// his own one, or none), each register once.
#include "cash_registers.h"

#include <QComboBox>

#include "ado_constants.h"
#include "config_store.h"
#include "db_dll.h"
#include "frm_cec.h"
#include "recordset.h"
#include "sql_literals.h"
#include "startup.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"

namespace delivery {

// VERTODASCAJAS is checked first, so a user with both settings sees every register. Anything other
// than "SI" counts as no.
RegisterScope ScopeOfUser(const QString &esMozo, const QString &verTodasCajas) {
  auto si = [](const QString &v) { return v.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; };
  if (si(verTodasCajas)) return RegisterScope::AllRegisters;
  if (si(esMozo)) return RegisterScope::OwnRegister;
  return RegisterScope::None;
}

QString RegisterEntry(const QString &idCajas, const QString &descripcion) {
  // The code comes first, so HasRegister can find it in the entry's first four characters.
  return idCajas.trimmed() + QStringLiteral("   ") + descripcion.trimmed();
}

bool HasRegister(const QStringList &entries, const QString &idCajas) {
  const QString wanted = idCajas.trimmed();
  for (const QString &entry : entries)
    if (entry.left(4).trimmed().compare(wanted, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QStringList VisibleRegisters(RegisterScope *scope) {
  db::DB_Dll &cnn = db::SharedConnection();
  db::RecordsetPtr rs;
  RegisterScope alcance = RegisterScope::None;
  const QString usuario = shell::G().gUsuarioLogeado.trimmed();
  QStringList entradas;

  auto agregarFilas = [&] {
    // A null or closed recordset (the open step failed, or was never reached) adds nothing.
    if (!rs || rs->State() == ado::adStateClosed) return;
    while (!rs->Eof()) {
      const QString id = runtime::TextOf(maker::FieldValue(rs->Fields().Item(QStringLiteral("IDCAJAS"))));
      const QString descripcion =
          runtime::TextOf(maker::FieldValue(rs->Fields().Item(QStringLiteral("DESCRIPCION"))));
      // The same register read twice appears only once, in the order the rows arrive.
      if (!HasRegister(entradas, id)) entradas << RegisterEntry(id, descripcion);
      rs->MoveNext();
    }
  };

  // Each step runs on its own, so a failure to read a row does not stop the close step. The scope
  // is written out before any query, so the caller gets it even when the query fails.
  const std::vector<runtime::Step> steps = {
      [&] {
        alcance = ScopeOfUser(shell::Cfg(QStringLiteral("ESMOZO_") + usuario),
                              shell::Cfg(QStringLiteral("VERTODASCAJAS_") + usuario));
        if (scope) *scope = alcance;
      },
      [&] {
        QString sentencia;
        if (alcance == RegisterScope::AllRegisters) {
          sentencia = QStringLiteral("SELECT IDCAJAS, DESCRIPCION FROM V_Ta_Cajas order by IDCAJAS");
        } else if (alcance == RegisterScope::OwnRegister) {
          const QVariant propia =
              cnn.DatosTabla(QStringLiteral("TA_USUARIOS"), shell::G().gUsuarioLogeado,
                             QStringLiteral("IdCaja"), QStringLiteral("Nombre"), 8, QString(), true, false);
          // The user's own register code, filled to 4 characters, becomes the session's gCaja
          // before it is quoted into the filter.
          shell::G().gCaja = maker::FillToWidth(runtime::TextOf(propia).trimmed(), 4);
          sentencia = QStringLiteral("SELECT IDCAJAS, DESCRIPCION FROM V_Ta_Cajas where idcajas = ") +
                      db::QuoteSql(shell::G().gCaja);
        } else {
          // With no scope there is no statement: no recordset is opened, and the combo gets no
          // entries.
          throw runtime::ExitRoutine{};
        }
        cnn.AbrirRecordset(sentencia, rs, cnn.gCnn(), 0, 1);
      },
      agregarFilas,
      [&] {
        if (rs) cnn.CierraRecordset(rs);
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
  return entradas;
}

}  // namespace delivery

void FrmCEC::CargarUsuarios() {
  delivery::RegisterScope alcance = delivery::RegisterScope::None;
  QStringList entradas;
  const std::vector<runtime::Step> steps = {
      [&] { CmbUsuarios->clear(); },
      [&] { entradas = delivery::VisibleRegisters(&alcance); },
      [&] { VerTodasCajas = alcance == delivery::RegisterScope::AllRegisters; },
      [&] { CmbUsuarios->addItems(entradas); },
      [&] {
        // Only a non-empty combo gets a selection; an empty one keeps index -1.
        if (CmbUsuarios->count() > 0) CmbUsuarios->setCurrentIndex(0);
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}
