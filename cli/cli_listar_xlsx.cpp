// listar --formato xlsx: listar's rows in a book, each column typed by what it holds.
#include <QFileInfo>

#include "cli_filter.h"
#include "cli_rows.h"
#include "cli_session.h"
#include "config_store.h"
#include "filter_description.h"
#include "xlsx_writer.h"

namespace cli {

namespace {

// A column's kind by listar's caption: the dates, the amounts and measures, the packages; codes,
// numbers of documents and names stay text.
maker::XlsxColumn ColumnFor(const QString &caption) {
  maker::XlsxColumn c{caption};
  if (caption.startsWith(QLatin1String("Fecha"), Qt::CaseInsensitive)) {
    c.kind = maker::XlsxColumn::Date;
  } else if (caption.compare(QLatin1String("Cantidad"), Qt::CaseInsensitive) == 0 ||
             caption.compare(QLatin1String("Bultos"), Qt::CaseInsensitive) == 0) {
    c.kind = maker::XlsxColumn::Integer;
  } else if (caption.compare(QLatin1String("Importe"), Qt::CaseInsensitive) == 0 ||
             caption.compare(QLatin1String("Kilos"), Qt::CaseInsensitive) == 0) {
    c.kind = maker::XlsxColumn::Number;
  } else if (caption.compare(QLatin1String("M3"), Qt::CaseInsensitive) == 0) {
    c.kind = maker::XlsxColumn::Number;
    c.decimals = 3;
  }
  return c;
}

// The book takes the rows as they are read; it reaches its path whole at the end, or not at all.
class BookWriter : public RowWriter {
public:
  BookWriter(const Invocation &inv, std::FILE *out, std::FILE *err) : inv_(inv), out_(out), err_(err) {}

  bool begin(const QList<OutputColumn> &columns) override {
    QList<maker::XlsxColumn> typed;
    for (const OutputColumn &c : columns) typed << ColumnFor(c.caption);
    maker::XlsxProperties properties;
    properties.title = inv_.filters.entregados ? QStringLiteral("Comprobantes entregados")
                                               : QStringLiteral("Comprobantes pendientes de entrega");
    properties.company = shell::Cfg(QStringLiteral("NOMBRE")).trimmed();
    properties.subject = properties.title;
    properties.filtro = delivery::DescribeFilter(
        delivery::WordsOf(ScreenFilter(inv_.filters, SelectedTypeEntries(inv_.filters))));
    return said(book_.Open(inv_.salida, typed, properties, &error_));
  }

  bool row(const QStringList &cells) override {
    QList<QVariant> values;
    values.reserve(cells.size());
    for (const QString &cell : cells) values << cell;
    book_.AddRow(values);
    return true;
  }

  bool end() override {
    const int rows = book_.rows();  // the book forgets its rows once closed
    if (!said(book_.Close(&error_))) return false;
    const QByteArray line = QStringLiteral("listar: %1 comprobantes: %2\n")
                                .arg(rows)
                                .arg(QFileInfo(inv_.salida).absoluteFilePath())
                                .toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), out_);
    return std::fflush(out_) == 0;
  }

private:
  const Invocation &inv_;
  std::FILE *out_;
  std::FILE *err_;
  maker::XlsxWriter book_;
  QString error_;

  bool said(bool ok) {
    if (!ok) Say(err_, QStringLiteral("no se pudo escribir \"%1\": %2").arg(inv_.salida, error_));
    return ok;
  }
};

}  // namespace

std::unique_ptr<RowWriter> MakeBookWriter(const Invocation &inv, std::FILE *out, std::FILE *err) {
  return std::make_unique<BookWriter>(inv, out, err);
}

}  // namespace cli
