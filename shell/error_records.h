#pragma once
// Failed statement scripts: the AUX_ERR rows and the script runner that writes them.
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace shell {

// The program's executable name without its extension ("ZDLVcpte").
QString NombreEjecutable();

// Appends one row to AUX_ERR: Proceso, fecha ("dd/mm/yy hh:mm"), Error, Descripcion (first 250
// characters), SQL, PC, usuario. Every failing step is skipped silently (a missing table loses the
// row without a dialog). No password reaches the row.
void GrabarError(const QString &sentencia, qint32 numeroError, const QString &descripcion);

// One error of the connection, as the script runner reports it.
struct ErrorScript {
  long nativo = 0;
  QString descripcion;
};
// "native : description" CR LF for one error; with several, one such line for each but the last
// (the servers close a failed batch with a general item that says nothing of its own).
QString TextoErroresScript(const QList<ErrorScript> &errores);

// The outcome of GActualizarDatoScript.
struct ResultadoScript {
  bool HuboError = false;
  qint32 ErrorNativo = 0;  // the first error's native number; 0 without error
  QString Script;          // the text that was sent
  QString Mensaje;         // the error text, or the server's description alone (see below)
};

// Runs the non-blank statements as one transaction on the shared connection: "BEGIN TRANSACTION",
// the statements, then "COMMIT TRANSACTION", or on any error "ROLLBACK TRANSACTION", a row in
// AUX_ERR and, with MostrarMensaje, the error text in a message box "Aviso al Operador!". With
// TratarDuplicado and a duplicate key (2627), or TratarReferencia and a reference error (547),
// Mensaje gets only the server's description and nothing is shown. Only blank statements: nothing
// is sent.
ResultadoScript GActualizarDatoScript(const QStringList &Sentencias, bool TratarDuplicado = false,
                                      bool TratarReferencia = false, bool MostrarMensaje = true);

}  // namespace shell
