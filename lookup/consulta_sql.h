#pragma once
// The statements of the lookup controller and the list picker, as pure functions: a bare table
// name becomes a bounded SELECT from its catalogue entry or from its own columns; a new search
// narrows the statement in force with a LIKE on one column. No widget, no connection.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

#include "lookup_catalogue.h"

namespace lookup {

// " (" + where + ") " when the trimmed text is longer than one character and does not start with
// "("; otherwise unchanged.
QString EncerrarWhere(const QString &where);

// The row limit from the "TopConsArt" setting: its leading number, 1000 when that is 0.
int LimiteFilas(const QString &topConsArt);

// A complete SELECT with the extra condition appended and V_MA_ARTICULOS read through
// VT_MA_ARTICULOS. A condition without "WHERE" gets " WHERE " in front, and comes back so.
QString SentenciaDesdeSelect(const QString &sql, QString &where);

// The first record of the catalogue bytes whose cleaned Tabla equals the trimmed name (letter case
// ignored). A torn last record is not read.
std::optional<shell::MascaraConsulta> BuscarEnCatalogo(const QByteArray &catalogo, const QString &tabla);

struct Armado {
  QString sql;
  QString campoBusqueda;
  bool faltaConfigurar = false;  // one column and no search column: the entry must be configured
};

// The statement of a catalogue entry; the search column defaults to the entry's first column.
Armado SentenciaDesdeCatalogo(const shell::MascaraConsulta &m, int limite, const QString &campoBusqueda,
                              const QString &where);

// The statement from the table's column names (in their order), or the optional statement when
// given. V_TA_DEPOSITO never reads its columns: pass an empty list.
Armado SentenciaDesdeColumnas(const QString &tabla, const QStringList &campos, int limite,
                              const QString &campoBusqueda, const QString &where,
                              const QString &sentenciaOpcional);

// The table of a picker statement: the first word after "from".
QString TablaDeSentencia(const QString &sql);

// A new search (F5): the statement in force narrowed by a LIKE on `campo`.
struct NuevaBusqueda {
  QString sql;        // the new statement
  QString colaSQL;    // the ORDER BY or GROUP BY tail kept at the end
  QString textoCaja;  // what the search box shows while the statement is built
};
// `contiene` is contains matching ("%" around, blanks become "%"); otherwise prefix matching ("*"
// becomes "%", "%" appended). The typed text always stays inside one quoted literal; "_" is
// matched as itself.
NuevaBusqueda SentenciaNuevaBusqueda(const QString &sql, const QString &sqlActual, const QString &campo,
                                     const QString &texto, bool contiene);

// The stock-shortage insert of an article.
QString SentenciaFaltante(const QString &fechaHora, const QString &idArticulo, const QString &descripcion,
                          const QString &usuario);

}  // namespace lookup
