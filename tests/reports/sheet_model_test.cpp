// The sheet's model: rows handed out in batches, sorting by value, and the CSV a spreadsheet opens.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include "currency.h"
#include "maker_test_support.h"
#include "qt_gtest.h"
#include "sheet.h"

namespace {

QList<QList<QVariant>> Rows(int n) {
  QList<QList<QVariant>> rows;
  for (int i = 0; i < n; ++i)
    rows << QList<QVariant>{QStringLiteral("C%1").arg(n - i), double(i) / 4,
                            QDate(2026, 1, 1).addDays(i % 7)};
  return rows;
}

}  // namespace

TEST(SheetModel, HandsTheRowsOutInBatchesAndSortsThemAllByValue) {
  PinnedLocale es(QStringLiteral("es_AR"));
  maker::SheetModel model;
  model.load({QStringLiteral("Cuenta"), QStringLiteral("Importe"), QStringLiteral("Fecha")}, Rows(1200));
  EXPECT_EQ(model.rowCount(), maker::SheetModel::kBatch);
  EXPECT_EQ(model.totalRows(), 1200);
  ASSERT_TRUE(model.canFetchMore({}));
  model.fetchMore({});
  model.fetchMore({});
  EXPECT_EQ(model.rowCount(), 1200);
  EXPECT_FALSE(model.canFetchMore({}));
  // The tester fetches more rows from inside its own reset checks, so it watches once all are out.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("0,5"));
  EXPECT_EQ(model.data(model.index(2, 2)).toString(), QStringLiteral("03/01/2026"));
  EXPECT_EQ(model.data(model.index(2, 1), Qt::TextAlignmentRole).toInt() & Qt::AlignRight, Qt::AlignRight);

  // Numbers by value, not by text ("10" after "9").
  model.sort(1, Qt::DescendingOrder);
  EXPECT_EQ(model.text(0, 1), QStringLiteral("299,75"));
  EXPECT_EQ(model.text(1199, 1), QStringLiteral("0"));
  // Texts with their digits: "C10" before "C2" as text, ignoring letter case.
  model.sort(0, Qt::AscendingOrder);
  EXPECT_EQ(model.text(0, 0), QStringLiteral("C1"));
  EXPECT_EQ(model.text(1, 0), QStringLiteral("C10"));
  // Dates by date; equal dates keep the order they had.
  model.sort(2, Qt::AscendingOrder);
  EXPECT_EQ(model.text(0, 2), QStringLiteral("01/01/2026"));
  EXPECT_EQ(model.text(model.totalRows() - 1, 2), QStringLiteral("07/01/2026"));
}

TEST(SheetModel, WritesCsvWithBomSemicolonsAndQuotedFields) {
  PinnedLocale es(QStringLiteral("es_AR"));
  maker::SheetModel model;
  model.load({QStringLiteral("Nombre"), QStringLiteral("Importe"), QStringLiteral("Nota")},
             {{QStringLiteral("Pérez; Hnos."), QVariant::fromValue(runtime::Currency::fromDouble(1234.5)),
               QVariant()},
              {QStringLiteral("Dice \"hola\""), 2, QStringLiteral("dos\nlíneas")},
              {QStringLiteral("simple"), QVariant::fromValue(nullptr), QStringLiteral("x")}});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("repartos.csv"));
  ASSERT_TRUE(maker::WriteCsv(model, path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF"
                                       "Nombre;Importe;Nota\r\n"
                                       "\"Pérez; Hnos.\";1234,5;\r\n"
                                       "\"Dice \"\"hola\"\"\";2;\"dos\nlíneas\"\r\n"
                                       "simple;;x\r\n"));
  QString error;
  EXPECT_FALSE(maker::WriteCsv(model, dir.filePath(QStringLiteral("no/existe/x.csv")), &error));
  EXPECT_FALSE(error.isEmpty());
}
