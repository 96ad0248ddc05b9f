#pragma once
// "Hoja de reparto": the sheet that leaves with the driver. One line per document, grouped by
// seller, with the customer, address, locality, packages, kilograms, cubic metres, amount and a
// Code 128 barcode of the document's key (the form the scan box reads) drawn as vector bars with
// the key under it; each seller's group ends with its totals, a box for the receiver's signature
// and a date line. Every page repeats company, title, filter and "Página n de m".
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include "currency.h"

class QPagedPaintDevice;
class QPageLayout;

namespace maker {

struct DeliverySheetRow {
  QString clave;  // the barcode's text: type and number as the scan box reads them
  QString tc, numero, fecha, cuenta, nombre, domicilio, localidad, vendedor;
  runtime::Currency bultos, kg, m3, importe;
};

struct DeliverySheetData {
  QString empresa;
  QString titulo = QStringLiteral("Hoja de reparto");
  QString filtro;  // the filter the documents were listed with, in words
  QDateTime impreso;
  QList<DeliverySheetRow> rows;        // grouped here by seller, keeping their order within a seller
  QHash<QString, QString> vendedores;  // seller code (trimmed) -> name, where known
};

// The narrow bar and the bars' height, in millimetres: read by an ordinary handheld scanner from a
// 300 dpi print.
inline constexpr double kSheetModuleMm = 0.30;
inline constexpr double kSheetBarHeightMm = 9.0;

// A4 landscape, 10 mm margins.
QPageLayout DeliverySheetPage();

// Paints the sheet on the device; false with `error` said when it cannot (a key Zint refuses, a
// device that cannot be painted on).
bool RenderDeliverySheet(const DeliverySheetData &data, QPagedPaintDevice &device, QString *error = nullptr);

// Writes the sheet as a PDF at `path`, whole or not at all.
bool WriteDeliverySheet(const DeliverySheetData &data, const QString &path, QString *error = nullptr);

}  // namespace maker
