/*
 * Masks a text by the database layer's rule, using the shared and statistics connections' current
 * passwords.
 */
#include "secret_mask.h"

#include "db_dll.h"
#include "error_text.h"
#include "startup.h"

namespace shell {

QString OcultarClaves(const QString &texto) {
  return db::MaskPasswords(texto,
                           {db::SharedConnection().gUserPassWord, EstadisticasConnection().gUserPassWord});
}

}  // namespace shell
