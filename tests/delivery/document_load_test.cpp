// The embedded engine reads the list and its packages with one statement; a server gets the list's
// SELECT and the packages statement. Both give the same rows, in the same order, with the same
// figures, for each tab, ordering and the register filter.
#include "document_packages.h"
#include "frm_cec_fixture.h"
#include "query_documents.h"
#include "utility.h"

namespace {

const char *const kListed[] = {"TC",        "IdComprobante", "Fecha",       "Cuenta", "Nombre",
                               "Domicilio", "Localidad",     "IdVendedor",  "Kg",     "BL",
                               "M3",        "Importe",       "FechaEntCpte"};

// Per row: the listed columns' texts, read by name, and the packages last.
QList<QStringList> ListedRows(const QString &sql, const delivery::PackagesByDocument *packages) {
  QList<QStringList> rows;
  db::RecordsetPtr rs = db::SharedConnection().gCnn()->Execute(sql);
  for (; !rs->Eof(); rs->MoveNext()) {
    QStringList row;
    for (const char *name : kListed)
      row << runtime::TextOf(rs->Fields().Item(delivery::ColumnOf(*rs, name)).Value());
    const QVariant sum = packages ? packages->value({row[0], row[1]})
                                  : rs->Fields().Item(delivery::ColumnOf(*rs, "Paquetes")).Value();
    row << QString::number(maker::ValueToInteger(sum));
    rows << row;
  }
  return rows;
}

}  // namespace

TEST_F(FrmCecTest, OneStatementListsWhatTheListAndPackagesStatementsList) {
  loaded();
  // One pending document without lines, one whose lines sum to a half.
  const QList<QStringList> pending =
      Query(QStringLiteral("SELECT TC, IdComprobante FROM MV_CPTE WHERE FechaEntCpte IS NULL ORDER BY 1, 2"));
  ASSERT_GE(pending.size(), 2);
  Execute(QStringLiteral("DELETE FROM MV_CPTEINSUMOS WHERE TC = '%1' AND IdComprobante = '%2'")
              .arg(pending[0][0], pending[0][1]));
  Execute(QStringLiteral("UPDATE MV_CPTEINSUMOS SET Cantidad = 0.5 WHERE TC = '%1' AND IdComprobante = '%2'")
              .arg(pending[1][0], pending[1][1]));
  int compared = 0;
  for (int tab : {FrmCEC::TabPendientes, FrmCEC::TabEntregados})
    for (int orden = 0; orden < 4; ++orden)
      for (bool caja : {false, true}) {
        delivery::DocumentFilter f;
        f.fechaDesde = QStringLiteral("01/12/2025");
        f.tab = tab;
        f.orden[size_t(orden)] = true;
        f.caja = QStringLiteral("1");
        f.registrarCaja = caja;
        SCOPED_TRACE(QStringLiteral("tab %1, orden %2, caja %3").arg(tab).arg(orden).arg(caja).toStdString());
        const delivery::DocumentQuery q = delivery::BuildDocumentQuery(f);
        const std::optional<delivery::PackagesByDocument> packages =
            delivery::ReadPackagesByDocument(q.packagesSql);
        ASSERT_TRUE(packages);
        const QList<QStringList> two = ListedRows(q.sql, &*packages);
        EXPECT_EQ(ListedRows(q.listedWithPackagesSql, nullptr), two);
        compared += int(two.size());
      }
  EXPECT_GT(compared, 100);
}
