#pragma once
#include <QString>

namespace db {

// Rewrites the restricted tables into their "SS_" synonyms for users who are not administrators
// and removes the "@Admin_" marker with which a statement asks for the unrestricted object.
QString RewriteSynonyms(const QString &sql, bool esAdmin, bool confidencialidad);

// Removes every "@Admin_" (any case).
QString RemoveAdminPrefix(const QString &sql);

}  // namespace db
