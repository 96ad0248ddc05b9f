/*
 * Builds the modal calendar dialog and two helpers around it. ParseDayMonthYear turns day-first
 * text into a QDate. PickDate parses the caller's text, opens the dialog on that day or on today,
 * and on acceptance writes the chosen day back as zero-padded day, month and four-digit year. The
 * calendar follows the regional locale, and OK, Cancel or a day activation close the dialog
 * through accept or reject.
 */
#include "pick_date.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "regional_settings.h"

namespace maker {

PickDateDialog::PickDateDialog(QWidget *parent) : QDialog(parent), calendar_(new QCalendarWidget(this)) {
  setObjectName(QStringLiteral("PickDateDialog"));
  setWindowTitle(QStringLiteral("Seleccione la Fecha"));
  setModal(true);
  calendar_->setObjectName(QStringLiteral("Calendario"));
  calendar_->setLocale(RegionalLocale());
  calendar_->setGridVisible(true);

  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Activation (double-click or Enter on a day) accepts without the OK button; the activated day
  // is already the selection when exec returns.
  connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(calendar_);
  layout->addWidget(buttons);
  calendar_->setFocus();
}

void PickDateDialog::setDate(const QDate &date) {
  calendar_->setSelectedDate(date);
}

QDate PickDateDialog::date() const {
  return calendar_->selectedDate();
}

QDate ParseDayMonthYear(const QString &text) {
  // Day, month and year may be separated by any mix of "/", "." and "-", as in 1/2-2024; a year
  // must have exactly two or four digits, so a three-digit year fails to match.
  static const QRegularExpression pattern(
      QStringLiteral(R"(^\s*([0-9]{1,2})[/.-]([0-9]{1,2})[/.-]([0-9]{2}|[0-9]{4})\s*$)"));
  const QRegularExpressionMatch m = pattern.match(text);
  if (!m.hasMatch()) return {};
  int year = m.captured(3).toInt();
  // Two-digit years as the regional settings usually window them: 00-29 this century, 30-99 the last.
  if (m.captured(3).size() == 2) year += year < 30 ? 2000 : 1900;
  // QDate checks the numbers: "31/02/2024" or a month of 13 gives an invalid date, which PickDate
  // treats like unreadable text.
  return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

bool PickDate(QString &dateText, QWidget *parent) {
  PickDateDialog dialog(parent ? parent : QApplication::activeWindow());
  const QDate current = ParseDayMonthYear(dateText);
  dialog.setDate(current.isValid() ? current : QDate::currentDate());
  // An accepted dialog without a valid selection still counts as cancelled, and dateText is left
  // untouched.
  if (dialog.exec() != QDialog::Accepted || !dialog.date().isValid()) return false;
  dateText = dialog.date().toString(QStringLiteral("dd/MM/yyyy"));
  return true;
}

}  // namespace maker
