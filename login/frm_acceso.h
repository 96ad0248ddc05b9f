#pragma once
// frmAcceso, "Control de Acceso": the login form through which the connection class asks the
// operator for server, database, user, password and platform.
#include <QDialog>

#include "ports.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class frmAcceso : public QDialog {
  Q_OBJECT
public:
  explicit frmAcceso(QWidget *parent = nullptr);

  QLineEdit *TxtServidor = nullptr;
  QLineEdit *TxtDbName = nullptr;
  QLineEdit *TxtUserId = nullptr;
  QLineEdit *TxtUserPassword = nullptr;
  QComboBox *CboPlataformaDB = nullptr;
  QPushButton *bcAceptar = nullptr;
  QPushButton *bcCancelar = nullptr;
  bool Aceptar = false;

  void Fill(const db::LoginFields &fields);
  db::LoginFields Read() const;

private:
  void bcAceptar_Click();
  void bcCancelar_Click();
};

// Registers the form as the connection class's way of asking for the parameters, and the file
// dialog through which it picks a local database file.
void RegisterLoginForm();
