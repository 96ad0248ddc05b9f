// hoja: the "Hoja de reparto" of the pending documents of the filter, written where asked.
#include <QFileInfo>
#include <optional>

#include "cli_filter.h"
#include "cli_session.h"
#include "cli_verbs.h"
#include "config_store.h"
#include "delivery_sheet_rows.h"
#include "filter_description.h"

namespace cli {

int Hoja(const Invocation &inv, Session &session, std::FILE *out, std::FILE *err) {
  // Checked again: the folder may have changed since the arguments were read.
  if (const QString error = CheckOutputFile(inv.salida, QStringLiteral("SALIDA.pdf")); !error.isEmpty()) {
    Say(err, error);
    return kBadInput;
  }
  if (const int opened = session.open(inv.parametros); opened != kDone) return opened;
  const delivery::DocumentFilter filter = ScreenFilter(inv.filters, SelectedTypeEntries(inv.filters));
  const delivery::DocumentQuery q = delivery::BuildDocumentQuery(filter);
  // Packages as the screen's totals count them.
  const bool porRenglones = shell::Cfg(QStringLiteral("UNIDADDEMEDIDA_BL")).isEmpty();
  std::optional<QList<maker::DeliverySheetRow>> rows;
  if (!ReadDocumentsOrSay(err, [&] {
        rows = delivery::ReadSheetRows(q, porRenglones);
        return rows.has_value();
      }))
    return kDatabaseError;
  const qsizetype count = rows->size();
  const maker::DeliverySheetData data =
      delivery::SheetData(std::move(*rows), delivery::DescribeFilter(delivery::WordsOf(filter)));
  QString error;
  if (!maker::WriteDeliverySheet(data, inv.salida, &error)) {
    Say(err, QStringLiteral("no se pudo escribir \"%1\": %2").arg(inv.salida, error));
    return kDatabaseError;
  }
  const QByteArray line = QStringLiteral("hoja de reparto: %1 comprobantes: %2\n")
                              .arg(count)
                              .arg(QFileInfo(inv.salida).absoluteFilePath())
                              .toUtf8();
  std::fwrite(line.constData(), 1, size_t(line.size()), out);
  std::fflush(out);
  return kDone;
}

}  // namespace cli
