// zdlv-plain-window FILE SELECT.sql CAPTURE.png: the plainest program that does the delivery
// window's visible job at start-up: one SELECT (already in SQLite's dialect) read straight from the
// file into a vector-backed model, shown in a QTreeView, captured as a PNG. What `zdlv-bench inicio`
// measures the program's start against. Prints the number of rows read.
#include <sqlite3.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPixmap>
#include <QTreeView>
#include <cstdio>

#include "vector_model.h"

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "uso: zdlv-plain-window ARCHIVO.db SELECT.sql CAPTURA.png\n");
    return 2;
  }
  QFile sqlFile(QString::fromLocal8Bit(argv[2]));
  if (!sqlFile.open(QIODevice::ReadOnly)) return 2;
  const QByteArray select = sqlFile.readAll();

  sqlite3 *db = nullptr;
  sqlite3_stmt *rows = nullptr;
  if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, select.constData(), int(select.size()), &rows, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(db));
    sqlite3_close(db);
    return 1;
  }
  QStringList headers;
  const int columns = sqlite3_column_count(rows);
  for (int i = 0; i < columns; ++i) headers << QString::fromUtf8(sqlite3_column_name(rows, i));
  std::vector<QStringList> data;
  while (sqlite3_step(rows) == SQLITE_ROW) {
    QStringList row;
    row.reserve(columns);
    for (int i = 0; i < columns; ++i)
      row << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(rows, i)),
                               sqlite3_column_bytes(rows, i));
    data.push_back(std::move(row));
  }
  sqlite3_finalize(rows);
  sqlite3_close(db);

  bench::VectorModel model(headers);
  model.setRows(std::move(data));
  QTreeView view;
  view.setRootIsDecorated(false);
  view.setUniformRowHeights(true);
  view.setModel(&model);
  view.resize(1242, 640);
  view.show();
  QApplication::processEvents();
  const bool saved = view.grab().save(QString::fromLocal8Bit(argv[3]), "PNG");
  std::printf("%d\n", model.rowCount());
  return saved ? 0 : 1;
}
