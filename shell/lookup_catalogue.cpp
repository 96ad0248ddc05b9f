/*
 * Reads, writes and seeds the fixed-width lookup catalogue. CodificarMascara and
 * DecodificarMascara map one record to and from its four Latin-1 fields, and CatalogoPorDefecto
 * supplies the built-in entries. CrearCatalogoConsultas encodes those entries, appends them to the
 * whole records the file already holds, and writes the result in one go.
 */
#include "lookup_catalogue.h"

#include <QFile>

#include "file_lookup.h"
#include "runtime_error.h"
#include "whole_file_write.h"

namespace shell {

namespace {

constexpr int kTitulo = 100;
constexpr int kTabla = 100;
constexpr int kCampos = 500;
constexpr int kCondicion = 500;
constexpr long kPathFileAccess = 75;

QByteArray Campo(const QString &texto, int largo) {
  // Longer text is cut and shorter text padded with blanks, so every field has exactly its width.
  // With CR LF the widths add up to kLargoRegistroConsulta: 100+100+500+500+2 = 1202.
  QByteArray b = texto.toLatin1().left(largo);
  b.append(QByteArray(largo - b.size(), ' '));
  return b;
}

QString Lee(const QByteArray &registro, int desde, int largo) {
  // mid stops at the end of the record, so a short record gives short or empty trailing fields;
  // blanks are kept.
  return QString::fromLatin1(registro.mid(desde, largo));
}

QString Lista(std::initializer_list<const char *> nombres) {
  // An opening "|" is followed by each name and its own closing "|": {"NOMBRE", "IDVENDEDOR"}
  // gives "|NOMBRE|IDVENDEDOR|".
  QString s = QStringLiteral("|");
  for (const char *n : nombres) s += QLatin1String(n) + QLatin1Char('|');
  return s;
}

}  // namespace

QByteArray CodificarMascara(const MascaraConsulta &m) {
  QByteArray b;
  b.reserve(kLargoRegistroConsulta);
  b += Campo(m.Titulo, kTitulo);
  b += Campo(m.Tabla, kTabla);
  b += Campo(m.Campos, kCampos);
  b += Campo(m.Condicion, kCondicion);
  b += "\r\n";
  return b;
}

MascaraConsulta DecodificarMascara(const QByteArray &registro) {
  MascaraConsulta m;
  m.Titulo = Lee(registro, 0, kTitulo);
  m.Tabla = Lee(registro, kTitulo, kTabla);
  m.Campos = Lee(registro, kTitulo + kTabla, kCampos);
  m.Condicion = Lee(registro, kTitulo + kTabla + kCampos, kCondicion);
  return m;
}

QList<MascaraConsulta> CatalogoPorDefecto() {
  auto e = [](const char *titulo, const char *tabla, const QString &campos) {
    return MascaraConsulta{QLatin1String(titulo), QLatin1String(tabla), campos, QString()};
  };
  return {
      e("ARTICULOS", "V_MA_ARTICULOS", Lista({"DESCRIPCION", "IDARTICULO"})),
      e("CLIENTES", "VT_CLIENTES", Lista({"RAZON_SOCIAL", "CODIGO", "CONTACTO"})),
      e("PROVEEDORES", "VT_PROVEEDORES", Lista({"RAZON_SOCIAL", "CODIGO"})),
      e("CONTACTOS", "MA_CONTACTOS", Lista({"Nombre_y_Apellido", "Domicilio", "Localidad", "Telefono"})),
      e("VENDEDORES", "V_TA_VENDEDORES", Lista({"NOMBRE", "IDVENDEDOR"})),
      e("TECNICOS", "V_TA_TECNICOS", Lista({"NOMBRE", "IDTECNICO"})),
      e("MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", Lista({"DESCRIPCION", "CODIGO"})),
      e("CUENTAS", "MA_CUENTAS", Lista({"DESCRIPCION", "CODIGO"})),
      // Stored with two trailing blanks, as the suite has always written it.
      e("TAREAS", "V_TA_Tareas  ", Lista({"Descripcion", "IdTarea"})),
      e("UnidadNegocio", "V_TA_UnidadNegocio", Lista({"Descripcion", "Codigo"})),
      e("DEPOSITO", "V_TA_DEPOSITO", Lista({"Descripcion", "IdDeposito"})),
  };
}

QString RutaCatalogoConsultas() {
  return maker::ProgramFileToRead(QStringLiteral("consultas.qvl"));
}

QString RutaNuevoCatalogoConsultas() {
  return maker::ProgramFileToWrite(QStringLiteral("consultas.qvl"));
}

void CrearCatalogoConsultas(const QString &ruta) {
  // The complete records already there stay; a torn tail is written over. The file is written
  // whole or not at all.
  QByteArray todo;
  if (QFile previo(ruta); previo.open(QIODevice::ReadOnly))
    todo = previo.read(previo.size() / kLargoRegistroConsulta * kLargoRegistroConsulta);
  for (const MascaraConsulta &m : CatalogoPorDefecto()) todo += CodificarMascara(m);
  // A non-empty result from WriteWholeFile means the write failed.
  if (!runtime::WriteWholeFile(ruta, todo).isEmpty())
    throw runtime::RuntimeError(kPathFileAccess, QStringLiteral("Path/File access error: ") + ruta,
                                QStringLiteral("CrearCatalogoConsultas"));
}

}  // namespace shell
