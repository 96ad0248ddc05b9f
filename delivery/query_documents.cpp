// CargarCPTE: one SELECT over v_mv_cpte built from the filter panel, one list row per document with
// its packages, and the five totals. The statement keeps the blanks of its pieces exactly.
#include "query_documents.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <array>
#include <optional>

#include "ado_constants.h"
#include "banner_port.h"
#include "config_store.h"
#include "connection.h"
#include "connection_string.h"
#include "document_columns.h"
#include "document_packages.h"
#include "formatting.h"
#include "frm_cec.h"
#include "list_view.h"
#include "marked_totals.h"
#include "ports.h"
#include "recordset.h"
#include "regional_settings.h"
#include "script_pieces.h"
#include "sql_literals.h"
#include "startup.h"
#include "step_runner.h"
#include "toolbar.h"
#include "utility.h"
#include "utility_window.h"
#include "variant_util.h"

namespace delivery {

namespace {
constexpr int kCodeWidth = 4;

const QString kFromPlain = QStringLiteral(" FROM  v_mv_cpte  a ");
const QString kFromJoin = QStringLiteral(
    " FROM  v_mv_cpte a left outer join mv_asientos b on a.tc = b.tc and a.idcomprobante = b.sucursal + "
    "b.numero + b.letra ");

QString orderSuffix(const std::array<bool, 4> &orden) {
  static const QString suffixes[] = {QStringLiteral(",a.Fecha,a.tc,a.idcomprobante"),
                                     QStringLiteral(",a.tc,a.idcomprobante,a.Fecha"),
                                     QStringLiteral(",a.Nombre"), QStringLiteral(",a.Localidad")};
  QString o;
  for (int i = 0; i < 4; ++i)
    if (orden[i]) o = suffixes[i];
  return o;
}
}  // namespace

DocumentQuery BuildDocumentQuery(const DocumentFilter &f) {
  DocumentQuery q;
  q.caja = maker::FillToWidth(f.caja.left(kCodeWidth), kCodeWidth);

  const QString clienteDesde = db::TrimBlanks(f.clienteDesde);
  const QString clienteHasta = db::TrimBlanks(f.clienteHasta);
  const QString vendedorDesde = maker::FillToWidth(db::TrimBlanks(f.vendedorDesde), kCodeWidth);
  const QString vendedorHasta = maker::FillToWidth(db::TrimBlanks(f.vendedorHasta), kCodeWidth);
  const QString fechaDesde = db::TrimBlanks(f.fechaDesde);
  const QString fechaHasta = db::TrimBlanks(f.fechaHasta);

  QString w;
  auto joiner = [&w] { return w.isEmpty() ? QStringLiteral(" ") : QStringLiteral(" AND "); };
  // Each value goes between apostrophes as " column >=  'value' ", with its own apostrophes doubled.
  auto clause = [&](const QString &value, const QString &head) {
    if (!value.isEmpty()) w += joiner() + head + db::QuoteSql(value) + QStringLiteral(" ");
  };
  if (!clienteDesde.isEmpty())
    w += QStringLiteral(" a.CUENTA >= ") + db::QuoteSql(clienteDesde) + QStringLiteral(" ");
  clause(clienteHasta, QStringLiteral(" a.CUENTA <=  "));
  clause(fechaDesde, QStringLiteral(" a.FECHA >=  "));
  clause(fechaHasta, QStringLiteral(" a.FECHA <=  "));
  clause(vendedorDesde, QStringLiteral(" a.IDVENDEDOR >=  "));
  clause(vendedorHasta, QStringLiteral(" a.IDVENDEDOR <=  "));
  const QString tipos = db::TrimBlanks(f.comprobantes);
  if (!tipos.isEmpty()) w += joiner() + QStringLiteral(" a.TC in  ") + tipos + QStringLiteral(" ");
  if (!f.registrarCaja) q.caja.clear();
  // The register code is compared as a number: no apostrophes.
  if (!q.caja.isEmpty())
    w += joiner() + QStringLiteral(" b.idcajas = ") + maker::FillToWidth(q.caja, kCodeWidth) +
         QStringLiteral(" ");
  if (!db::TrimBlanks(w).isEmpty()) w = QStringLiteral(" WHERE ") + w;

  const bool pendientes = f.tab == FrmCEC::TabPendientes;
  const QString from = q.caja.isEmpty() ? kFromPlain : kFromJoin;
  const QString state = pendientes ? QStringLiteral(" AND (FechaEntCpte is null) ")
                                   : QStringLiteral(" AND not (a.FechaEntCpte is null) ");
  const QString order = pendientes && !q.caja.isEmpty() ? QStringLiteral(" order by A.idvendedor")
                                                        : QStringLiteral(" order by a.idvendedor");

  q.sql = QStringLiteral("SELECT ") + QStringLiteral(" * ") + from + w + state + order + orderSuffix(f.orden);
  const QString packageSum = QStringLiteral(
      "(select sum(i.Cantidad) from V_mv_CpteInsumos i where i.tc = a.tc and i.idcomprobante = "
      "a.idcomprobante)");
  q.packagesSql = QStringLiteral("SELECT a.tc, a.idcomprobante, ") + packageSum +
                  QStringLiteral(" as Cantidad ") + from + w + state;
  q.listedWithPackagesSql =
      QStringLiteral(
          "SELECT a.Kg, a.BL, a.M3, a.Importe, a.IdVendedor, a.TC, a.IdComprobante, a.Fecha, "
          "a.Cuenta, a.Nombre, a.Domicilio, a.Localidad, a.FechaEntCpte, ") +
      packageSum + QStringLiteral(" as Paquetes ") + from + w + state + order + orderSuffix(f.orden);
  return q;
}

QString DefaultDateFrom(const QDate &today) {
  return QStringLiteral("01/%1/%2").arg(today.month()).arg(today.year(), 4, 10, QLatin1Char('0'));
}

QString PlainNumber(double value) {
  QLocale locale = maker::RegionalLocale();
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale.toString(value, 'f', QLocale::FloatingPointShortest);
}

QString PlainAmount(runtime::Currency amount) {
  // Up to 15 digits the double holds the amount's decimal text exactly, so its shortest form is it.
  constexpr std::int64_t kExact = 1'000'000'000'000'000;
  if (!maker::CurrentRegionalMarks().plainNumbers || amount.raw() <= -kExact || amount.raw() >= kExact)
    return PlainNumber(amount.toDouble());
  return amount.toPlainText();
}

QString PackagesQuery(const QString &tc, const QString &idComprobante) {
  return QStringLiteral("Select sum(Cantidad) as Cantidad from V_mv_CpteInsumos where tc = ") +
         db::QuoteSql(tc) + QStringLiteral(" and idcomprobante = ") + db::QuoteSql(idComprobante);
}

}  // namespace delivery

