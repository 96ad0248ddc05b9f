#pragma once
// The lookup catalogue "consultas.qvl": fixed records of 1202 Latin-1 bytes, no header, each naming
// a table or view, the columns its picker shows and an optional condition. Start-up writes the
// default catalogue when the file is missing; the lookup controller reads it.
#include <QByteArray>
#include <QList>
#include <QString>

namespace shell {

// One record, MascaraConsulta. Fields are blank-filled on the right in the file.
struct MascaraConsulta {
  QString Titulo;     // 100 bytes
  QString Tabla;      // 100 bytes, the key of the entry
  QString Campos;     // 500 bytes, "|NAME|NAME|"
  QString Condicion;  // 500 bytes, placed after WHERE
};

inline constexpr int kLargoRegistroConsulta = 1202;

// The record's bytes: the four fields cut or blank-filled to their widths, then CR LF.
QByteArray CodificarMascara(const MascaraConsulta &m);
// The fields of one record as stored (blanks kept); shorter input reads as blank-filled.
MascaraConsulta DecodificarMascara(const QByteArray &registro);

// The default catalogue, in the order it is written.
QList<MascaraConsulta> CatalogoPorDefecto();

// consultas.qvl beside the program (an existing file of any letter case first), or in the user's
// data folder when the program's folder cannot be written: the file to read, and where a missing
// one is made.
QString RutaCatalogoConsultas();
QString RutaNuevoCatalogoConsultas();

// Appends the default records after the last complete record of the file (creating it).
// Raises run-time error 75 when the file cannot be written.
void CrearCatalogoConsultas(const QString &ruta = RutaCatalogoConsultas());

}  // namespace shell
