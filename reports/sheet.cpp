/*
 * Shows every row of a database view in a sortable grid window, with export to a file and copy to
 * the clipboard. SheetWindow::Cargar reads all the records into memory and passes them to
 * SheetModel::load. The model keeps the records as read and maps display rows to records through
 * order_, so sorting only reorders indices. The grid pulls further rows in batches through
 * canFetchMore and fetchMore. The grid, the clipboard and the CSV file all take their texts from
 * SheetModel::text, while the .xlsx export takes the raw values. ShowSheet creates the window,
 * calls Cargar, and shows the window only when the read succeeded.
 */
#include "sheet.h"

#include <QApplication>
#include <QClipboard>
#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "cell_values.h"
#include "connection.h"
#include "db_dll.h"
#include "dialogs.h"
#include "recordset.h"
#include "regional_settings.h"
#include "runtime_error.h"
#include "sheet_export.h"
#include "utility.h"
#include "variant_util.h"
#include "whole_file_write.h"

namespace maker {

namespace {

bool IsNumber(const QVariant &v) {
  return HeldNumber(v).has_value();
}

double NumberOf(const QVariant &v) {
  return HeldNumber(v).value_or(0);
}

bool IsDate(const QVariant &v) {
  return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// Numbers print with the regional decimal mark, no group separator and only the digits the value
// needs. With a comma as the decimal mark, 1234.5 shows as 1234,5 and 3.0 shows as 3. Any other
// value goes through runtime::TextOf after FieldValue.
QString CellText(const QVariant &raw) {
  const QVariant v = FieldValue(raw);
  if (IsNumber(v)) {
    QLocale locale = RegionalLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(NumberOf(v), 'f', QLocale::FloatingPointShortest);
  }
  return runtime::TextOf(v);
}

// The name goes straight into the query text, so only letters, underscore and @ pass, plus digits
// after the first character. "ventas_2" is accepted; "2ventas", "ventas;" and "dbo.ventas" are
// refused.
bool IsViewName(const QString &name) {
  if (name.isEmpty()) return false;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                    (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_') ||
                    c == QLatin1Char('@') || (i > 0 && c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    if (!ok) return false;
  }
  return true;
}

// A field is quoted only when it holds the separator, a quote or a line break, and inner quotes
// are doubled: a;"b" becomes "a;""b""".
QString CsvField(const QString &s) {
  if (!s.contains(QLatin1Char(';')) && !s.contains(QLatin1Char('"')) && !s.contains(QLatin1Char('\n')) &&
      !s.contains(QLatin1Char('\r')))
    return s;
  QString q = s;
  q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

}  // namespace

SheetModel::SheetModel(QObject *parent) : QAbstractTableModel(parent) {}

// Replaces everything in one model reset. The display order goes back to the order read and only
// the first batch is shown: with 1200 rows the grid starts with 500, and fetchMore then adds 500
// and finally 200.
void SheetModel::load(QStringList headers, QList<QList<QVariant>> rows) {
  beginResetModel();
  headers_ = std::move(headers);
  rows_ = std::move(rows);
  order_.resize(rows_.size());
  for (int i = 0; i < order_.size(); ++i) order_[i] = i;
  shown_ = int(qMin<qsizetype>(kBatch, rows_.size()));
  endResetModel();
}

int SheetModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : shown_;
}

int SheetModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(headers_.size());
}

QString SheetModel::text(int row, int column) const {
  if (row < 0 || row >= order_.size() || column < 0 || column >= headers_.size()) return {};
  const QList<QVariant> &r = rows_[order_[row]];
  return column < r.size() ? CellText(r[column]) : QString();
}

QVariant SheetModel::value(int row, int column) const {
  if (row < 0 || row >= order_.size() || column < 0 || column >= headers_.size()) return {};
  return rows_[order_[row]].value(column);
}

QVariant SheetModel::data(const QModelIndex &index, int role) const {
  // Rows not yet handed over by fetchMore answer nothing here, although text and value can still
  // reach them.
  if (!index.isValid() || index.row() >= shown_) return {};
  if (role == Qt::DisplayRole) return text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) {
    const QList<QVariant> &r = rows_[order_[index.row()]];
    const bool number = index.column() < r.size() && IsNumber(r[index.column()]);
    return int((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  }
  return {};
}

QVariant SheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return section < headers_.size() ? headers_[section] : QVariant();
  return section + 1;
}

bool SheetModel::canFetchMore(const QModelIndex &parent) const {
  return !parent.isValid() && shown_ < rows_.size();
}

// Makes up to kBatch more of the rows already in memory visible; nothing is read from the database
// here.
void SheetModel::fetchMore(const QModelIndex &parent) {
  if (parent.isValid()) return;
  const int more = int(qMin<qsizetype>(kBatch, rows_.size() - shown_));
  if (more <= 0) return;
  beginInsertRows({}, shown_, shown_ + more - 1);
  shown_ += more;
  endInsertRows();
}

// Reorders all of order_, not just the shown rows, so rows fetched later also arrive sorted. A
// column outside the headers leaves both the order and the remembered sort column unchanged.
void SheetModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= headers_.size()) return;
  QCollator collator(RegionalLocale());
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  collator.setNumericMode(false);
  // A cell missing from a short record counts as empty, the same as a null one.
  auto value = [&](int i) { return column < rows_[i].size() ? FieldValue(rows_[i][column]) : QVariant(); };
  // -1, 0, 1: empty cells before every value.
  auto compare = [&](int a, int b) {
    const QVariant va = value(a), vb = value(b);
    const bool ea = runtime::TextOf(va).isEmpty(), eb = runtime::TextOf(vb).isEmpty();
    if (ea || eb) return ea == eb ? 0 : (ea ? -1 : 1);
    // Two numbers compare by value, so 9 comes before 10. A number compared with a text falls
    // through to the collator, which compares their texts.
    if (IsNumber(va) && IsNumber(vb)) {
      const double x = NumberOf(va), y = NumberOf(vb);
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsDate(va) && IsDate(vb)) {
      const QDateTime x = va.toDateTime(), y = vb.toDateTime();
      return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Any other pair compares as text, ignoring letter case and reading digits one by one, so
    // "A10" sorts before "a9".
    return collator.compare(runtime::TextOf(va), runtime::TextOf(vb));
  };
  // Remembered so that SheetProperties can describe the order in the exported book.
  sortColumn_ = column;
  sortOrder_ = order;
  beginResetModel();
  // stable_sort starts from the current order, so rows that are equal in this column keep the
  // previous sort's order, or the read order. For descending the comparison is flipped as a whole,
  // which puts empty cells last.
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    const int c = compare(a, b);
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  endResetModel();
}

// Builds the whole file in memory, starting with the UTF-8 byte-order mark, then writes it in one
// call. Every row is written, shown or not, in the current sort order and with the grid's texts,
// so numbers carry the regional decimal mark.
bool WriteCsv(const SheetModel &model, const QString &path, QString *error) {
  QByteArray out("\xEF\xBB\xBF");
  auto line = [&out](const QStringList &fields) {
    QStringList quoted;
    for (const QString &f : fields) quoted << CsvField(f);
    out += quoted.join(QLatin1Char(';')).toUtf8() + "\r\n";
  };
  line(model.headers());
  for (int r = 0; r < model.totalRows(); ++r) {
    QStringList fields;
    for (int c = 0; c < model.headers().size(); ++c) fields << model.text(r, c);
    line(fields);
  }
  // A failed export leaves the file that was there before.
  const QString failed = runtime::WriteWholeFile(path, out);
  // WriteWholeFile returns an empty text on success and the reason on failure; the caller's error
  // is overwritten in both cases.
  if (error) *error = failed;
  return failed.isEmpty();
}

SheetWindow::SheetWindow(QWidget *parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("Planilla"));
  model_ = new SheetModel(this);
  Grilla = new QTableView(this);
  Grilla->setObjectName(QStringLiteral("Grilla"));
  Grilla->setModel(model_);
  Grilla->setSortingEnabled(true);
  Grilla->horizontalHeader()->setSortIndicatorShown(true);
  // Clears the sort indicator, so the grid opens in the order read with no header marked.
  Grilla->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  Grilla->setSelectionMode(QAbstractItemView::ExtendedSelection);
  Grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Grilla->verticalHeader()->setDefaultSectionSize(Grilla->fontMetrics().height() + 4);
  CmdExportar = new QPushButton(QStringLiteral("Exportar…"), this);
  CmdExportar->setObjectName(QStringLiteral("CmdExportar"));
  CmdCopiar = new QPushButton(QStringLiteral("Copiar"), this);
  CmdCopiar->setObjectName(QStringLiteral("CmdCopiar"));
  LblFilas = new QLabel(this);
  LblFilas->setObjectName(QStringLiteral("LblFilas"));

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(LblFilas, 1);
  buttons->addWidget(CmdCopiar);
  buttons->addWidget(CmdExportar);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(Grilla, 1);
  layout->addLayout(buttons);
  resize(900, 560);

