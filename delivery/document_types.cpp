// The document-type selection of the settings tab, as the text the query and the stored setting use.
#include "document_types.h"

#include <QListWidget>

#include "frm_cec.h"
#include "script_pieces.h"
#include "sql_literals.h"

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

}  // namespace delivery

QString FrmCEC::FComprobantes(bool ParaCrystal) const {
  QStringList selected;
  for (int i = 0; i < LstCpte->count(); ++i)
    if (LstCpte->item(i)->isSelected()) selected.append(LstCpte->item(i)->text());
  return delivery::TypeSelectionText(selected, ParaCrystal);
}
