// ZDLVcpte: "Control Entregas de Comprobantes". The main window does the start-up when it loads.
//   ZDLVcpte ["@Server=...; @DbName=...; ..."] [--captura FILE.png]
// --captura loads the window, loads the pending documents, saves the window as a PNG and ends.
#include <QApplication>
#include <QCoreApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>

#include "dll_display.h"
#include "frm_acceso.h"
#include "frm_cec.h"
#include "widget_dialogs.h"

namespace {

struct Options {
  QString parametros;  // the parameter string
  QString captura;     // PNG to save, or empty
  bool error = false;
};

// The parameter string is what is not an option. Launchers that do not quote it pass it as several
// arguments; they are joined again.
Options ReadOptions(const QStringList &args) {
  Options o;
  QStringList parametros;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString &a = args[i];
    if (a == QLatin1String("--captura")) {
      if (i + 1 >= args.size()) o.error = true;
      o.captura = args.value(++i);
    } else if (a.startsWith(QLatin1String("--"))) {
      o.error = true;
    } else {
      parametros.append(a);
    }
  }
  o.parametros = parametros.join(QLatin1Char(' '));
  return o;
}

}  // namespace

int main(int argc, char **argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("ZDLVcpte"));
  const Options options = ReadOptions(QCoreApplication::arguments());
  if (options.error) {
    std::fprintf(stderr, "uso: ZDLVcpte [\"@Server=...; @DbName=...; ...\"] [--captura ARCHIVO.png]\n");
    return 2;
  }

  ui::WidgetDialogs dialogs;
  ui::InstallDialogs(&dialogs);
  RegisterLoginForm();
  banner::RegisterBanner();

  FrmCEC form;
  form.Parametros = options.parametros;
  form.Form_Load();
  form.show();
  if (options.captura.isEmpty()) return application.exec();

  QCoreApplication::processEvents();
  form.SSTab1->setCurrentIndex(FrmCEC::TabPendientes);
  form.CmdGenerar->click();
  QCoreApplication::processEvents();
  const bool saved = form.grab().save(options.captura, "PNG");
  form.close();
  if (!saved) {
    std::fprintf(stderr, "No se pudo guardar la captura en %s\n", qPrintable(options.captura));
    return 1;
  }
  return 0;
}
