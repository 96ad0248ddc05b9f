#include "scan_to_tick.h"

#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>

#include "document_columns.h"
#include "frm_cec.h"
#include "list_model.h"
#include "list_view.h"
#include "marked_totals.h"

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

namespace {
// Long enough to read between two scans, short enough not to describe an older one.
constexpr int kMessageMs = 6000;
}  // namespace

void FrmCEC::EscanearComprobante() {
  const QString leido = TxtEscanear->text();
  TxtEscanear->clear();  // ready for the next paper whatever this one gave
  if (delivery::ScanKey(leido).isEmpty()) return;

  ui::ListView *lv = listaActiva();
  const bool entregados = lv == ListView2;
  delivery::ScanIndex &index = entregados ? *escaneo2_ : *escaneo1_;
  const int row = index.find(leido);
  if (row < 0) {
    sbStatusBar->showMessage(row == delivery::ScanIndex::kAmbiguous
                                 ? QStringLiteral("%1: hay más de un comprobante con ese número; escanee "
                                                  "tipo y número")
                                       .arg(leido.trimmed())
                                 : QStringLiteral("%1: no está en la lista").arg(leido.trimmed()),
                             kMessageMs);
    QApplication::beep();
    return;
  }

  ui::ListModel *model = lv->items();
  const QString documento =
      model->text(row, delivery::Col(delivery::DocumentColumn::TC)).trimmed() + QLatin1Char(' ') +
      model->text(row, delivery::Col(delivery::DocumentColumn::IdComprobante)).trimmed();
  if (model->checked(row)) {
    sbStatusBar->showMessage(documento + QStringLiteral(" ya estaba marcado"), kMessageMs);
  } else {
    model->setChecked(row, true);
    (entregados ? *marcados2_ : *marcados1_).rowTicked(row, true);
    ActualizarMarcados();
    sbStatusBar->showMessage(documento + QStringLiteral(" marcado"), kMessageMs);
  }
  lv->EnsureVisible(row);
  lv->SetSelectedItem(row);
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
