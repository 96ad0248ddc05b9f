#pragma once
// The statement listar reads its rows from: the screen's document query with each document's package
// sum as one more column (a correlated subquery, the sum the screen reads by its packages statement),
// so one statement read forward gives every cell, and the zone range, which the screen's list does not
// take but its report does.
#include <QString>

#include "cli_args.h"

namespace cli {

// The name of the package sum's column.
inline constexpr char kPackagesColumn[] = "Cantidad";

// `documentQuery` is the screen's statement ("SELECT  * FROM ... WHERE ... order by ..."). Raises
// when it no longer has that form.
QString ListingStatement(const QString &documentQuery, const Filters &filters);

}  // namespace cli
