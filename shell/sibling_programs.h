#pragma once
// The suite's programs hand the open connection to each other on the command line: MenuExes starts
// a sibling program with the parameter string that start-up reads, so it opens the same database as
// the same user without asking.
#include <QString>
#include <QtGlobal>

namespace db {
class DB_Dll;
}

namespace shell {

// What MenuExes starts: the program's path and the parameter string handed to it (its leading
// blank separates it from the program on the command line).
struct LineaComando {
  QString programa;
  QString parametros;
  QString texto() const { return programa + parametros; }
};

// The parameter string for a sibling program, from the connection's current values.
QString ParametrosHermano(const db::DB_Dll &cnn, const QString &parametroAdicional);

// The command line for the program reference: "SHELL:NAME" (or a bare name) in the program's
// directory, or a full path after "SHELL:" when the reference holds a path separator.
LineaComando LineaComandoMenuExes(const QString &programa, const QString &parametros);

// Starts the program detached. parametroAdicional loses everything up to and including its first
// blank (the caller's text too); idProceso gets the started process id, 0 when it did not start.
// A program that cannot be started goes to the error dialog ("MenuExes"): retry tries again,
// ignore goes on to the "Opcion no Implementada!" message, anything else leaves.
void MenuExes(const QString &programa, QString &parametroAdicional, qint64 &idProceso);

// Whether the file can be opened for reading; double quotes in the path are ignored.
bool ExisteArchivo(const QString &ruta);

}  // namespace shell
