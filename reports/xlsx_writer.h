#pragma once
// A spreadsheet (.xlsx) written row by row with libxlsxwriter: typed cells (dates shown
// "dd/mm/yyyy", amounts as numbers with two decimals and thousands separators, counts as integers,
// codes and names as text so leading zeros survive), a bold header row that stays in view and
// carries an autofilter, column widths fitted to what was written, and the filter in the file's
// properties. Rows go to a temporary file as they come; the book reaches its path whole on Close.
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace maker {

struct XlsxColumn {
  enum Kind { Text, Date, Number, Integer };
  QString title;
  Kind kind = Text;
  int decimals = 2;  // Number: 2 for amounts and kilograms, 3 for cubic metres
};

struct XlsxProperties {
  QString title, subject, company;
  QString filtro;  // written as the book's comments
};

// A cell left empty: never assigned, Null, or blank text.
bool IsEmptyCell(const QVariant &value);

class XlsxWriter {
public:
  XlsxWriter();
  ~XlsxWriter();
  XlsxWriter(const XlsxWriter &) = delete;
  XlsxWriter &operator=(const XlsxWriter &) = delete;

  // Starts the book for `path` with its header row; false with `error` said when it cannot.
  bool Open(const QString &path, const QList<XlsxColumn> &columns, const XlsxProperties &properties,
            QString *error = nullptr);
  // One row, a value per column. A text in a date or number column is read as the screen shows it
  // ("dd/mm/yyyy", the regional decimal and thousands characters); one that does not read stays text.
  void AddRow(const QList<QVariant> &cells);
  // Closes the book and puts it at its path; false with `error` when anything failed (nothing is
  // left at the path then).
  bool Close(QString *error = nullptr);

  int rows() const;  // data rows written so far

private:
  struct Book;
  std::unique_ptr<Book> book_;
};

}  // namespace maker
