/*
 * Reads the control report's documents from the V_MV_CPTE view and writes them to a PDF, and
 * writes the delivery sheet the same way. ReportStatement turns the report name and the selection
 * formula into one SELECT. ReadReport runs that statement through the shared connection and fills
 * a ReportData, adding the sellers' names. PrintReport writes that data whole into a newly named
 * file in the report directory and then, with a display, renders the data again into a print
 * preview. SetFormulas must come before ReadReport or PrintReport, because parametros and filtro
 * come from the assignments it keeps; Reports makes the one engine per process and ReleaseReports
 * drops it.
 */
#include "report_engine.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <memory>
#include <optional>

#include "connection.h"
#include "db_dll.h"
#include "field.h"
#include "program_dir.h"
#include "recordset.h"
#include "runtime_error.h"
#include "utility.h"
#include "variant_util.h"
#include "whole_file_write.h"

namespace maker {

namespace {

// Named as the source of every RuntimeError that Raise throws from this file.
const QString kSource = QStringLiteral("ReportEngine");
const QString kView = QStringLiteral("V_MV_CPTE");

// Every failure here raises the same error code with a Spanish text, so callers can tell failures
// apart only by that text.
[[noreturn]] void Raise(const QString &text) {
  throw runtime::RuntimeError(runtime::err::InvalidProcedureCall, text, kSource);
}

// "ZDLVcpte" -> false, "ZDLVcpte2" -> true (letter case ignored); anything else is an error.
bool WithRegister(const QString &reportName) {
  // Blanks around the name are ignored, so " zdlvcpte2 " selects the variant with the IdCaja
  // column. Raise never returns, so nothing is returned after it.
  const QString name = reportName.trimmed();
  if (name.compare(QLatin1String("ZDLVcpte"), Qt::CaseInsensitive) == 0) return false;
  if (name.compare(QLatin1String("ZDLVcpte2"), Qt::CaseInsensitive) == 0) return true;
  Raise(QStringLiteral("El reporte \"%1\" no existe.").arg(name));
}

// A4 landscape with 10 mm margins, used by both the PDF writer and the preview printer so that
// both paginate the same way.
QPageLayout ReportPage() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

// Reads the named column of the recordset's current record as text, through FieldValue as DateText
// does.
QString Text(ado::Recordset &rs, const char *column) {
  return runtime::TextOf(FieldValue(rs.Fields().Item(QLatin1String(column)).Value()));
}

// Dates and date-times print as day/month/year with the time dropped; any other value, such as a
// null or a text, goes through TextOf unchanged.
QString DateText(const QVariant &v) {
  const QVariant value = FieldValue(v);
  if (value.metaType().id() == QMetaType::QDateTime)
    return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy"));
  if (value.metaType().id() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  return runtime::TextOf(value);
}

// Whether the selection asks for delivered documents (stamped ones) rather than pending ones.
bool SelectsDelivered(const QString &selection) {
  // Matches, in any letter case, a term such as not isnull({V_MV_CPTE.fechaentcpte}), with blanks
  // allowed around the parentheses; the view name inside the braces is not checked. The pattern is
  // compiled once per process.
  static const QRegularExpression delivered(
      QStringLiteral(R"(\bnot\s+isnull\s*\(\s*\{[^}]*\.fechaentcpte\}\s*\))"),
      QRegularExpression::CaseInsensitiveOption);
  return delivered.match(selection).hasMatch();
}

// A name for this print that no earlier print took: ZDLVcpte_20260315_101500.pdf, then _2, _3...
QString NewFileName(const QDir &dir, const QString &reportName, const QDateTime &when) {
  // The seconds in the stamp keep prints a minute apart distinct. Within the same second, the loop
  // tries _2, _3 and so on until a name does not exist yet, e.g. base_2.pdf when base.pdf is
  // there.
  const QString base =
      reportName.trimmed() + QLatin1Char('_') + when.toString(QStringLiteral("yyyyMMdd_hhmmss"));
  QString name = base + QStringLiteral(".pdf");
  for (int n = 2; dir.exists(name); ++n) name = base + QStringLiteral("_%1.pdf").arg(n);
  return dir.filePath(name);
}

// Holds the engine behind Reports; it stays empty until the first Reports call and after
// ReleaseReports.
std::unique_ptr<ReportEngine> &Instance() {
  static std::unique_ptr<ReportEngine> engine;
  return engine;
}

}  // namespace

void ReportEngine::SetReportDirectory(const QString &directory) {
  directory_ = directory;
}

QString ReportEngine::ReportDirectory() const {
  // A directory made of blanks only counts as unset.
  if (!directory_.trimmed().isEmpty()) return directory_;
  return QDir(runtime::WritableDir()).filePath(QStringLiteral("Reportes"));
}

void ReportEngine::SetFormulas(const QStringList &formulas, int count) {
  // A bad text raises after the texts before it were already kept, so formulas_ then holds only
  // those; a count larger than the list is cut to the list's size.
  formulas_.clear();
  for (int i = 0; i < count && i < formulas.size(); ++i) {
    if (formulas[i].trimmed().isEmpty()) continue;
    const std::optional<FormulaAssignment> a = ParseAssignment(formulas[i]);
    if (!a) Raise(QStringLiteral("Fórmula de reporte incorrecta: %1").arg(formulas[i]));
    formulas_ << *a;
  }
}

QString ReportEngine::ReportStatement(const QString &reportName, const QString &selection) {
  // Runs first, so an unknown report name raises before the formula is parsed.
  const bool conCaja = WithRegister(reportName);
  const WhereClause where = FormulaToWhere(selection);
  if (!where.error.isEmpty()) Raise(where.error);
  // A formula that names no view passes; one that names another view, in any letter case, is
  // refused, because its columns would be read from V_MV_CPTE.
  if (!where.view.isEmpty() && where.view.compare(kView, Qt::CaseInsensitive) != 0)
    Raise(QStringLiteral("La fórmula de selección nombra la vista %1; el reporte lee %2.")
              .arg(where.view, kView));
  QString sql = QStringLiteral("SELECT TC, IdComprobante, Fecha, Cuenta, Nombre, Localidad, IdVendedor, ");
  // Only ZDLVcpte2 reads IdCaja; ReadReport looks that column up only when conCaja is set.
  if (conCaja) sql += QStringLiteral("IdCaja, ");
  sql += QStringLiteral("Kg, BL, M3, Importe, fechaentrega FROM ") + kView + QStringLiteral(" with(nolock) ");
  if (!where.sql.isEmpty()) sql += QStringLiteral("WHERE ") + where.sql + QLatin1Char(' ');
  // Sorted by seller first: the layout groups consecutive rows that share a trimmed seller code,
  // so this order is what makes each seller a single group.
  return sql + QStringLiteral("ORDER BY IdVendedor, Fecha, TC, IdComprobante");
}

ReportData ReportEngine::ReadReport(const QString &reportName, const QString &selection,
                                    const QString &empresa, const QString &encabezado,
                                    const QString &piePagina, const QString &nombreRep) {
  ReportData data;
  // Must agree with the statement's column list, because the IdCaja lookup below depends on it.
  data.conCaja = WithRegister(reportName);
  data.empresa = empresa;
  data.encabezado = encabezado;
  data.piePagina = piePagina;
  data.titulo = nombreRep;
  data.impreso = QDateTime::currentDateTime();
  // When a name appears more than once, the later assignment wins; names other than these two are
  // ignored here.
  for (const FormulaAssignment &a : formulas_) {
    if (a.name.compare(QLatin1String("parametros"), Qt::CaseInsensitive) == 0) data.parametros = a.value;
    if (a.name.compare(QLatin1String("filtro"), Qt::CaseInsensitive) == 0) data.filtro = a.value;
  }
  data.entregados = SelectsDelivered(selection);

  db::DB_Dll &cnn = db::SharedConnection();
  QString sql = cnn.SS_TSinonimos(ReportStatement(reportName, selection));
  // For a connection string naming Oracle, the statement also goes through ORACLE_Dicc.
  if (cnn.gCnn()->ConnectionString().indexOf(QLatin1String("ORACLE"), 0, Qt::CaseInsensitive) > 0)
    sql = cnn.ORACLE_Dicc(sql);
  // Each row as it is read: the report keeps its own texts and amounts, not the result.
  struct Columns {
    int tc, numero, fecha, cuenta, nombre, localidad, vendedor, kg, bultos, m3, importe, entrega, caja;
  };
  // Column positions are looked up once, from the first row's column list, and reused for every
  // later row; with no rows they are never looked up.
  std::optional<Columns> c;
  cnn.gCnn()->ExecuteEach(sql, [&](const QList<ado::Column> &columns, const QList<QVariant> &row) {
    if (!c) {
      const auto at = [&columns](const char *name) {
        return ado::ColumnIndex(columns, QLatin1StringView(name));
      };
      c = Columns{at("TC"),
                  at("IdComprobante"),
                  at("Fecha"),
                  at("Cuenta"),
                  at("Nombre"),
                  at("Localidad"),
                  at("IdVendedor"),
                  at("Kg"),
                  at("BL"),
                  at("M3"),
                  at("Importe"),
                  at("fechaentrega"),
                  data.conCaja ? at("IdCaja") : -1};
    }
    const auto text = [&row](int column) { return runtime::TextOf(row[column]); };
    ReportRow r;
    r.tc = text(c->tc);
    r.numero = text(c->numero);
    r.fecha = DateText(row[c->fecha]);
    r.cuenta = text(c->cuenta);
    r.nombre = text(c->nombre);
    r.localidad = text(c->localidad);
    r.vendedor = text(c->vendedor);
    // Only the register code is trimmed; the other texts keep their blanks, and the seller code is
    // trimmed later when the layout groups rows.
    if (c->caja >= 0) r.caja = text(c->caja).trimmed();
    r.kg = ValueToAmount(row[c->kg]);
    r.bultos = ValueToAmount(row[c->bultos]);
    r.m3 = ValueToAmount(row[c->m3]);
    r.importe = ValueToAmount(row[c->importe]);
    r.entrega = DateText(row[c->entrega]);
    // Rows keep the statement's order, which the layout's grouping relies on.
    data.rows.append(std::move(r));
  });

  // Read after the rows. An unreadable catalogue leaves the map empty instead of failing the
  // report, and the group headings then show the codes alone.
  data.vendedores = ReadSellerNames();
  return data;
}

QHash<QString, QString> ReadSellerNames() {
  // Sellers' names where the catalogue has them; without it the codes alone head the groups.
  QHash<QString, QString> vendedores;
  db::DB_Dll &cnn = db::SharedConnection();
  // Any RuntimeError from the catalogue is swallowed and the connection's error list is cleared,
  // so the failure does not stay behind for the next statement; names read before the failure stay
  // in the map.
  try {
    ado::Recordset names;
    names.Open(
        cnn.SS_TSinonimos(QStringLiteral("SELECT IDVENDEDOR, NOMBRE FROM V_TA_VENDEDORES with(nolock) ")),
        cnn.gCnn());
    while (!names.Eof()) {
      // Keyed by the trimmed code, matching the trimmed codes that the layout's groups hold.
      vendedores.insert(Text(names, "IDVENDEDOR").trimmed(), Text(names, "NOMBRE").trimmed());
      names.MoveNext();
    }
  } catch (const runtime::RuntimeError &) {
    cnn.gCnn()->Errors().Clear();
  }
  return vendedores;
}

QString ReportEngine::PrintDeliverySheet(const DeliverySheetData &data) {
  const QString directory = ReportDirectory();
  // mkpath also succeeds when the directory already exists.
  if (!QDir().mkpath(directory))
    Raise(QStringLiteral("No se pudo crear el directorio de reportes %1.").arg(directory));
  // The file name comes from the sheet's own print time, not from the clock at this call.
  const QString file = NewFileName(QDir(directory), QStringLiteral("HojaReparto"), data.impreso);
  QString error;
  if (!WriteDeliverySheet(data, file, &error))
    Raise(QStringLiteral("No se pudo escribir la hoja de reparto %1: %2").arg(file, error));
  // Set only after the file is written, so LastFile keeps the previous file when this print
  // raises.
  lastFile_ = file;
  // The preview draws again from data, not from the PDF just written.
  if (HasDisplay()) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(DeliverySheetPage());
    printer.setDocName(data.titulo);
    QPrintPreviewDialog preview(&printer);
    preview.setWindowTitle(data.titulo);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&data](QPrinter *p) { RenderDeliverySheet(data, *p); });
    preview.exec();
  }
  return file;
}