  connect(CmdExportar, &QPushButton::clicked, this, &SheetWindow::Exportar);
  connect(CmdCopiar, &QPushButton::clicked, this, &SheetWindow::CopiarSeleccion);
  // The platform's copy keys copy the selection whenever the grid or one of its children has
  // focus, the same as the button.
  auto *copy = new QShortcut(QKeySequence::Copy, Grilla);
  copy->setContext(Qt::WidgetWithChildrenShortcut);
  connect(copy, &QShortcut::activated, this, &SheetWindow::CopiarSeleccion);
}

// The name is checked before any connection is opened, so a refused name touches no database.
void SheetWindow::Cargar(const QString &viewName, const QString &connectionString) {
  const QString view = viewName.trimmed();
  if (!IsViewName(view))
    throw runtime::RuntimeError(runtime::err::InvalidProcedureCall,
                                QStringLiteral("\"%1\" no es un nombre de vista.").arg(view),
                                QStringLiteral("Planilla"));
  db::DB_Dll &shared = db::SharedConnection();
  db::ConnectionPtr cnn = shared.gCnn();
  // Another database than the program's gets a connection of its own for the read.
  if (!connectionString.trimmed().isEmpty() && connectionString != shared.gConnString) {
    cnn = std::make_shared<ado::Connection>();
    cnn->Open(connectionString);
  }
  ado::Recordset rs;
  rs.Open(shared.SS_TSinonimos(QStringLiteral("SELECT * FROM ") + view + QStringLiteral(" with(nolock) ")),
          cnn);
  QStringList headers;
  for (int i = 0; i < rs.Fields().Count(); ++i) headers << rs.Fields().Item(i).Name();
  QList<QList<QVariant>> rows;
  rows.reserve(rs.RecordCount() > 0 ? rs.RecordCount() : 0);
  const int columns = int(headers.size());
  while (!rs.Eof()) {
    QList<QVariant> row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i) row << rs.Fields().Item(i).Value();
    rows << std::move(row);
    rs.MoveNext();
  }
  rs.Close();
  // The view name and the model change only after the whole read has succeeded. If opening or
  // reading raises an error, the window keeps what it showed before.
  vista_ = view;
  model_->load(headers, std::move(rows));
  LblFilas->setText(QStringLiteral("%1 filas").arg(model_->totalRows()));
  ajustarColumnas();
}