namespace {

using runtime::Currency;

constexpr long kProgressRows = 256;

// Running totals are doubles; each value is added in currency arithmetic.
void AddAmount(double &total, const Currency &amount) {
  total = (Currency::fromDouble(total) + amount).toDouble();
}

using delivery::ColumnOf;

// The result's columns that the rows are read from, looked up once in a recordset or in the
// columns of rows read as they come.
struct DocumentColumns {
  int kg, bl, m3, importe, idVendedor, tc, idComprobante, fecha, cuenta, nombre, domicilio, localidad,
      fechaEntCpte, paquetes;

  template <typename Source>
  static DocumentColumns Of(Source &source, bool conBultos) {
    return {ColumnOf(source, "Kg"),
            ColumnOf(source, "BL"),
            ColumnOf(source, "M3"),
            ColumnOf(source, "Importe"),
            ColumnOf(source, "IdVendedor"),
            ColumnOf(source, "TC"),
            ColumnOf(source, "IdComprobante"),
            ColumnOf(source, "fecha"),
            ColumnOf(source, "Cuenta"),
            ColumnOf(source, "Nombre"),
            ColumnOf(source, "Domicilio"),
            ColumnOf(source, "Localidad"),
            ColumnOf(source, "FechaEntCpte"),
            conBultos ? ColumnOf(source, "Paquetes") : -1};
  }
};

}  // namespace

delivery::DocumentFilter FrmCEC::FiltroActual() const {
  auto text = [this](const char *name) {
    const QLineEdit *box = Campo(QLatin1String(name));
    return box ? box->text() : QString();
  };
  delivery::DocumentFilter f;
  f.clienteDesde = text("CLIENTE_DESDE");
  f.clienteHasta = text("CLIENTE_HASTA");
  f.vendedorDesde = text("VENDEDOR_DESDE");
  f.vendedorHasta = text("VENDEDOR_HASTA");
  f.fechaDesde = text("FECHA_DESDE");
  f.fechaHasta = text("FECHA_HASTA");
  f.comprobantes = FComprobantes(false);
  f.caja = CmbUsuarios->currentText();
  f.registrarCaja = chkcaja->isChecked();
  for (int i = 0; i < 4; ++i) f.orden[i] = OptOrden[i]->isChecked();
  f.tab = SSTab1->currentIndex();
  return f;
}

