/*
 * Reads package counts through the shared connection, either for all listed documents at once into
 * a hash or for one document by its own query. It also supplies the column-by-name and
 * value-to-text helpers the sheet rows use. Both reads close their recordset on their normal
 * paths.
 */
#include "document_packages.h"

#include "ado_constants.h"
#include "db_dll.h"
#include "query_documents.h"
#include "recordset.h"
#include "utility.h"
#include "variant_util.h"

namespace delivery {

std::optional<PackagesByDocument> ReadPackagesByDocument(const QString &packagesSql) {
  db::DB_Dll &cnn = db::SharedConnection();
  QString sql = packagesSql;
  db::RecordsetPtr rs;
  cnn.AbrirRecordset(sql, rs, cnn.gCnn(), 0, 1, -1, true);
  if (!rs || rs->State() == ado::adStateClosed) {
    cnn.CierraRecordset(rs);
    return std::nullopt;
  }
  PackagesByDocument packages;
  // RecordCount only sizes the hash in advance; the loop reads until Eof regardless.
  packages.reserve(rs->RecordCount());
  const int tc = ColumnOf(*rs, "tc");
  const int id = ColumnOf(*rs, "idcomprobante");
  const int cantidad = ColumnOf(*rs, "Cantidad");
  for (; !rs->Eof(); rs->MoveNext()) {
    ado::Fields &fields = rs->Fields();
    // Keys are the untrimmed field texts and the value stays the raw variant, Null included; a
    // repeated key keeps the later row's value, since QHash::insert replaces.
    packages.insert({FieldText(fields.Item(tc).Value()), FieldText(fields.Item(id).Value())},
                    fields.Item(cantidad).Value());
  }
  cnn.CierraRecordset(rs);
  return packages;
}

std::optional<int> ReadDocumentPackages(const QString &tc, const QString &idComprobante) {
  db::DB_Dll &cnn = db::SharedConnection();
  QString sql = PackagesQuery(tc, idComprobante);
  db::RecordsetPtr rs;
  cnn.AbrirRecordset(sql, rs, cnn.gCnn(), 0, 1, -1, true);
  // Whether it opened is taken before closing, because the recordset is closed either way; a
  // document with no row leaves the text empty for TextToInteger.
  const bool opened = rs && rs->State() != ado::adStateClosed;
  QString cantidad;
  if (opened && !rs->Eof()) cantidad = FieldText(rs->Fields().Item(QStringLiteral("Cantidad")).Value());
  cnn.CierraRecordset(rs);
  if (!opened) return std::nullopt;
  return maker::TextToInteger(cantidad);
}

int ColumnOf(ado::Recordset &rs, const char *name) {
  const QString wanted = QLatin1String(name);
  ado::Fields &fields = rs.Fields();
  for (int i = 0; i < fields.Count(); ++i)
    if (fields.Item(i).Name().compare(wanted, Qt::CaseInsensitive) == 0) return i;
  // Reaching here means no name matched, so the by-name lookup is left to raise its own error; the
  // -1 follows only if it does not raise.
  fields.Item(wanted);  // raises 3265
  return -1;
}

int ColumnOf(const QList<ado::Column> &columns, const char *name) {
  return ado::ColumnIndex(columns, QLatin1StringView(name));
}

QString FieldText(const QVariant &value) {
  return runtime::TextOf(value);  // Null and Empty are empty text, as the field's value reads
}

}  // namespace delivery
