// listar --formato xlsx: listar's rows in a book, each column typed by what it holds.
#include <QFileInfo>

#include "cli_filter.h"
#include "cli_session.h"
#include "cli_verbs.h"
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

}  // namespace

int WriteListXlsx(const Invocation &inv, const QStringList &captions, const QList<QStringList> &rows,
                  std::FILE *out, std::FILE *err) {
  QList<maker::XlsxColumn> columns;
  for (const QString &caption : captions) columns << ColumnFor(caption);
  maker::XlsxProperties properties;
  properties.title = inv.filters.entregados ? QStringLiteral("Comprobantes entregados")
                                            : QStringLiteral("Comprobantes pendientes de entrega");
  properties.company = shell::Cfg(QStringLiteral("NOMBRE")).trimmed();
  properties.subject = properties.title;
  properties.filtro = delivery::DescribeFilter(
      delivery::WordsOf(ScreenFilter(inv.filters, SelectedTypeEntries(inv.filters))));

  maker::XlsxWriter book;
  QString error;
  if (book.Open(inv.salida, columns, properties, &error)) {
    for (const QStringList &row : rows) {
      QList<QVariant> cells;
      cells.reserve(row.size());
      for (const QString &cell : row) cells << cell;
      book.AddRow(cells);
    }
    if (book.Close(&error)) {
      const QByteArray line = QStringLiteral("listar: %1 comprobantes: %2\n")
                                  .arg(rows.size())
                                  .arg(QFileInfo(inv.salida).absoluteFilePath())
                                  .toUtf8();
      std::fwrite(line.constData(), 1, size_t(line.size()), out);
      std::fflush(out);
      return kDone;
    }
  }
  Say(err, QStringLiteral("no se pudo escribir \"%1\": %2").arg(inv.salida, error));
  return kDatabaseError;
}

}  // namespace cli
