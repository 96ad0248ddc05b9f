// The document-type list of the settings tab: filled from Vt_TA_CPTE with the stored selection ticked
// again, and its selection as the text the query and the stored setting use.
#include "document_types.h"

#include <QListWidget>
#include <QRegularExpression>
#include <algorithm>

#include "ado_constants.h"
#include "config_store.h"
#include "db_dll.h"
#include "frm_cec.h"
#include "recordset.h"
#include "script_pieces.h"
#include "settings.h"
#include "sql_literals.h"
#include "step_runner.h"
#include "utility.h"
#include "variant_util.h"

namespace delivery {

QString TypeSelectionText(const QStringList &selectedEntries, bool paraCrystal) {
  QString result;
  for (const QString &entry : selectedEntries) {
    // An entry ends in its code: "Factura A /    FA".
    const QString code = db::TrimBlanks(entry.right(4));
    const QString quoted = paraCrystal ? code : db::QuoteSql(code);
    result = result.isEmpty() ? quoted : result + QStringLiteral(",") + quoted;
  }
  if (db::TrimBlanks(result).isEmpty()) return result;
  // The report takes the codes as one text between apostrophes.
  return paraCrystal ? QStringLiteral(" (") + db::QuoteSql(db::TrimBlanks(result)) + QStringLiteral(")")
                     : QStringLiteral(" (") + db::TrimBlanks(result) + QStringLiteral(")");
}

bool ListsType(const QString &codigo, bool usaFacturaProforma) {
  return usaFacturaProforma || codigo.trimmed().compare(QLatin1String("FP"), Qt::CaseInsensitive) != 0;
}

bool TypeWasStored(const QString &codigo, const QString &stored) {
  // Whole codes only: a code "A" is not ticked by a stored "'FA'", so opening and closing the window
  // writes the selection back as it was.
  const QString wanted = codigo.trimmed();
  if (wanted.isEmpty()) return false;
  static const QRegularExpression separators(QStringLiteral("[\\s(),']+"));
  const QStringList codes = stored.split(separators, Qt::SkipEmptyParts);
  return std::any_of(codes.begin(), codes.end(),
                     [&](const QString &c) { return c.compare(wanted, Qt::CaseInsensitive) == 0; });
}

}  // namespace delivery

QString FrmCEC::FComprobantes(bool ParaCrystal) const {
  QStringList selected;
  for (int i = 0; i < LstCpte->count(); ++i)
    if (LstCpte->item(i)->isSelected()) selected.append(LstCpte->item(i)->text());
  return delivery::TypeSelectionText(selected, ParaCrystal);
}

void FrmCEC::CargaCpte2() {
  db::DB_Dll &cnn = db::SharedConnection();
  QString guardado;
  db::RecordsetPtr rs;
  const std::vector<runtime::Step> steps = {
      [&] { guardado = shell::Cfg(QStringLiteral("ZDLV_TC")); },
      [&] { LstCpte->clear(); },
      [&] {
        QString sentencia =
            QStringLiteral("SELECT * ") + QStringLiteral("FROM Vt_TA_CPTE ORDER BY SISTEMA,CODIGO ");
        cnn.AbrirRecordset(sentencia, rs, cnn.gCnn(), 0, 1, -1, true);
      },
      [&] {
        if (!rs || rs->State() == ado::adStateClosed) return;
        const bool proforma = shell::CachedSettings().gUsaFacturaProforma;
        while (!rs->Eof()) {
          const QString codigo =
              runtime::TextOf(maker::FieldValue(rs->Fields().Item(QStringLiteral("Codigo"))));
          const QString descripcion =
              runtime::TextOf(maker::FieldValue(rs->Fields().Item(QStringLiteral("Descripcion"))));
          if (delivery::ListsType(codigo, proforma)) {
            auto *item = new QListWidgetItem(descripcion + QStringLiteral(" /    ") + codigo, LstCpte);
            item->setSelected(delivery::TypeWasStored(codigo, guardado));
          }
          rs->MoveNext();
        }
      },
      [&] {
        if (rs) cnn.CierraRecordset(rs);
      },
  };
  runtime::RunSteps(steps, runtime::SkipSilently);
}
