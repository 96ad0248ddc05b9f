#pragma once
// Another workstation's lock, told to the operator: while a statement waits for it, the progress
// banner (when it is up) and the progress port (the window's status bar, the command line) say so
// with the seconds waited.
#include <QString>

namespace db {

// The text of the wait, as the progress port gets it; a reporter tells it apart by this text.
QString EsperaBloqueoTexto();

// The banner's line: "Esperando a otra estación de trabajo: 12 de 90 segundos".
QString EsperaBloqueoLinea(int segundos, int limite);

// Sends the waits of every connection to the banner and the progress port from now on. Called
// when a connection object is made; once is enough.
void AvisarEsperasDeBloqueo();

}  // namespace db
