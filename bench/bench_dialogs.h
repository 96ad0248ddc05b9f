#pragma once
// What every bench command needs to run the program's own routines unattended: the demo database's
// parameter string, and a dialog service that reports a dialog on standard error and answers Cancel
// (nobody is there to answer; a bench that shows any dialog measured something else), installed for
// the length of a run that also releases the program's connections at its end; and the delivery
// window opened on the demo's pending documents.
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QString>
#include <QTabWidget>
#include <cstdio>

#include "db_dll.h"
#include "dialogs.h"
#include "document_columns.h"
#include "frm_cec.h"
#include "list_view.h"
#include "startup.h"

namespace bench {

inline const QString kDemoParams = QStringLiteral(
    "@Server=SQLITE; @DbName=DEMO; @Usuario=ADMIN; @Password=; @UsuarioLogeado=ADMIN; @Caja=1;");

class ReportingDialogs : public ui::Dialogs {
public:
  int MsgBox(const QString &prompt, int, const QString &title) override {
    std::fprintf(stderr, "dialogo: %s %s\n", qPrintable(title), qPrintable(prompt));
    ++shown;
    return ui::vbCancel;
  }
  QString InputBox(const QString &prompt, const QString &, const QString &, bool *cancelled) override {
    std::fprintf(stderr, "dialogo: %s\n", qPrintable(prompt));
    ++shown;
    if (cancelled) *cancelled = true;
    return {};
  }
  int shown = 0;
};

// The dialog service for one command's run; at its end, after the windows that used them are gone,
// the shared connections are released and the service uninstalled.
class UnattendedRun : public ReportingDialogs {
public:
  UnattendedRun() { ui::InstallDialogs(this); }
  ~UnattendedRun() override {
    db::ReleaseSharedConnection();
    shell::ReleaseEstadisticasConnection();
    ui::InstallDialogs(nullptr);
  }
  UnattendedRun(const UnattendedRun &) = delete;
  UnattendedRun &operator=(const UnattendedRun &) = delete;
};

// The delivery window loaded on the demo database, its date filter taking the demo's 90 days up to
// `hoy`, on the pending tab.
inline void OpenOnDemoPending(FrmCEC &form, const QDate &hoy) {
  form.Parametros = kDemoParams;
  form.Form_Load();
  form.show();
  form.Campo(QStringLiteral("FECHA_DESDE"))->setText(hoy.addDays(-89).toString(QStringLiteral("dd/MM/yyyy")));
  form.SSTab1->setCurrentIndex(FrmCEC::TabPendientes);
}

// The keys of the first `most` documents of the pending list, one a line as a delivery app would hand
// them over, written to `path`; how many, or -1 when the file cannot be written.
inline long WriteListedKeys(FrmCEC &form, const QString &path, long most) {
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) return -1;
  long n = 0;
  for (; n < form.ListView1->Count() && n < most; ++n)
    out.write((form.ListView1->SubItems(int(n), delivery::Col(delivery::DocumentColumn::TC)) +
               form.ListView1->SubItems(int(n), delivery::Col(delivery::DocumentColumn::IdComprobante)) +
               QLatin1Char('\n'))
                  .toUtf8());
  return n;
}

}  // namespace bench
