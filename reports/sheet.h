#pragma once
// The sheet ("PLANILLA"): a window showing every row of a named view in a sortable grid. The model
// keeps the rows as read and hands them to the grid in batches as it scrolls; texts are made only
// for the cells shown. "Exportar…" writes the rows as CSV (UTF-8 with BOM, ";" separated) or as an
// .xlsx book with typed cells (sheet_export.h); the selection copies to the clipboard as tab-separated text.
#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QTableView;
class QPushButton;
class QLabel;

namespace maker {

class SheetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  static constexpr int kBatch = 500;  // rows handed to the grid at a time

  explicit SheetModel(QObject *parent = nullptr);
  // The columns and rows ([record][field]); the first batch is shown at once.
  void load(QStringList headers, QList<QList<QVariant>> rows);

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex &parent) const override;
  void fetchMore(const QModelIndex &parent) override;
  // Numbers and dates by value, texts ignoring letter case; empty cells first when ascending.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  int totalRows() const { return int(rows_.size()); }
  QStringList headers() const { return headers_; }
  // The cell's text as the grid shows it, for any row (shown or not yet), in the current order.
  QString text(int row, int column) const;
  // The cell's value as read, for any row, in the current order.
  QVariant value(int row, int column) const;
  // The column the rows are sorted by (-1: as read) and its direction.
  int sortColumn() const { return sortColumn_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }

private:
  QStringList headers_;
  QList<QList<QVariant>> rows_;
  QList<int> order_;  // display row -> index in rows_
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  int shown_ = 0;
};

// Writes the model's headers and every row as CSV: UTF-8 with BOM, ";" between fields, CRLF between
// lines; fields holding ";", quotes or line breaks are quoted with their quotes doubled.
bool WriteCsv(const SheetModel &model, const QString &path, QString *error = nullptr);

class SheetWindow : public QWidget {
  Q_OBJECT
public:
  explicit SheetWindow(QWidget *parent = nullptr);

  QTableView *Grilla = nullptr;
  QPushButton *CmdExportar = nullptr;
  QPushButton *CmdCopiar = nullptr;
  QLabel *LblFilas = nullptr;
  SheetModel *model() const { return model_; }

  // Reads every row of the view; raises runtime::RuntimeError when the view cannot be read.
  void Cargar(const QString &viewName, const QString &connectionString);
  // The selected cells (their bounding rows and columns) as tab-separated lines.
  QString SelectionText() const;
  void CopiarSeleccion() const;
  // Asks for a file and exports as CSV or .xlsx by its extension; a failure is shown to the operator.
  void Exportar();

protected:
  void keyPressEvent(QKeyEvent *event) override;

private:
  static constexpr int kMaxColumnLetters = 40;
  // Each column as wide as its caption and the rows shown first.
  void ajustarColumnas();
  SheetModel *model_ = nullptr;
  QString vista_;  // the view read, for the spreadsheet's properties
};

// Show sheet: opens the window over the view with the caption; it deletes itself when closed.
// A view that cannot be read is reported to the operator and no window stays open (nullptr).
SheetWindow *ShowSheet(QString &viewName, const QString &connectionString, const QString &caption);

}  // namespace maker
