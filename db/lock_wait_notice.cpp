/*
 * Formats the lock-wait texts and installs a listener that turns each lock-wait event into a
 * progress report and, while the banner is up, a banner line with the seconds waited.
 */
#include "lock_wait_notice.h"

#include <QVariant>

#include "banner_port.h"
#include "lock_wait.h"
#include "ports.h"

namespace db {

QString EsperaBloqueoTexto() {
  return QStringLiteral("Base de datos bloqueada por otra estación de trabajo, esperando (segundos)");
}

QString EsperaBloqueoLinea(int segundos, int limite) {
  QString linea = QStringLiteral("Esperando a otra estación de trabajo: ") + QString::number(segundos);
  if (limite > 0) linea += QStringLiteral(" de ") + QString::number(limite);
  return linea + QStringLiteral(" segundos");
}

void AvisarEsperasDeBloqueo() {
  // The static's initializer runs only on the first call, so later calls never install the
  // listener again.
  static const bool instalado = [] {
    ado::SetLockWaitListener([](const ado::LockWait &espera) {
      // A wait with no limit reports -1 as its total.
      const long total = espera.limitSeconds > 0 ? espera.limitSeconds : -1;
      if (espera.ended) {
        // When the wait ends the progress is shown complete (limit of limit, or 0 of 0 with no
        // limit) and the banner goes back to its ordinary text.
        ReportProgress(total > 0 ? total : 0, total > 0 ? total : 0, EsperaBloqueoTexto());
        if (Banner().CartelVisible()) {
          bool cancelado = false;
          Banner().CartelMostrar(cancelado, std::nullopt, std::nullopt,
                                 QVariant(QStringLiteral("Espere por favor")));
        }
        return true;
      }
      bool sigue = ReportProgress(espera.waitedSeconds, total, EsperaBloqueoTexto());
      if (Banner().CartelVisible()) {
        bool cancelado = false;
        Banner().CartelMostrar(cancelado, std::nullopt, std::nullopt,
                               QVariant(EsperaBloqueoLinea(espera.waitedSeconds, espera.limitSeconds)));
        // A cancel on the banner makes the returned answer false even when the progress port
        // answered true.
        sigue = sigue && !cancelado;
      }
      return sigue;
    });
    return true;
  }();
  (void)instalado;
}

}  // namespace db
