#pragma once
// The column layout file "CONSULTASLEN.QVL" of the list picker: one line per table, two quoted
// fields ("TABLE","1440|4000|1200|"), widths in twips. Read at each load, saved at unload when the
// caller asks for it, through "CONSULTASLEN.AUX" so a failed save never leaves half a file.
#include <QList>
#include <QString>
#include <optional>

namespace lookup {

struct LineaAnchos {
  QString tabla;
  QString anchos;
};

// The two fields of a line written in the sequential write-record format; nullopt when the line
// does not hold two quoted fields.
std::optional<LineaAnchos> LeerLineaAnchos(const QString &linea);
// The line for the file, without its line end.
QString EscribirLineaAnchos(const LineaAnchos &linea);
// A width as the file stores it: plain number, regional decimal separator, no trailing zeros.
QString TextoAncho(float twips);
// The widths of a line, in column order; 0 hides the column, an entry that is not a number (text,
// a sign, nothing) reads as nullopt and the column keeps its width. Entries stop at the first one
// without its "|".
QList<std::optional<double>> AnchosDeLinea(const QString &anchos);

// The lines of the layout file's contents (Latin-1, CR LF), those not of two quoted fields left out.
QList<LineaAnchos> LeerTextoAnchos(const QByteArray &texto);
// The lines of the layout file; empty when it does not exist.
QList<LineaAnchos> LeerArchivoAnchos(const QString &ruta);

QString RutaArchivoAnchos();

}  // namespace lookup
