/*
 * Writes one worksheet of an .xlsx book with libxlsxwriter in constant-memory mode, inside a
 * private temporary directory, and copies the finished file over the target only at the end. Open
 * must come first: it sets up the Book with the bold header row, the per-column number formats and
 * the widths. AddRow then writes one data row per call, top to bottom. Close sets the widths, the
 * filter and the properties, finishes the file and moves it into place. The first library error is
 * kept in the Book and reported by Close.
 */
#include "xlsx_writer.h"

#include <xlsxwriter.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <optional>

#include "cell_values.h"
#include "currency.h"
#include "regional_settings.h"
#include "utility.h"
#include "variant_util.h"

namespace maker {

namespace {

constexpr int kMaxText = 32767;   // the longest text a cell takes
constexpr double kMaxWidth = 60;  // characters; longer texts wrap out of sight rather than widen
// Row 0 holds the headers, so at most kMaxRows - 1 data rows fit.
constexpr lxw_row_t kMaxRows = 1048576;

// Held numbers are used as they are. Texts are tried with the regional settings first and then
// with the C locale's. Blank or unreadable text gives nothing, and the cell is then written as
// text.
std::optional<double> NumberOf(const QVariant &v) {
  if (const std::optional<double> held = HeldNumber(v)) return held;
  const QString text = runtime::TextOf(v).trimmed();
  if (text.isEmpty()) return std::nullopt;
  bool ok = false;
  double d = RegionalLocale().toDouble(text, &ok);
  if (!ok) d = QLocale::c().toDouble(text, &ok);
  return ok ? std::optional<double>(d) : std::nullopt;
}

// Texts are tried against the formats in order and the first valid one wins, day before month. A
// plain date becomes midnight.
std::optional<QDateTime> DateOf(const QVariant &v) {
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
  const QString text = runtime::TextOf(v).trimmed();
  if (text.isEmpty()) return std::nullopt;
  for (const char *format : {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy H:mm:ss",
                             "d/M/yyyy H:mm", "d/M/yyyy", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
    const QDateTime d = QDateTime::fromString(text, QLatin1String(format));
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

// Number formats in spreadsheet notation: an amount column with 3 decimals gets "#,##0.000", and
// one with no decimals gets "#,##0".
QString FormatText(const XlsxColumn &c) {
  switch (c.kind) {
    case XlsxColumn::Date:
      return QStringLiteral("dd/mm/yyyy");
    case XlsxColumn::Integer:
      return QStringLiteral("#,##0");
    case XlsxColumn::Number:
      return c.decimals > 0 ? QStringLiteral("#,##0.") + QString(c.decimals, QLatin1Char('0'))
                            : QStringLiteral("#,##0");
    case XlsxColumn::Text:
      break;
  }
  return QStringLiteral("@");
}

}  // namespace

bool IsEmptyCell(const QVariant &v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
  return false;
}

struct XlsxWriter::Book {
  QString path;
  // QTemporaryDir removes the directory together with the unfinished book when the Book goes away,
  // so a failed export never touches the target path.
  QTemporaryDir work;
  QString temporary;
  QByteArray tmpdir;  // the library's own scratch files go beside the book
  lxw_workbook *workbook = nullptr;
  lxw_worksheet *sheet = nullptr;
  lxw_format *header = nullptr;
  QList<XlsxColumn> columns;
  QList<lxw_format *> formats;
  QList<double> widths;  // characters
  QByteArray title, subject, company, comments;
  lxw_row_t next = 1;
  QString error;

  ~Book() {
    if (workbook) workbook_close(workbook);  // only when Close never ran
  }

  // Only the first library error is kept, and a success never clears it.
  void fail(lxw_error e) {
    if (e != LXW_NO_ERROR && error.isEmpty()) error = QString::fromUtf8(lxw_strerror(e));
  }

  // The width in characters is the longest text plus 2, capped at kMaxWidth: "Total" gives 7, a
  // 100-letter text gives 60.
  void fit(int column, const QString &shown) {
    widths[column] = qMin(kMaxWidth, qMax(widths[column], double(shown.size()) + 2));
  }

  void text(lxw_row_t row, int column, const QString &value, lxw_format *format) {
    // Texts longer than kMaxText are cut before writing, and only their first kMaxWidth characters
    // are measured for the width.
    const QByteArray utf8 = value.left(kMaxText).toUtf8();
    fail(worksheet_write_string(sheet, row, lxw_col_t(column), utf8.constData(), format));
    fit(column, value.left(int(kMaxWidth)));
  }
};

XlsxWriter::XlsxWriter() = default;
XlsxWriter::~XlsxWriter() = default;

int XlsxWriter::rows() const {
  return book_ ? int(book_->next - 1) : 0;
}

bool XlsxWriter::Open(const QString &path, const QList<XlsxColumn> &columns, const XlsxProperties &properties,
                      QString *error) {
  auto b = std::make_unique<Book>();
  b->path = path;
  if (!b->work.isValid()) {
    if (error) *error = QStringLiteral("no se pudo crear un directorio temporal: ") + b->work.errorString();
    return false;
  }
  b->temporary = b->work.filePath(QStringLiteral("libro.xlsx"));
  const QByteArray file = QFile::encodeName(b->temporary);
  b->tmpdir = QFile::encodeName(b->work.path());
  lxw_workbook_options options = {};
  options.constant_memory = LXW_TRUE;  // rows go to disk as they are written
  // The directory name must stay valid while the workbook lives, so it is kept in the Book rather
  // than in a local.
  options.tmpdir = b->tmpdir.data();
  b->workbook = workbook_new_opt(file.constData(), &options);
  if (b->workbook) b->sheet = workbook_add_worksheet(b->workbook, nullptr);
  // On failure b goes out of scope, taking its temporary directory with it, and book_ is left as
  // it was.
  if (!b->sheet) {
    if (error) *error = QStringLiteral("no se pudo empezar el libro");
    return false;
  }
  b->columns = columns;
  b->header = workbook_add_format(b->workbook);
  format_set_bold(b->header);
  for (const XlsxColumn &c : columns) {
    lxw_format *f = nullptr;
    if (c.kind != XlsxColumn::Text) {
      f = workbook_add_format(b->workbook);
      format_set_num_format(f, FormatText(c).toUtf8().constData());
    }
    b->formats << f;
    b->widths << 0;
  }
  for (int i = 0; i < columns.size(); ++i) b->text(0, i, columns[i].title, b->header);
  // Dates are shown in full, whatever their header.
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].kind == XlsxColumn::Date) b->fit(i, QStringLiteral("dd/mm/yyyy"));
  worksheet_freeze_panes(b->sheet, 1, 0);

  // Kept as UTF-8 byte arrays in the Book, so the pointers handed to the library at Close are
  // still valid.
  b->title = properties.title.toUtf8();
  b->subject = properties.subject.toUtf8();
  b->company = properties.company.toUtf8();
  b->comments = properties.filtro.toUtf8();
  book_ = std::move(b);
  return true;
}

void XlsxWriter::AddRow(const QList<QVariant> &cells) {
  if (!book_) return;
  Book &b = *book_;
  // Once the sheet is full, further rows are dropped; the first such row records the error that
  // Close returns.
  if (b.next >= kMaxRows) {
    if (b.error.isEmpty())
      b.error = QStringLiteral("más filas de las que entran en una hoja (%1)").arg(kMaxRows - 1);
    return;
  }
  const lxw_row_t row = b.next++;
  for (int i = 0; i < b.columns.size() && i < cells.size(); ++i) {
    const QVariant value = FieldValue(cells[i]);
    const XlsxColumn &c = b.columns[i];
    if (IsEmptyCell(value)) continue;
    if (c.kind == XlsxColumn::Date) {
      if (const std::optional<QDateTime> d = DateOf(value)) {
        lxw_datetime when = {d->date().year(),   d->date().month(),
                             d->date().day(),    d->time().hour(),
                             d->time().minute(), d->time().second() + d->time().msec() / 1000.0};
        b.fail(worksheet_write_datetime(b.sheet, row, lxw_col_t(i), &when, b.formats[i]));
        continue;
      }
    } else if (c.kind == XlsxColumn::Number || c.kind == XlsxColumn::Integer) {
      if (const std::optional<double> n = NumberOf(value)) {
        b.fail(worksheet_write_number(b.sheet, row, lxw_col_t(i), *n, b.formats[i]));
        // As shown: grouped, with the column's decimals.
        static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
        // The width is measured on the number as a US-style grouped text. 1234.5 in a two-decimal
        // column counts as "1,234.50", which is 8 characters, so the width is 10.
        b.fit(i, grouped.toString(*n, 'f', c.kind == XlsxColumn::Integer ? 0 : c.decimals));
        continue;
      }
    }
    // A value that cannot be read as the column's date or number falls through to here and is
    // written as text.
    b.text(row, i, runtime::TextOf(value), nullptr);
  }
}

bool XlsxWriter::Close(QString *error) {
  if (!book_) {
    if (error) *error = QStringLiteral("el libro no estaba abierto");
    return false;
  }
  // book_ is emptied first, so a second Close reports that the book was not open, and AddRow after
  // Close does nothing.
  std::unique_ptr<Book> b = std::move(book_);
  for (int i = 0; i < b->columns.size(); ++i)
    b->fail(worksheet_set_column(b->sheet, lxw_col_t(i), lxw_col_t(i), b->widths[i], nullptr));
  if (!b->columns.isEmpty())
    b->fail(worksheet_autofilter(b->sheet, 0, 0, b->next - 1, lxw_col_t(b->columns.size() - 1)));
  lxw_doc_properties properties = {};
  properties.title = b->title.data();
  properties.subject = b->subject.data();
  properties.company = b->company.data();
  properties.comments = b->comments.data();
  b->fail(workbook_set_properties(b->workbook, &properties));
  b->fail(workbook_close(b->workbook));
  // Cleared so that the Book destructor does not close the workbook a second time.
  b->workbook = nullptr;
  if (!b->error.isEmpty()) {
    if (error) *error = b->error;
    return false;
  }
  // Copied into place through a save file: the old book stays until the new one is whole.
  QFile in(b->temporary);
  QSaveFile out(b->path);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
    if (error) *error = in.isOpen() ? out.errorString() : in.errorString();
    return false;
  }
  while (!in.atEnd()) {
    // Copies in 1 MiB chunks. A failed read or a short write cancels the save file, which leaves
    // the old target in place.
    const QByteArray chunk = in.read(1 << 20);
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
      if (error) *error = out.errorString();
      out.cancelWriting();
      return false;
    }
  }
  if (!out.commit()) {
    if (error) *error = out.errorString();
    return false;
  }
  return true;
}

}  // namespace maker
