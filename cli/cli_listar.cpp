// listar: the documents of the pending (or delivered) list as the screen's query gives them, with the
// columns the screen shows, the packages, kilos and cubic metres, as CSV, JSON or an .xlsx book. Each
// row is written as it is read: memory does not grow with the list.
#include "ado_constants.h"
#include "cli_filter.h"
#include "cli_listing.h"
#include "cli_rows.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "db_dll.h"
#include "formatting.h"
#include "query_documents.h"
#include "utility.h"
#include "variant_util.h"

namespace cli {

namespace {

// The written columns: the screen's caption (CSV header) and the JSON name; the kilos and cubic
// metres, which the screen totals, last.
const QList<OutputColumn> kColumns = {
    {QStringLiteral("TC"), QStringLiteral("tc")},
    {QStringLiteral("Nº Comprobante"), QStringLiteral("idComprobante")},
    {QStringLiteral("Fecha"), QStringLiteral("fecha")},
    {QStringLiteral("Cuenta"), QStringLiteral("cuenta")},
    {QStringLiteral("Razon Social"), QStringLiteral("razonSocial")},
    {QStringLiteral("Importe"), QStringLiteral("importe")},
    {QStringLiteral("Cantidad"), QStringLiteral("cantidad")},
    {QStringLiteral("Domicilio"), QStringLiteral("domicilio")},
    {QStringLiteral("Localidad"), QStringLiteral("localidad")},
    {QStringLiteral("Vendedor"), QStringLiteral("vendedor")},
    {QStringLiteral("Fecha Entrega"), QStringLiteral("fechaEntrega")},
    {QStringLiteral("Kilos"), QStringLiteral("kilos")},
    {QStringLiteral("M3"), QStringLiteral("m3")},
};

// The output could not be written: the listing stops there.
struct OutputFailed {};

// The result's columns the cells are read from, found by name once.
struct SourceColumns {
  int tc, id, fecha, cuenta, nombre, importe, paquetes, domicilio, localidad, vendedor, entrega, kg, m3;

  explicit SourceColumns(const QList<ado::Column> &columns) {
    auto of = [&](const char *name) {
      for (qsizetype i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return int(i);
      throw runtime::RuntimeError(runtime::err::ItemNotFound,
                                  QStringLiteral("Falta la columna %1 en la lista").arg(QLatin1String(name)));
    };
    tc = of("TC");
    id = of("IdComprobante");
    fecha = of("fecha");
    cuenta = of("Cuenta");
    nombre = of("Nombre");
    importe = of("Importe");
    paquetes = of(kPackagesColumn);
    domicilio = of("Domicilio");
    localidad = of("Localidad");
    vendedor = of("IdVendedor");
    entrega = of("FechaEntCpte");
    kg = of("Kg");
    m3 = of("M3");
  }
};

// One document's cells, each trimmed, as the screen's list shows them.
QStringList Cells(const SourceColumns &c, const QList<QVariant> &row) {
  auto text = [&](int column) { return runtime::TextOf(row.value(column)); };
  auto figure = [&](int column) { return delivery::PlainAmount(maker::ValueToAmount(row.value(column))); };
  QStringList cells = {text(c.tc),
                       text(c.id),
                       text(c.fecha),
                       text(c.cuenta),
                       text(c.nombre),
                       shell::FmtMoneda(text(c.importe).trimmed(), -1, false),
                       QString::number(maker::ValueToInteger(row.value(c.paquetes))),
                       text(c.domicilio),
                       text(c.localidad),
                       text(c.vendedor),
                       text(c.entrega),
                       figure(c.kg),
                       figure(c.m3)};
  for (QString &cell : cells) cell = cell.trimmed();
  return cells;
}

}  // namespace

int Listar(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err) {
  if (const int opened = session.open(inv.parametros); opened != kDone) return opened;
  const delivery::DocumentQuery q =
      delivery::BuildDocumentQuery(ScreenFilter(inv.filters, SelectedTypeEntries(inv.filters)));
  QString sql = ListingStatement(q.sql, inv.filters);

  const std::unique_ptr<RowWriter> writer =
      inv.format == Format::Xlsx ? MakeBookWriter(inv, out, err) : MakeRowWriter(inv.format, out);
  long written = 0;
  bool read = false;
  try {
    if (!writer->begin(kColumns)) throw OutputFailed{};
    std::optional<SourceColumns> columns;
    read = db::SharedConnection().RecorrerConsulta(
        sql, [&](const QList<ado::Column> &resultColumns, const QList<QVariant> &row) {
          if (!columns) columns.emplace(resultColumns);
          if (!writer->row(Cells(*columns, row))) throw OutputFailed{};
          ++written;
        });
    if (read && !writer->end()) throw OutputFailed{};
  } catch (const OutputFailed &) {
    Say(err, QStringLiteral("no se pudo escribir la salida: el listado quedó incompleto (%1 comprobantes)")
                 .arg(written));
    return kDatabaseError;
  } catch (const runtime::RuntimeError &e) {
    Say(err, QStringLiteral("no se pudieron leer los comprobantes: ") + e.description);
    read = false;
  }
  if (!read) {
    Say(err, written > 0
                 ? QStringLiteral("el listado quedó incompleto: se escribieron %1 comprobantes").arg(written)
                 : QStringLiteral("no se pudieron leer los comprobantes"));
    return kDatabaseError;
  }
  return kDone;
}

}  // namespace cli