void SheetWindow::ajustarColumnas() {
  // Wide enough for the rows shown first and the caption; a long text does not take the screen.
  QHeaderView *header = Grilla->horizontalHeader();
  // The cap is 40 widths of the letter X in the window's font; with an 8-pixel X, no column grows
  // past 320 pixels.
  const int maximo = fontMetrics().horizontalAdvance(QLatin1Char('X')) * kMaxColumnLetters;
  for (int c = 0; c < model_->columnCount(); ++c) {
    Grilla->resizeColumnToContents(c);
    header->resizeSection(c, std::min(header->sectionSize(c), maximo));
  }
}

void SheetWindow::keyPressEvent(QKeyEvent *event) {
  // Esc closes it, as a look-up window does (the grid passes the key on).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

QString SheetWindow::SelectionText() const {
  const QModelIndexList cells = Grilla->selectionModel()->selectedIndexes();
  if (cells.isEmpty()) return {};
  // The selection may be several separate blocks; it is reduced to the rectangle that spans them
  // all.
  int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
  for (const QModelIndex &i : cells) {
    top = qMin(top, i.row());
    bottom = qMax(bottom, i.row());
    left = qMin(left, i.column());
    right = qMax(right, i.column());
  }
  QStringList lines;
  for (int r = top; r <= bottom; ++r) {
    QStringList fields;
    for (int c = left; c <= right; ++c)
      fields << (Grilla->selectionModel()->isSelected(model_->index(r, c)) ? model_->text(r, c) : QString());
    lines << fields.join(QLatin1Char('\t'));
  }
  return lines.join(QLatin1Char('\n'));
}

void SheetWindow::CopiarSeleccion() const {
  const QString text = SelectionText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void SheetWindow::Exportar() {
  // The suggested file is in the home folder, named after the window title plus .xlsx, or
  // planilla.xlsx when the title is blank.
  const QString suggested = QDir::home().filePath(windowTitle().trimmed().isEmpty()
                                                      ? QStringLiteral("planilla.xlsx")
                                                      : windowTitle().trimmed() + QStringLiteral(".xlsx"));
  QString chosen;
  QString path =
      QFileDialog::getSaveFileName(this, QStringLiteral("Exportar planilla"), suggested,
                                   QStringLiteral("Libro de Excel (*.xlsx);;Archivos CSV (*.csv)"), &chosen);
  if (path.isEmpty()) return;
  // A .csv extension picks CSV, and so does the CSV filter when the name has no extension. A name
  // typed as informe.txt is written as .xlsx under that name.
  const bool csv = path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
                   (chosen.contains(QLatin1String("*.csv")) && QFileInfo(path).suffix().isEmpty());
  if (!csv && QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".xlsx");
  QString error;
  if (!(csv ? WriteCsv(*model_, path, &error)
            : WriteXlsx(*model_, path, SheetProperties(*this, vista_), &error)))
    ui::MsgBox(QStringLiteral("No se pudo exportar la planilla a %1: %2").arg(path, error), ui::vbExclamation,
               windowTitle());
}

SheetWindow *ShowSheet(QString &viewName, const QString &connectionString, const QString &caption) {
  auto *window = new SheetWindow;
  // Set before loading. A failed load deletes the window directly, since it was never shown or
  // closed.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowTitle(caption);
  try {
    window->Cargar(viewName, connectionString);
  } catch (const runtime::RuntimeError &e) {
    delete window;
    ui::MsgBox(
        QStringLiteral("No se pudo abrir la planilla de %1: %2").arg(viewName.trimmed(), e.description),
        ui::vbExclamation, caption);
    return nullptr;
  }
  window->show();
  return window;
}

}  // namespace maker
