/*
 * Starts another program of the suite and hands it the shared connection's server, database, user
 * and password, plus the logged user and the register, so it opens the same session.
 * ParametrosHermano builds that parameter string and LineaComandoMenuExes turns the program
 * reference into a path. MenuExes runs both through the step runner and starts the process
 * detached, with its errors going to the error dialog. ExisteArchivo is a separate
 * open-for-reading test.
 */
#include "sibling_programs.h"

#include <QFile>
#include <QProcess>

#include "db_dll.h"
#include "dialogs.h"
#include "error_dialog.h"
#include "program_dir.h"
#include "startup.h"
#include "step_runner.h"
#include "utility.h"

namespace shell {

namespace {

constexpr long kFileNotFound = 53;

// Either separator counts as a path.
bool TieneRuta(const QString &programa) {
  return programa.contains(QLatin1Char('\\')) || programa.contains(QLatin1Char('/'));
}

}  // namespace

QString ParametrosHermano(const db::DB_Dll &cnn, const QString &parametroAdicional) {
  const Globals &g = G();
  // The password goes in clear and the text begins with a blank, for example " ; @server=S;
  // @dbname=D; ... ; @Caja=1;".
  return QStringLiteral(" ; @server=") + cnn.gServidor + QStringLiteral("; @dbname=") + cnn.gDBName +
         QStringLiteral("; @usuario=") + cnn.gUsuario + QStringLiteral("; @Password=") + cnn.gUserPassWord +
         QStringLiteral("; @ParametroAdicional=") + parametroAdicional +
         QStringLiteral("; orbi@ ; @UsuarioLogeado = ") + g.gUsuarioLogeado + QStringLiteral("; @Caja=") +
         g.gCaja + QStringLiteral(";");
}

LineaComando LineaComandoMenuExes(const QString &programa, const QString &parametros) {
  LineaComando linea;
  linea.parametros = parametros;
  if (TieneRuta(programa)) {
    // Written with Windows separators by the suite; "/" is the separator here.
    linea.programa = programa.mid(6);
    linea.programa.replace(QLatin1Char('\\'), QLatin1Char('/'));
  } else {
    // A bare name has no prefix to strip; only a reference containing "SHELL" is taken to start
    // with it.
    const QString nombre = programa.contains(QLatin1String("SHELL")) ? programa.mid(6) : programa;
    linea.programa = maker::PathWithSeparator(runtime::ProgramDir()) + nombre;
  }
  return linea;
}

void MenuExes(const QString &programa, QString &parametroAdicional, qint64 &idProceso) {
  idProceso = 0;
  LineaComando linea;
  const std::vector<runtime::Step> steps = {
      [&] {
        const qsizetype blanco = parametroAdicional.indexOf(QLatin1Char(' '));
        // With "A B C" the program gets "B C"; a text without a blank stays whole.
        if (blanco >= 0) parametroAdicional = parametroAdicional.mid(blanco + 1);
      },
      [&] {
        linea = LineaComandoMenuExes(programa, ParametrosHermano(db::SharedConnection(), parametroAdicional));
      },
      [&] {
        // One argument: the started program reads its command line as one text.
        qint64 pid = 0;
        // A zero process id also counts as a failed start and raises the file-not-found error,
        // which the dialog's retry answer repeats.
        if (!QProcess::startDetached(linea.programa, {linea.parametros.mid(1)}, {}, &pid) || pid == 0)
          throw runtime::RuntimeError(kFileNotFound, QStringLiteral("File not found: ") + linea.programa);
        idProceso = pid;
      },
      [&] {
        // Only a failed start that was ignored reaches this step with 0; after a real start
        // idProceso is the pid.
        if (idProceso == 0)
          ui::MsgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                     ui::vbCritical, QStringLiteral("Atención"));
      },
  };
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return shell::MostrarError(e, std::nullopt, QStringLiteral("MenuExes"));
  });
}

bool ExisteArchivo(const QString &ruta) {
  QString limpia = ruta;
  limpia.remove(QLatin1Char('"'));
  if (limpia.isEmpty()) return false;
  QFile f(limpia);
  const bool abierto = f.open(QIODevice::ReadOnly);
  return abierto;
}

}  // namespace shell
