#pragma once
// The verbs without a window: ZDLVcpte run as a process on a demo database in a fresh program
// directory, the database read straight through SQLite afterwards.
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "../delivery/frm_cec_fixture.h"
#include "../demo/sqlite_probe.h"
#include "document_columns.h"
#include "list_view.h"
#include "query_documents.h"

namespace clitest {

using delivery::Col;
using delivery::DocumentColumn;

inline const QString kDesde = QStringLiteral("01/12/2025");

struct Result {
  int status = -1;
  QString out, err;
};

// What a started program said and how it ended, once it has; a run past two minutes is killed and
// ends with -1.
inline Result Finished(QProcess &p) {
  Result r;
  if (!p.waitForFinished(120000)) {
    p.kill();
    p.waitForFinished();
    return r;
  }
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

class CliTest : public FrmCecTest {
protected:
  void SetUp() override {
    FrmCecTest::SetUp();
    program = dir.file(QStringLiteral("ZDLVcpte"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZDLVCPTE_EXE), program));
    database = dir.file(QStringLiteral("DEMO.db"));
  }

  // `prepare` sets up the process before it starts (its environment, its limits).
  Result run(const QStringList &args, const QByteArray &input = {},
             const std::function<void(QProcess &)> &prepare = {}) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    if (prepare) prepare(p);
    p.start(program, args);
    p.write(input);
    p.closeWriteChannel();
    return Finished(p);
  }

  QString keyFile(const QStringList &lines) {
    const QString path = dir.file(QStringLiteral("claves.txt"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(lines.join(QLatin1Char('\n')).toUtf8());
    return path;
  }

  // Every document row: key -> (stamp, date) and the rest of its columns.
  QMap<QString, QVariantList> Documents() const {
    QMap<QString, QVariantList> docs;
    SqliteProbe probe(database);
    for (const QVariantList &row : probe.Rows(QStringLiteral("SELECT * FROM MV_CPTE")))
      docs.insert(row.value(0).toString() + QLatin1Char('|') + row.value(1).toString(), row);
    return docs;
  }
  // (TC, IdComprobante) of the pending or delivered documents whose number no other document has.
  QList<QPair<QString, QString>> Unique(bool delivered, int n) const {
    SqliteProbe probe(database);
    QList<QPair<QString, QString>> docs;
    const QString sql = QStringLiteral(
                            "SELECT TC, IdComprobante FROM MV_CPTE a WHERE FechaEntCpte IS %1 NULL AND "
                            "(SELECT COUNT(*) FROM MV_CPTE b WHERE b.IdComprobante = a.IdComprobante) = 1 "
                            "ORDER BY Fecha LIMIT %2")
                            .arg(delivered ? QStringLiteral("NOT") : QString())
                            .arg(n);
    for (const QVariantList &row : probe.Rows(sql)) docs.append({row[0].toString(), row[1].toString()});
    return docs;
  }
  QVariantList Stamps(const QPair<QString, QString> &d) const {
    SqliteProbe probe(database);
    const QList<QVariantList> rows = probe.Rows(
        QStringLiteral(
            "SELECT FechaEntCpte, fechaentrega FROM MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'")
            .arg(d.first, d.second));
    return rows.value(0);
  }
  static QString Key(const QPair<QString, QString> &d) { return d.first + QLatin1Char('|') + d.second; }
  QByteArray FileHash() const {
    QFile f(database);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
  }

  // The rows the screen lists for the tab and date-from, each cell trimmed, in the list's order.
  QList<QStringList> ScreenRows(int tab, const QString &desde, const QString &vendedorDesde = {},
                                const QString &vendedorHasta = {}) {
    FrmCEC &f = loaded();
    f.Campo(QStringLiteral("FECHA_DESDE"))->setText(desde);
    f.Campo(QStringLiteral("VENDEDOR_DESDE"))->setText(vendedorDesde);
    f.Campo(QStringLiteral("VENDEDOR_HASTA"))->setText(vendedorHasta);
    f.SSTab1->setCurrentIndex(tab);
    f.CmdGenerar->click();
    ui::ListView *lv = tab == FrmCEC::TabPendientes ? f.ListView1 : f.ListView2;
    QList<QStringList> rows;
    for (int r = 0; r < lv->Count(); ++r) {
      QStringList cells;
      for (int c = Col(DocumentColumn::TC); c < delivery::kDocumentColumnCount; ++c)
        cells << lv->SubItems(r, c).trimmed();
      rows << cells;
    }
    form->close();
    form.reset();
    db::ReleaseSharedConnection();
    shell::ReleaseEstadisticasConnection();
    return rows;
  }

  QString program, database;
};

// A CSV of ";"-separated fields, quoted fields with their quotes doubled.
// The cells of listed rows that the screen's list shows (listar adds the kilos and cubic metres).
inline QList<QStringList> ScreenColumns(QList<QStringList> rows) {
  for (QStringList &row : rows) row = row.mid(0, delivery::kDocumentColumnCount - 1);
  return rows;
}

inline QList<QStringList> ParseCsv(const QString &text) {
  QList<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (quoted) {
      if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
        field += c;
        ++i;
      } else if (c == QLatin1Char('"')) {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == QLatin1Char('"')) {
      quoted = true;
    } else if (c == QLatin1Char(';')) {
      row << field;
      field.clear();
    } else if (c == QLatin1Char('\n')) {
      row << field;
      rows << row;
      row.clear();
      field.clear();
    } else {
      field += c;
    }
  }
  return rows;
}

}  // namespace clitest
