// ZDLVcpte: "Control Entregas de Comprobantes". The main window does the start-up when it loads.
//   ZDLVcpte ["@Server=...; @DbName=...; ..."] [--captura FILE.png]
// --captura loads the window, loads the pending documents, saves the window as a PNG and ends.
//   ZDLVcpte listar|marcar|desmarcar|reporte ... (ZDLVcpte --help): the same work without a window.
#include <QApplication>
#include <QCoreApplication>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <cstdio>
#include <memory>

#include "cli.h"
#include "cli_args.h"
#include "dll_display.h"
#include "frm_acceso.h"
#include "frm_cec.h"
#include "whole_file_write.h"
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

// Qt's own notes would mix with what a script reads on standard error: only its failures pass.
void CriticalOnly(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// A verb: its arguments are checked before anything starts; then it runs headless.
int RunVerb(int argc, char **argv, const QStringList &args) {
  const cli::Invocation inv = cli::ParseArguments(args);
  if (!inv.error.isEmpty() || inv.help || inv.verb == cli::Verb::Help) return cli::Run(args, stdout, stderr);
  qInstallMessageHandler(CriticalOnly);
  qputenv("QT_QPA_PLATFORM", "offscreen");  // never a preview or a window: nobody is there
  // Only the printed verbs need fonts; the others start without loading a platform.
  const bool prints = inv.verb == cli::Verb::Reporte || inv.verb == cli::Verb::Hoja;
  std::unique_ptr<QCoreApplication> application =
      prints ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("ZDLVcpte"));
  return cli::Run(args, stdout, stderr);
}

}  // namespace

int main(int argc, char **argv) {
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  if (cli::IsVerbCall(args)) return RunVerb(argc, argv, args);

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
  const QPixmap captura = form.grab();
  const bool saved = runtime::WriteWholeFile(options.captura, [&](QIODevice &out) {
                       return captura.save(&out, "PNG");
                     }).isEmpty();
  form.close();
  if (!saved) {
    std::fprintf(stderr, "No se pudo guardar la captura en %s\n", qPrintable(options.captura));
    return 1;
  }
  return 0;
}
