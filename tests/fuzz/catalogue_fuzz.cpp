// Fuzz target of the lookup catalogue consultas.qvl: any file reads without crashing; every
// complete record written again gives its own bytes, is found by its own table name, and gives
// a statement of its entry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "consulta_sql.h"
#include "lookup_catalogue.h"

namespace {

[[noreturn]] void Violated(const char *what, const QByteArray &record) {
  std::fprintf(stderr, "%s\n  record: %s\n", what, record.toPercentEncoding().constData());
  std::abort();
}

// The name as the lookup compares it: NUL and \xFF bytes dropped, blanks around trimmed.
QString Limpia(const QString &tabla) {
  return QString(tabla).remove(QChar(0)).remove(QChar(255)).trimmed();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QByteArray catalogo(reinterpret_cast<const char *>(data), qsizetype(size));
  const qsizetype largo = shell::kLargoRegistroConsulta;
  for (qsizetype at = 0; at + largo <= catalogo.size(); at += largo) {
    const QByteArray registro = catalogo.mid(at, largo);
    const shell::MascaraConsulta m = shell::DecodificarMascara(registro);
    if (shell::CodificarMascara(m).left(largo - 2) != registro.left(largo - 2))
      Violated("a record written again gives other bytes", registro);
    // Found by its name: this record, or an earlier one of the same name once cleaned.
    const QString tabla = Limpia(m.Tabla);
    const auto hallada = lookup::BuscarEnCatalogo(catalogo, tabla);
    if (!hallada || Limpia(hallada->Tabla).compare(tabla, Qt::CaseInsensitive) != 0)
      Violated("a record is not found by its own table", registro);
    const lookup::Armado a = lookup::SentenciaDesdeCatalogo(m, 1000, QString(), QString());
    if (!a.faltaConfigurar && !a.sql.startsWith(QLatin1String("SELECT TOP 1000 ")))
      Violated("an entry gives no bounded statement", registro);
  }
  lookup::BuscarEnCatalogo(catalogo, QString::fromLatin1(catalogo.left(100)));
  return 0;
}
