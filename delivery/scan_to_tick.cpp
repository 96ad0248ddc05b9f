#include "scan_to_tick.h"

#include <QApplication>
#include <QDateTime>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "connection.h"
#include "db_dll.h"
#include "document_columns.h"
#include "frm_cec.h"
#include "list_model.h"
#include "list_view.h"
#include "marked_totals.h"
#include "recordset.h"
#include "sql_literals.h"
#include "style_flags.h"
#include "variant_util.h"

namespace delivery {

QString ScanKey(const QString &text) {
  // Keys as listed are mostly in this form already: share them instead of copying.
  bool plain = true;
  for (const QChar c : text)
    if (c.isSpace() || c != c.toUpper()) {
      plain = false;
      break;
    }
  if (plain) return text;
  QString key;
  key.reserve(text.size());
  for (const QChar c : text)
    if (!c.isSpace()) key.append(c.toUpper());
  return key;
}

int ScanIndex::find(const QString &scanned) {
  if (!valid_) build();  // normally done already, right after the rows came
  const QString key = ScanKey(scanned);
  if (key.isEmpty()) return kNotFound;
  if (const auto full = full_.constFind(key); full != full_.cend()) return full.value();
  return number_.value(key, kNotFound);
}

void ScanIndex::build() {
  full_.clear();
  number_.clear();
  const int n = model_->count();
  full_.reserve(n);
  number_.reserve(n);
  for (int row = 0; row < n; ++row) {
    const QString tc = ScanKey(model_->text(row, Col(DocumentColumn::TC)));
    const QString number = ScanKey(model_->text(row, Col(DocumentColumn::IdComprobante)));
    if (number.isEmpty()) continue;
    const QString full = tc + number;
    if (!full_.contains(full)) full_.insert(full, row);  // a document listed twice: its first row
    const auto at = number_.find(number);
    if (at == number_.end())
      number_.insert(number, row);
    else
      at.value() = kAmbiguous;
  }
  valid_ = true;
}

}  // namespace delivery

void FrmCEC::EscanearComprobante() {
  const QString leido = TxtEscanear->text();
  TxtEscanear->clear();  // ready for the next paper whatever this one gave
  marcarEscaneoFallido(false);
  if (delivery::ScanKey(leido).isEmpty()) return;

  ui::ListView *lv = listaActiva();
  const bool entregados = lv == ListView2;
  delivery::ScanIndex &index = entregados ? *escaneo2_ : *escaneo1_;
  const int row = index.find(leido);
  if (row < 0) {
    marcarEscaneoFallido(true);
    Avisar(row == delivery::ScanIndex::kAmbiguous
               ? QStringLiteral("%1: hay más de un comprobante con ese número; escanee tipo y número")
                     .arg(leido.trimmed())
               : motivoNoListado(leido, entregados),
           true);
    QApplication::beep();
    return;
  }
  marcarEscaneado(lv, row);
}

void FrmCEC::marcarEscaneado(ui::ListView *lv, int row) {
  ui::ListModel *model = lv->items();
  const QString documento =
      model->text(row, delivery::Col(delivery::DocumentColumn::TC)).trimmed() + QLatin1Char(' ') +
      model->text(row, delivery::Col(delivery::DocumentColumn::IdComprobante)).trimmed();
  lv->EnsureVisible(row);
  lv->SetSelectedItem(row);
  if (lv == ListView2) {
    // On the delivered tab a scan names the document that is to lose its stamp.
    if (!model->checked(row))
      Avisar(documento + QStringLiteral(" ya estaba desmarcado"));
    else if (!DesmarcarEntregado(row))
      Avisar(documento + QStringLiteral(" sigue entregado"));
    return;
  }
  if (model->checked(row)) {
    Avisar(documento + QStringLiteral(" ya estaba marcado"));
    return;
  }
  model->setChecked(row, true);
  marcados1_->rowTicked(row, true);
  ActualizarMarcados();
  Avisar(documento + QStringLiteral(" marcado"));
}

QString FrmCEC::motivoNoListado(const QString &leido, bool entregados) const {
  const QString clave = delivery::ScanKey(leido);
  // The key is a type of up to four letters and the number (each split looked up by the document's
  // key), or else the number alone.
  QStringList partes;
  for (int i = 1; i <= 4 && i < clave.size(); ++i)
    partes << QStringLiteral("(tc = %1 and idcomprobante = %2)")
                  .arg(db::QuoteSql(clave.left(i)), db::QuoteSql(clave.mid(i)));
  const QString consulta = QStringLiteral("select tc, idcomprobante, fechaentcpte from v_mv_cpte where ");
  bool existe = false;
  QVariant entrega;
  try {
    for (const QString &donde :
         {partes.join(QStringLiteral(" or ")), QStringLiteral("idcomprobante = ") + db::QuoteSql(clave)}) {
      if (donde.isEmpty()) continue;
      db::RecordsetPtr rs = db::SharedConnection().gCnn()->Execute(consulta + donde);
      for (; rs && rs->State() != ado::adStateClosed && !rs->Eof(); rs->MoveNext()) {
        existe = true;
        entrega = rs->Fields().Item(2).Value();
        if (runtime::IsNull(entrega) == entregados) break;  // the reason that explains most
      }
      if (existe) break;
    }
  } catch (const runtime::RuntimeError &) {
    // Not knowing why is no reason to stop scanning: the plain message says enough.
  }
  const QString doc = leido.trimmed();
  if (!existe) return QStringLiteral("%1: no existe ese comprobante").arg(doc);
  if (!runtime::IsNull(entrega) && !runtime::TextOf(entrega).isEmpty()) {
    if (entregados)
      return QStringLiteral("%1: entregado, pero no está en la lista (fuera del filtro)").arg(doc);
    const QDateTime cuando = entrega.toDateTime();
    return QStringLiteral("%1: ya fue entregado el %2")
        .arg(doc, cuando.isValid() ? cuando.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
                                   : runtime::TextOf(entrega));
  }
  if (entregados) return QStringLiteral("%1: no está entregado").arg(doc);
  return QStringLiteral("%1: no está en la lista (fuera del filtro)").arg(doc);
}

void FrmCEC::marcarEscaneoFallido(bool on) {
  delivery::SetStyleFlag(TxtEscanear, "escaneoFallido", on);
}

void FrmCEC::connectScan() {
  escaneo1_ = std::make_unique<delivery::ScanIndex>(ListView1->items());
  escaneo2_ = std::make_unique<delivery::ScanIndex>(ListView2->items());
  const std::pair<ui::ListView *, delivery::ScanIndex *> lists[] = {{ListView1, escaneo1_.get()},
                                                                    {ListView2, escaneo2_.get()}};
  for (const auto &list : lists) {
    delivery::ScanIndex *index = list.second;  // a variable the lambdas may capture (clang 14)
    ui::ListModel *model = list.first->items();
    // Built once the load is over (not per inserted row), before the operator can scan.
    auto stale = [this, index] {
      index->invalidate();
      QTimer::singleShot(0, this, [index] { index->prepare(); });
    };
    connect(model, &QAbstractItemModel::modelReset, this, stale);
    connect(model, &QAbstractItemModel::rowsInserted, this, stale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(model, &QAbstractItemModel::layoutChanged, this, stale);  // a sort renumbers the rows
  }
}
