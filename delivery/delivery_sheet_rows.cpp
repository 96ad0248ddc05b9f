/*
 * Builds delivery sheet rows in two ways that yield the same fields: from the screen list's cells,
 * or from the document query's recordset. Each row carries the scan box's key from KeyOf. The
 * packages figure is either the row's own packages value or the line-count sum. The recordset path
 * takes that sum from one batched packages read, with a single-document read for any document the
 * batch lacks. SheetData then wraps the finished rows with the company name, the print time and
 * the sellers' names.
 */
#include "delivery_sheet_rows.h"

#include "ado_constants.h"
#include "config_store.h"
#include "db_dll.h"
#include "document_columns.h"
#include "document_packages.h"
#include "list_model.h"
#include "marked_totals.h"
#include "recordset.h"
#include "report_engine.h"
#include "scan_to_tick.h"
#include "utility.h"

namespace delivery {

namespace {

// The key exactly as the scan box's index forms it from a row.
QString KeyOf(const QString &tc, const QString &numero) {
  return ScanKey(tc) + ScanKey(numero);
}

}  // namespace

// One ticked row is enough to limit the sheet to ticked rows, so the scan stops at the first tick;
// with none ticked every row goes in.
QList<maker::DeliverySheetRow> SheetRowsFromList(const ui::ListModel &model, bool bultosPorRenglones) {
  bool anyTicked = false;
  for (int r = 0; r < model.count() && !anyTicked; ++r) anyTicked = model.checked(r);
  QList<maker::DeliverySheetRow> rows;
  for (int r = 0; r < model.count(); ++r) {
    if (anyTicked && !model.checked(r)) continue;
    auto text = [&](DocumentColumn c) { return model.text(r, Col(c)); };
    maker::DeliverySheetRow row;
    row.tc = text(DocumentColumn::TC).trimmed();
    row.numero = text(DocumentColumn::IdComprobante).trimmed();
    row.clave = KeyOf(row.tc, row.numero);
    row.fecha = text(DocumentColumn::Fecha).trimmed();
    row.cuenta = text(DocumentColumn::Cuenta).trimmed();
    row.nombre = text(DocumentColumn::RazonSocial).trimmed();
    row.domicilio = text(DocumentColumn::Domicilio).trimmed();
    row.localidad = text(DocumentColumn::Localidad).trimmed();
    // The seller text is taken as it stands, not trimmed like the other columns.
    row.vendedor = text(DocumentColumn::Vendedor);
    const Figures f = RowFigures(model, r);
    // With bultosPorRenglones the packages counted from the document's lines replace the Bultos
    // figure: a row with Renglones 3 and Bultos 1 prints 3.
    row.bultos = bultosPorRenglones ? runtime::Currency::fromDouble(double(f.renglones)) : f.bultos;
    row.kg = f.kilos;
    row.m3 = f.m3;
    row.importe = f.importe;
    rows << row;
  }
  return rows;
}

std::optional<QList<maker::DeliverySheetRow>> ReadSheetRows(const DocumentQuery &q, bool bultosPorRenglones) {
  db::DB_Dll &cnn = db::SharedConnection();
  QString sql = q.sql;
  db::RecordsetPtr rs;
  cnn.AbrirRecordset(sql, rs, cnn.gCnn(), 0, 1, -1, true);
  // A recordset that could not be opened gives nothing, while an open but empty one gives an empty
  // list without reading packages at all.
  if (!rs || rs->State() == ado::adStateClosed) return std::nullopt;
  QList<maker::DeliverySheetRow> rows;
  if (rs->Eof()) {
    cnn.CierraRecordset(rs);
    return rows;
  }
  std::optional<PackagesByDocument> packages;
  if (bultosPorRenglones) {
    packages = ReadPackagesByDocument(q.packagesSql);
    if (!packages) return std::nullopt;
  }
  // Indices are found once by name, in any letter case; a column the query lacks raises through
  // ColumnOf instead of reading a wrong field.
  const int tc = ColumnOf(*rs, "TC"), id = ColumnOf(*rs, "IdComprobante"), fecha = ColumnOf(*rs, "fecha"),
            cuenta = ColumnOf(*rs, "Cuenta"), nombre = ColumnOf(*rs, "Nombre"),
            domicilio = ColumnOf(*rs, "Domicilio"), localidad = ColumnOf(*rs, "Localidad"),
            vendedor = ColumnOf(*rs, "IdVendedor"), kg = ColumnOf(*rs, "Kg"), bl = ColumnOf(*rs, "BL"),
            m3 = ColumnOf(*rs, "M3"), importe = ColumnOf(*rs, "Importe");
  for (; !rs->Eof(); rs->MoveNext()) {
    auto field = [&](int column) { return rs->Fields().Item(column).Value(); };
    auto value = [&](int column) { return FieldText(field(column)); };
    maker::DeliverySheetRow row;
    row.tc = value(tc).trimmed();
    row.numero = value(id).trimmed();
    row.clave = KeyOf(row.tc, row.numero);
    row.fecha = value(fecha).trimmed();
    row.cuenta = value(cuenta).trimmed();
    row.nombre = value(nombre).trimmed();
    row.domicilio = value(domicilio).trimmed();
    row.localidad = value(localidad).trimmed();
    row.vendedor = value(vendedor);
    row.kg = maker::ValueToAmount(field(kg));
    row.m3 = maker::ValueToAmount(field(m3));
    row.importe = maker::ValueToAmount(field(importe));
    if (bultosPorRenglones) {
      // A document the packages statement missed (added in between) asks on its own, as the screen.
      const auto found = packages->constFind({value(tc), value(id)});
      // The lookup key uses the untrimmed texts, built the same way ReadPackagesByDocument built
      // its keys with FieldText, so both sides match character for character.
      int n = 0;
      if (found != packages->cend()) {
        n = maker::ValueToInteger(*found);
      } else {
        // A failed single-document read makes the whole read give nothing.
        const std::optional<int> one = ReadDocumentPackages(value(tc), value(id));
        if (!one) return std::nullopt;
        n = *one;
      }
      row.bultos = runtime::Currency::fromDouble(n);
    } else {
      // Without line counting, the query's own BL column is the packages figure.
      row.bultos = maker::ValueToAmount(field(bl));
    }
    rows << row;
  }
  cnn.CierraRecordset(rs);
  return rows;
}

maker::DeliverySheetData SheetData(QList<maker::DeliverySheetRow> rows, const QString &filtro) {
  maker::DeliverySheetData data;
  // The company name comes trimmed from the NOMBRE setting, and the print time is stamped when
  // this data is assembled.
  data.empresa = shell::Cfg(QStringLiteral("NOMBRE")).trimmed();
  data.filtro = filtro;
  data.impreso = QDateTime::currentDateTime();
  data.rows = std::move(rows);
  data.vendedores = maker::ReadSellerNames();
  return data;
}

}  // namespace delivery
