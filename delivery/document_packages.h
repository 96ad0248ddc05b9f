#pragma once
// The packages of the listed documents, read through the shared connection: all of them by the
// document query's packages statement, or one document by its own statement. The screen's load and
// the command line's listing read them alike.
#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>

#include "delivery_marking.h"
#include "provider.h"

namespace ado {
class Recordset;
}

namespace delivery {

// Each listed document's sum of packages as the statement read it (Null for a document without
// lines); maker::ValueToInteger gives the packages.
using PackagesByDocument = QHash<DocumentKey, QVariant>;

// The sums of the document query's packages statement; nothing when its recordset could not be opened.
std::optional<PackagesByDocument> ReadPackagesByDocument(const QString &packagesSql);

// One document's packages by its own statement; nothing when its recordset could not be opened.
std::optional<int> ReadDocumentPackages(const QString &tc, const QString &idComprobante);

// A recordset column's index by its name in any letter case; raises 3265 when there is none.
int ColumnOf(ado::Recordset &rs, const char *name);
// The same among the columns of rows read as they come.
int ColumnOf(const QList<ado::Column> &columns, const char *name);

// A field's value as the program shows it.
QString FieldText(const QVariant &value);

}  // namespace delivery
