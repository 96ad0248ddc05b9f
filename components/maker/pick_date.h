#pragma once
// pick date: a modal calendar that takes and gives back a date as "dd/mm/yyyy".
#include <QDate>
#include <QDialog>
#include <QString>

class QCalendarWidget;

namespace maker {

// The calendar dialog (object name "PickDateDialog", calendar "Calendario"). Double-click or Enter
// on a day accepts it.
class PickDateDialog : public QDialog {
  Q_OBJECT
public:
  explicit PickDateDialog(QWidget *parent = nullptr);
  void setDate(const QDate &date);
  QDate date() const;
  QCalendarWidget *calendar() const { return calendar_; }

private:
  QCalendarWidget *calendar_;
};

// Reads "d/m/yyyy" (also with two-digit years, "-" or "." as separators); an invalid date otherwise.
QDate ParseDayMonthYear(const QString &text);

// Shows the calendar on the date of `dateText` (today when it holds none). Accepting writes the chosen
// day into `dateText` as "dd/mm/yyyy" and returns true; cancelling leaves it unchanged.
bool PickDate(QString &dateText, QWidget *parent = nullptr);

}  // namespace maker