void FrmCEC::CargarCPTE() {
  const maker::WaitCursor espera;
  auto handler = [](const runtime::RuntimeError &e) {
    db::Banner().CartelCerrar();
    return maker::ErrorDialog(e, std::nullopt, QStringLiteral("Cargar Clientes"));
  };
  db::DB_Dll &cnn = db::SharedConnection();
  const int tab = SSTab1->currentIndex();
  ui::ListView *list = tab == TabPendientes ? ListView1 : ListView2;
  QString sentencia, sentenciaBultos;
  // The embedded engine: the packages come as the column Paquetes, and the rows are read as they
  // come instead of into a recordset first.
  bool conBultos = false;
  db::RecordsetPtr rs;
  // Each listed document's sum of packages by TC and number. A document missing there
  // (the statement failed and the operator went on, or it was added in between) asks on its own.
  std::optional<delivery::PackagesByDocument> paquetesPorDocumento;
  double documentos = 0, kilos = 0, bultos = 0, bultosRenglones = 0, m3 = 0, importe = 0;
  ui::RowBatch rows;

  const std::vector<runtime::Step> steps = {
      [&] {
        QLineEdit *desde = Campo(QStringLiteral("FECHA_DESDE"));
        if (desde && db::TrimBlanks(desde->text()).isEmpty())
          desde->setText(delivery::DefaultDateFrom(QDate::currentDate()));
      },
      [&] {
        const delivery::DocumentQuery q = delivery::BuildDocumentQuery(FiltroActual());
        shell::G().gCaja = q.caja;
        // The embedded engine reads the list and its packages in one pass over the documents; a
        // server gets the statements as they always were.
        conBultos = ado::ConnectionString(cnn.gCnn()->ConnectionString()).isEmbedded();
        sentencia = conBultos ? q.listedWithPackagesSql : q.sql;
        sentenciaBultos = q.packagesSql;
      },
      [&] {
        if (!conBultos) cnn.AbrirRecordset(sentencia, rs, cnn.gCnn(), 0, 1, -1, true);
      },
      [&] {
        if (conBultos || !rs || rs->State() == ado::adStateClosed || rs->Eof()) return;
        paquetesPorDocumento =
            delivery::ReadPackagesByDocument(sentenciaBultos).value_or(delivery::PackagesByDocument());
      },
      [&] {
        list->Clear();
        if (tab == TabPendientes)
          ListView1->SetCheckboxes(true);
        else
          ListView1->SetCheckboxes(false);
      },
      [&] {
        const bool abierto = rs && rs->State() != ado::adStateClosed && !rs->Eof();
        if (!conBultos && !abierto) return;
        DocumentColumns c{};
        const QList<QVariant> *fila = nullptr;  // the row read as it came; none from a recordset
        if (!conBultos) {
          rs->MoveFirst();
          c = DocumentColumns::Of(*rs, false);
        }
        const long total = conBultos ? -1 : rs->RecordCount();
        // A failing statement of a row asks the operator: retry it, go on with the row's next
        // statement, or stop with the rows so far. The row's steps are made once and run per row.
        // A row read as it came is read in place; a recordset's field is copied out once.
        QVariant copiado;
        auto field = [&](int column) -> const QVariant & {
          if (fila) return fila->at(column);
          copiado = rs->Fields().Item(column).Value();
          return copiado;
        };
        auto value = [&](int column) { return delivery::FieldText(field(column)); };
        // The column shows the amount of the trimmed text; a number's text has nothing to trim.
        auto shownAmount = [](const QVariant &v) {
          return v.typeId() == QMetaType::Double ? maker::ValueToAmount(v)
                                                 : maker::TextToAmount(delivery::FieldText(v).trimmed());
        };
        // A count of packages seen before shares its text.
        QHash<int, QString> textoPaquetes;
        auto paquetesDe = [&](int n) {
          auto found = textoPaquetes.constFind(n);
          if (found == textoPaquetes.cend())
            found = textoPaquetes.insert(n, maker::PadToWidth(QString::number(n), 12));
          return *found;
        };
        Currency kg, bl, mc, imp;
        QString tc, id;
        int paquetes = 0;
        const std::vector<runtime::Step> row = {
            [&] {
              kg = bl = mc = imp = Currency();
              tc.clear();
              id.clear();
              paquetes = 0;
              documentos += 1;
            },
            [&] {
              kg = maker::ValueToAmount(field(c.kg));
              AddAmount(kilos, kg);
            },
            [&] {
              bl = maker::ValueToAmount(field(c.bl));
              AddAmount(bultos, bl);
            },
            [&] {
              mc = maker::ValueToAmount(field(c.m3));
              AddAmount(m3, mc);
            },
            [&] {
              imp = maker::ValueToAmount(field(c.importe));
              AddAmount(importe, imp);
            },
            [&] {
              tc = value(c.tc);
              id = value(c.idComprobante);
            },
            [&] {
              if (c.paquetes >= 0) {
                paquetes = maker::ValueToInteger(field(c.paquetes));
                return;
              }
              const auto found = paquetesPorDocumento ? paquetesPorDocumento->constFind({tc, id})
                                                      : delivery::PackagesByDocument::const_iterator();
              paquetes = paquetesPorDocumento && found != paquetesPorDocumento->cend()
                             ? maker::ValueToInteger(*found)
                             : TotalBultos(tc, id);
            },
            [&] { bultosRenglones += paquetes; },
            [&] {
              using delivery::Col;
              using delivery::DocumentColumn;
              using delivery::DocumentFigure;
              using delivery::Fig;
              // The cells are views of texts that live until the row is added (it copies them).
              const QString fecha = value(c.fecha), cuenta = value(c.cuenta), nombre = value(c.nombre),
                            domicilio = value(c.domicilio), localidad = value(c.localidad),
                            vendedor = value(c.idVendedor), entrega = value(c.fechaEntCpte);
              const QString importeTexto =
                  maker::PadToWidth(shell::FmtMoneda(shownAmount(field(c.importe)), -1, false), 12);
              const QString cantidad = paquetesDe(paquetes);
              const delivery::RowFigureTexts figures(kg, bl, mc, imp, paquetes);
              std::array<QStringView, delivery::kDocumentRowCells> cells{};  // the figures follow the columns
              cells[Col(DocumentColumn::TC)] = tc;
              cells[Col(DocumentColumn::IdComprobante)] = id;
              cells[Col(DocumentColumn::Fecha)] = fecha;
              cells[Col(DocumentColumn::Cuenta)] = cuenta;
              cells[Col(DocumentColumn::RazonSocial)] = nombre;
              cells[Col(DocumentColumn::Importe)] = importeTexto;
              cells[Col(DocumentColumn::Cantidad)] = cantidad;
              cells[Col(DocumentColumn::Domicilio)] = domicilio;
              cells[Col(DocumentColumn::Localidad)] = localidad;
              cells[Col(DocumentColumn::Vendedor)] = vendedor;
              cells[Col(DocumentColumn::FechaEntrega)] = entrega;
              for (DocumentFigure f : {DocumentFigure::Kilos, DocumentFigure::Bultos, DocumentFigure::M3,
                                       DocumentFigure::Importe, DocumentFigure::Renglones})
                cells[Fig(f)] = figures.text(f);
              rows.add(cells.data(), qsizetype(cells.size()));
              // The status bar repaints a few times a second at most: told of the first row, every
              // few hundred and the last.
              const long done = long(rows.size());
              if (done == 1 || done % kProgressRows == 0 || (total >= 0 && done >= total))
                db::ReportProgress(done, total, QStringLiteral("Cargando comprobantes"));
            },
            [&] {
              if (!fila) rs->MoveNext();
            },
        };
        bool dejado = false;
        if (conBultos) {
          cnn.RecorrerConsulta(sentencia,
                               [&](const QList<ado::Column> &columns, const QList<QVariant> &values) {
                                 if (!fila) c = DocumentColumns::Of(columns, true);
                                 fila = &values;
                                 dejado = runtime::RunSteps(row, handler).left;
                                 if (dejado) throw runtime::ExitRoutine{};  // ends the reading
                               });
        } else {
          while (!rs->Eof() && !dejado) dejado = runtime::RunSteps(row, handler).left;
        }
        if (dejado) {
          list->AppendItems(std::move(rows));
          throw runtime::ExitRoutine{};
        }
        const bool anyRow = !rows.isEmpty();
        list->AppendItems(std::move(rows));
        if (anyRow) {
          Ribbex1->SetSwitch(11, true);
          Ribbex1->SetSwitch(15, true);
        }
        if (anyRow && tab == TabEntregados) CmdMarcar_Click();
      },
      // In case a banner is showing; this screen never opens one.
      [&] { db::Banner().CartelCerrar(); },
      [&] {
        BultosPorRenglones = shell::Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).isEmpty();
        if (BultosPorRenglones) bultos = bultosRenglones;
      },
      [&] {
        LblCpte->setText(delivery::PlainNumber(documentos));
        LblKilos->setText(delivery::PlainNumber(kilos));
        LblBultos->setText(delivery::PlainNumber(bultos));
        LblM3->setText(delivery::PlainNumber(m3));
        LblImporte->setText(shell::FmtMoneda(delivery::PlainNumber(importe), -1, false));
      },
  };
  runtime::RunSteps(steps, handler);
  db::ReportProgress(0, 0, QString());  // done: the status bar lets go of the text
}

int FrmCEC::TotalBultos(const QString &TC, const QString &IdComprobante) {
  return delivery::ReadDocumentPackages(TC, IdComprobante).value_or(0);
}
