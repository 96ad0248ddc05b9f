#pragma once
// The report engine: a process-wide object that keeps the formula assignments, reads the report's documents
// through the program's shared connection and writes the named report as a PDF in its directory ("Reportes"
// under the program's directory unless set). The selection formula comes from BuildSelectionFormula
// (report_formula.h). With a display the PDF is also shown in a print preview, from
// which the operator prints or saves. Failures raise runtime::RuntimeError with a Spanish text.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "delivery_sheet.h"
#include "report_formula.h"
#include "report_layout.h"

namespace maker {

class ReportEngine {
public:
  void SetReportDirectory(const QString &directory);
  QString ReportDirectory() const;

  // The first `count` texts of `formulas` (empty ones ignored) as "name = 'value'" assignments.
  void SetFormulas(const QStringList &formulas, int count);

  // Prints "ZDLVcpte" or "ZDLVcpte2": the selection is parsed into the WHERE clause of the read,
  // the four assignments give company, heading, footer and title. Returns the PDF written. The
  // spare array, the ODBC text and the trailing arguments are accepted for the callers' sake: the
  // documents are read through the program's shared connection.
  QString PrintReport(const QString &reportName, const QStringList &spare, const QString &selection,
                      const QString &odbc, QString &empresa, QString &encabezado, QString &piePagina,
                      QString &nombreRep, const QVariant &omitted = {}, const QString &extra1 = {},
                      const QString &extra2 = {}, const QString &extra3 = {});

  // The data PrintReport lays out, read but not printed.
  ReportData ReadReport(const QString &reportName, const QString &selection, const QString &empresa,
                        const QString &encabezado, const QString &piePagina, const QString &nombreRep);

  // The statement PrintReport reads the rows with.
  static QString ReportStatement(const QString &reportName, const QString &selection);

  // Writes the "Hoja de reparto" in the report directory and, with a display, shows it in the
  // preview. Returns the PDF written.
  QString PrintDeliverySheet(const DeliverySheetData &data);

  QString LastFile() const { return lastFile_; }

private:
  QString directory_;
  QList<FormulaAssignment> formulas_;
  QString lastFile_;
};

// Seller code (trimmed) -> name from the sellers' catalogue; empty where the catalogue is missing.
QHash<QString, QString> ReadSellerNames();

// The process-wide report engine, made on first use.
ReportEngine &Reports();
void ReleaseReports();

// Whether a window system is there to show a preview (not the offscreen or minimal platforms).
bool HasDisplay();

}  // namespace maker
