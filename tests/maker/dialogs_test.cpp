// The maker's own dialogs: pick date and the file dialog, driven as the operator would.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QTableView>
#include <QTest>

#include "file_dialog.h"
#include "maker_test_support.h"
#include "no_window_left.h"
#include "pick_date.h"
#include "qt_gtest.h"
#include "temp_program_dir.h"

using maker::PickDateDialog;

namespace {
class MakerDialogs : public ::testing::Test {
protected:
  // Each test must close every dialog it opened.
  void TearDown() override { ExpectNoWindowLeftOpen(); }
};
}  // namespace

TEST_F(MakerDialogs, PickDateAcceptedGivesTheChosenDay) {
  QString text = "15/03/2024";
  bool shown = false;
  QDate shownDate;
  // The lambda drives the dialog while PickDate waits on it, and shown records that the lambda
  // ran.
  WhenModal<PickDateDialog>(
      [&](PickDateDialog *d) {
        shownDate = d->date();
        d->setDate(QDate(2024, 4, 20));
        d->accept();
      },
      &shown);
  EXPECT_TRUE(maker::PickDate(text));
  EXPECT_TRUE(shown);
  // The dialog opens on the day read from the text, and the chosen day is written back as
  // dd/MM/yyyy.
  EXPECT_EQ(shownDate, QDate(2024, 3, 15));
  EXPECT_EQ(text, "20/04/2024");
}

TEST_F(MakerDialogs, PickDateEnterOnTheCalendarAccepts) {
  // The two-digit year 24 is read as 2024. Right moves one day on, and Return on the calendar
  // accepts.
  QString text = "1/2/24";
  bool shown = false;
  WhenModal<PickDateDialog>(
      [&](PickDateDialog *d) {
        QTest::keyClick(d->calendar()->findChild<QTableView *>(), Qt::Key_Right);
        QTest::keyClick(d->calendar()->findChild<QTableView *>(), Qt::Key_Return);
      },
      &shown);
  EXPECT_TRUE(maker::PickDate(text));
  EXPECT_TRUE(shown);
  EXPECT_EQ(text, "02/02/2024");
}

TEST_F(MakerDialogs, PickDateCancelledLeavesTheTextAlone) {
  // A rejected dialog returns false and leaves valid, empty and unreadable text as it was.
  for (const QString original : {"15/03/2024", "", "no es fecha"}) {
    QString text = original;
    bool shown = false;
    WhenModal<PickDateDialog>(
        [](PickDateDialog *d) {
          d->setDate(QDate(2020, 1, 1));
          d->reject();
        },
        &shown);
    EXPECT_FALSE(maker::PickDate(text));
    EXPECT_TRUE(shown);
    EXPECT_EQ(text, original);
  }
}

TEST_F(MakerDialogs, PickDateWithoutADateStartsOnToday) {
  // 31/02 is no real day, so the dialog starts on today, and accepting writes today.
  QString text = "31/02/2024";
  bool shown = false;
  WhenModal<PickDateDialog>([](PickDateDialog *d) { d->accept(); }, &shown);
  EXPECT_TRUE(maker::PickDate(text));
  EXPECT_EQ(text, QDate::currentDate().toString("dd/MM/yyyy"));
}

TEST(ParseDayMonthYear, ReadsDayFirstDates) {
  // The cases accept '/', '-' or '.' as separators and trim surrounding spaces. Years 24 and 95
  // become 2024 and 1995. An impossible day, a year-first date or a missing year gives a null
  // QDate.
  const std::pair<QString, QDate> cases[] = {
      {"15/03/2024", QDate(2024, 3, 15)},
      {"1/2/2024", QDate(2024, 2, 1)},
      {" 01-02-24 ", QDate(2024, 2, 1)},
      {"5.6.95", QDate(1995, 6, 5)},
      {"31/02/2024", QDate()},
      {"", QDate()},
      {"2024-03-15", QDate()},
      {"15/03", QDate()},
  };
  for (const auto &[text, date] : cases)
    EXPECT_EQ(maker::ParseDayMonthYear(text), date) << text.toStdString();
}

TEST(FileDialogFilter, BecomesThePlatformForm) {
  // Each "description|patterns" pair becomes "description (patterns)", joined by ";;". Every
  // extension is added in the other letter case too, "*.*" stays as it is, and the space before
  // '|' is trimmed. Text without a pattern gives nothing.
  const std::pair<QString, QString> cases[] = {
      {"Base de Datos de Microsoft Access |*.MDB", "Base de Datos de Microsoft Access (*.MDB *.mdb)"},
      {"Texto|*.txt;*.log|Todos|*.*", "Texto (*.txt *.TXT *.log *.LOG);;Todos (*.*)"},
      {"", ""},
      {"sin patron", ""},
  };
  for (const auto &[vb, qt] : cases) EXPECT_EQ(maker::FileDialog::PlatformFilter(vb), qt);
}

TEST_F(MakerDialogs, FileDialogChosenAndCancelled) {
  TempProgramDir dir;
  {
    QFile f(dir.file("EMPRESA.MDB"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  maker::FileDialog dialog;
  dialog.SetDialogTitle("Buscar Base de Datos");
  dialog.SetFileFilter("Base de Datos de Microsoft Access |*.MDB");

  bool shown = false;
  QString title, filter;
  WhenModal<QFileDialog>(
      [&](QFileDialog *d) {
        title = d->windowTitle();
        filter = d->nameFilters().join(";;");
        d->selectFile(dir.file("EMPRESA.MDB"));
        QMetaObject::invokeMethod(d, "accept");
      },
      &shown);
  dialog.ShowOpenDialog();
  EXPECT_TRUE(shown);
  EXPECT_EQ(title, "Buscar Base de Datos");
  EXPECT_EQ(filter, "Base de Datos de Microsoft Access (*.MDB *.mdb)");
  EXPECT_FALSE(dialog.WasCancelled());
  EXPECT_EQ(dialog.ChosenFileName(), dir.file("EMPRESA.MDB"));

  // The same FileDialog is reused. A cancel reports WasCancelled and an empty name, even after an
  // earlier pick.
  shown = false;
  WhenModal<QFileDialog>([](QFileDialog *d) { d->reject(); }, &shown);
  dialog.ShowOpenDialog();
  EXPECT_TRUE(shown);
  EXPECT_TRUE(dialog.WasCancelled());
  EXPECT_EQ(dialog.ChosenFileName(), "");
}
