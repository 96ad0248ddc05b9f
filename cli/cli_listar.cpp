// listar: the documents of the pending (or delivered) list as the screen's query gives them, with the
// columns the screen shows and the packages, as CSV, JSON or an .xlsx book.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ado_constants.h"
#include "cli_filter.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "db_dll.h"
#include "document_packages.h"
#include "formatting.h"
#include "recordset.h"
#include "utility.h"
#include "variant_util.h"

namespace cli {

namespace {

// The shown columns: the screen's caption (CSV header) and the JSON name.
struct Column {
  const char *caption;
  const char *name;
};
constexpr Column kColumns[] = {
    {"TC", "tc"},
    {"Nº Comprobante", "idComprobante"},
    {"Fecha", "fecha"},
    {"Cuenta", "cuenta"},
    {"Razon Social", "razonSocial"},
    {"Importe", "importe"},
    {"Cantidad", "cantidad"},
    {"Domicilio", "domicilio"},
    {"Localidad", "localidad"},
    {"Vendedor", "vendedor"},
    {"Fecha Entrega", "fechaEntrega"},
};

// A CSV field: between quotes, its quotes doubled, when it holds the separator, a quote or a break.
QString CsvField(const QString &text) {
  if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) &&
      !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
    return text;
  QString quoted = text;
  quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void Write(std::FILE *out, const QString &text) {
  const QByteArray bytes = text.toUtf8();
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

// The rows the screen's list would show for the filter, each cell trimmed; false when the database
// failed (said through the dialog service).
bool ReadRows(const delivery::DocumentQuery &q, QList<QStringList> &rows) {
  db::DB_Dll &cnn = db::SharedConnection();
  QString sql = q.sql;
  db::RecordsetPtr rs;
  cnn.AbrirRecordset(sql, rs, cnn.gCnn(), 0, 1, -1, true);
  if (!rs || rs->State() == ado::adStateClosed) return false;
  if (rs->Eof()) {
    cnn.CierraRecordset(rs);
    return true;
  }
  const std::optional<delivery::PackagesByDocument> packages = delivery::ReadPackagesByDocument(q.packagesSql);
  if (!packages) return false;
  using delivery::ColumnOf;
  const int tc = ColumnOf(*rs, "TC"), id = ColumnOf(*rs, "IdComprobante"), fecha = ColumnOf(*rs, "fecha"),
            cuenta = ColumnOf(*rs, "Cuenta"), nombre = ColumnOf(*rs, "Nombre"),
            importe = ColumnOf(*rs, "Importe"), domicilio = ColumnOf(*rs, "Domicilio"),
            localidad = ColumnOf(*rs, "Localidad"), vendedor = ColumnOf(*rs, "IdVendedor"),
            entrega = ColumnOf(*rs, "FechaEntCpte");
  for (; !rs->Eof(); rs->MoveNext()) {
    auto value = [&](int column) { return delivery::FieldText(rs->Fields().Item(column).Value()); };
    const QString t = value(tc), n = value(id);
    // A document the packages statement missed (added in between) asks on its own, as the screen.
    const auto found = packages->constFind({t, n});
    int paquetes = 0;
    if (found != packages->cend()) {
      paquetes = maker::ValueToInteger(*found);
    } else {
      const std::optional<int> one = delivery::ReadDocumentPackages(t, n);
      if (!one) return false;
      paquetes = *one;
    }
    QStringList cells = {t,
                         n,
                         value(fecha),
                         value(cuenta),
                         value(nombre),
                         shell::FmtMoneda(value(importe).trimmed(), -1, false),
                         QString::number(paquetes),
                         value(domicilio),
                         value(localidad),
                         value(vendedor),
                         value(entrega)};
    for (QString &cell : cells) cell = cell.trimmed();
    rows.append(std::move(cells));
  }
  cnn.CierraRecordset(rs);
  return true;
}

}  // namespace

int Listar(const Invocation &inv, std::FILE *out, std::FILE *err) {
  Session session(err);
  if (!session.open(inv.parametros)) return kDatabaseError;
  const delivery::DocumentQuery q =
      delivery::BuildDocumentQuery(ScreenFilter(inv.filters, SelectedTypeEntries(inv.filters)));
  QList<QStringList> rows;
  if (!ReadDocumentsOrSay(err, [&] { return ReadRows(q, rows); })) return kDatabaseError;

  if (inv.format == Format::Xlsx) {
    QStringList captions;
    for (const Column &c : kColumns) captions << QString::fromUtf8(c.caption);
    return WriteListXlsx(inv, captions, rows, out, err);
  }
  if (inv.format == Format::Json) {
    QJsonArray array;
    for (const QStringList &row : rows) {
      QJsonObject object;
      for (int i = 0; i < int(std::size(kColumns)); ++i)
        object.insert(QLatin1String(kColumns[i].name), row.value(i));
      array.append(object);
    }
    Write(out, QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented)));
  } else {
    QStringList header;
    for (const Column &c : kColumns) header << QString::fromUtf8(c.caption);
    QString text = header.join(QLatin1Char(';')) + QLatin1Char('\n');
    for (const QStringList &row : rows) {
      QStringList fields;
      for (const QString &cell : row) fields << CsvField(cell);
      text += fields.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    Write(out, text);
  }
  std::fflush(out);
  return kDone;
}

}  // namespace cli
