#pragma once
// Passwords never reach the error log, the AUX_ERR rows or a message: every text that leaves the
// program through those goes through here first.
#include <QString>

namespace shell {

// The text with the value of every "Pwd=", "Password=" and "@Password=" item (up to the next ";"
// or the end) replaced by "****", and every occurrence of the passwords of the shared and the
// statistics connections replaced the same way.
QString OcultarClaves(const QString &texto);

}  // namespace shell
