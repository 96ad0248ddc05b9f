#pragma once
// The register combo of the filter panel: which registers a user may pick, and the combo's entries.
#include <QString>
#include <QStringList>

namespace delivery {

// Which registers the combo offers, from the user's two settings ("SI" in any case means yes).
enum class RegisterScope { None, OwnRegister, AllRegisters };
RegisterScope ScopeOfUser(const QString &esMozo, const QString &verTodasCajas);

// "2   MOSTRADOR": the trimmed code, three blanks, the trimmed description.
QString RegisterEntry(const QString &idCajas, const QString &descripcion);

// Whether the entries already hold the register (the first four characters of an entry, trimmed).
bool HasRegister(const QStringList &entries, const QString &idCajas);

// The entries the logged-in user may pick, each register once, in the combo's order; the user's
// scope in *scope. Reading the user's own register sets gCaja to it. A step that fails is skipped.
QStringList VisibleRegisters(RegisterScope *scope);

}  // namespace delivery
