#pragma once
// frmAcceso, "Control de Acceso": the login form through which the connection class asks the
// operator for server, database, user, password and platform. It lists the connections registered
// on this workstation ("BASES.TXT") and fills the boxes from the one chosen; "Registrar" tests and
// registers the typed connection, "Crear Acceso Directo" puts a launcher on the desktop.
//   frm_acceso.cpp           layout, the list and its lookups, prompts, accept and cancel
//   register_connection.cpp  CmdRegistrar, ExisteBaseDeDatos, EjecutarCmdRegDB
//   desktop_shortcut.cpp     the desktop launcher
#include <QDialog>
#include <QVariant>

#include "ports.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class frmAcceso : public QDialog {
  Q_OBJECT
public:
  explicit frmAcceso(QWidget *parent = nullptr);

  QListWidget *lstBases = nullptr;
  QGroupBox *framAcceso = nullptr;
  QLineEdit *TxtServidor = nullptr;
  QLineEdit *TxtDbName = nullptr;
  QLineEdit *TxtUserId = nullptr;
  QLineEdit *TxtUserPassword = nullptr;
  QLineEdit *TxtPuerto = nullptr;
  QComboBox *CboPlataformaDB = nullptr;
  QPushButton *bcAceptar = nullptr;
  QPushButton *bcCancelar = nullptr;
  QPushButton *CmdRegistrar = nullptr;
  QPushButton *CmdLineaComando = nullptr;
  bool Aceptar = false;  // true once accepted; read after the modal display

  void Fill(const db::LoginFields &fields);
  db::LoginFields Read() const;

  // Lists the registered connections and selects the first, which fills the boxes.
  void llenarlist();
  // Keeps the server and database of the record named `nombre` (trimmed, letter case counts); no
  // match keeps what was kept before.
  void DatosBase(const QString &nombre);
  // Fills the boxes from the selected entry: server (upper-cased and without its port when it has
  // one), database, port; user and password emptied.
  void AsignarDatosBase();
  // Shows the box's prompt, selected so that typing replaces it, when the box is blank or holds it.
  void MensajeInicial(QLineEdit *ObjTxt);
  // Whether a connection with these parameters opens on the shared connection object.
  bool ExisteBaseDeDatos(const QString &Servidor, const QString &Dbname, const QString &usuario,
                         const QString &Password, const QString &Proveedor);
  // Runs the command line and waits for its end, keeping the windows responsive. False with
  // ErrDevuelto "Error al ejecutar el comando" when it cannot be started.
  bool EjecutarCmdRegDB(const QString &archivo, QString &ErrDevuelto);

  // What DatosBase kept and the port last read.
  const QString &ServidorGuardado() const { return servidor_; }
  const QString &BaseGuardada() const { return baseDatos_; }
  const QVariant &Puerto() const { return puerto_; }

  void reject() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void bcAceptar_Click();
  void CmdRegistrar_Click();
  void CmdLineaComando_Click();

  QString ruta_;
  QString servidor_;
  QString baseDatos_;
  QVariant puerto_;
};

// Registers the form as the connection class's way of asking for the parameters, and the file
// dialog through which it picks a local database file. Cancelling the form ends the program.
void RegisterLoginForm();