QString ReportEngine::PrintReport(const QString &reportName, const QStringList &, const QString &selection,
                                  const QString &, QString &empresa, QString &encabezado, QString &piePagina,
                                  QString &nombreRep, const QVariant &, const QString &, const QString &,
                                  const QString &) {
  // Each of the four arguments may be a "name = 'value'" assignment or plain text: "titulo =
  // 'Ventas'" gives Ventas, while a text not of that form is taken whole.
  auto value = [](const QString &assignment) {
    const std::optional<FormulaAssignment> a = ParseAssignment(assignment);
    return a ? a->value : assignment;
  };
  // The database is read before the directory is made, so a failed read leaves no directory and no
  // file.
  const ReportData data = ReadReport(reportName, selection, value(empresa), value(encabezado),
                                     value(piePagina), value(nombreRep));

  const QString directory = ReportDirectory();
  if (!QDir().mkpath(directory))
    Raise(QStringLiteral("No se pudo crear el directorio de reportes %1.").arg(directory));
  const QString file = NewFileName(QDir(directory), reportName, data.impreso);
  // Written whole or not at all: a failed report leaves no half file behind.
  const QString failed = runtime::WriteWholeFile(file, [&](QIODevice &out) {
    QPdfWriter writer(&out);
    writer.setPageLayout(ReportPage());
    writer.setTitle(data.titulo);
    writer.setCreator(QStringLiteral("ZDLVcpte"));
    return RenderReport(data, writer);
  });
  if (!failed.isEmpty()) Raise(failed);
  // Also raises when the file is missing or empty after a write that reported no error.
  if (!QFileInfo(file).isFile() || QFileInfo(file).size() == 0)
    Raise(QStringLiteral("No se pudo escribir el reporte %1.").arg(file));
  lastFile_ = file;

  if (HasDisplay()) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(ReportPage());
    printer.setDocName(data.titulo);
    QPrintPreviewDialog preview(&printer);
    // The window falls back to the report name when no title was given.
    preview.setWindowTitle(data.titulo.isEmpty() ? reportName : data.titulo);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&data](QPrinter *p) { RenderReport(data, *p); });
    preview.exec();
  }
  return file;
}

ReportEngine &Reports() {
  // Creates the engine on first use, and again after ReleaseReports.
  if (!Instance()) Instance() = std::make_unique<ReportEngine>();
  return *Instance();
}

void ReleaseReports() {
  // Drops the engine together with its directory, formulas and last file; the next Reports call
  // makes a fresh one.
  Instance().reset();
}

bool HasDisplay() {
  // Under a QCoreApplication alone, or with no application, no preview can be shown.
  if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace maker
