#include "frm_acceso.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "file_dialog.h"

namespace {
// The maker's file dialog behind the connection class's port (picking an Access database).
class MakerFileDialog : public db::FileDialogPort {
public:
  void setDialogTitle(const QString &title) override { dialog_.SetDialogTitle(title); }
  void setFilter(const QString &filter) override { dialog_.SetFileFilter(filter); }
  void showOpen() override { dialog_.ShowOpenDialog(); }
  QString fileName() const override { return dialog_.ChosenFileName(); }
  bool cancelled() const override { return dialog_.WasCancelled(); }

private:
  maker::FileDialog dialog_;
};

QLineEdit *makeBox(QWidget *parent, const char *name, const QString &tip) {
  auto *box = new QLineEdit(parent);
  box->setObjectName(QLatin1String(name));
  box->setToolTip(tip);
  return box;
}
}  // namespace

frmAcceso::frmAcceso(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAcceso"));
  setWindowTitle(QStringLiteral("Control de Acceso"));
  setModal(true);

  TxtServidor = makeBox(this, "TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
  TxtDbName = makeBox(this, "TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
  TxtUserId = makeBox(this, "TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
  TxtUserPassword = makeBox(this, "TxtUserPassword", QStringLiteral("Ingrese la contraseña"));
  TxtUserPassword->setEchoMode(QLineEdit::Password);
  CboPlataformaDB = new QComboBox(this);
  CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
  CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});

  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("Servidor"), TxtServidor);
  form->addRow(QStringLiteral("Base de Datos"), TxtDbName);
  form->addRow(QStringLiteral("Usuario"), TxtUserId);
  form->addRow(QStringLiteral("Contraseña"), TxtUserPassword);
  form->addRow(QStringLiteral("Plataforma"), CboPlataformaDB);

  auto *buttons = new QDialogButtonBox(this);
  bcAceptar = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
  bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
  bcAceptar->setDefault(true);
  bcCancelar = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
  bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
  connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
  connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::bcCancelar_Click);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  setMinimumWidth(380);
}

void frmAcceso::Fill(const db::LoginFields &fields) {
  TxtDbName->setText(fields.TxtDbName);
  TxtServidor->setText(fields.TxtServidor);
  TxtUserId->setText(fields.TxtUserId);
  TxtUserPassword->setText(fields.TxtUserPassword);
  CboPlataformaDB->setCurrentIndex(fields.CboPlataformaDB);
}

db::LoginFields frmAcceso::Read() const {
  db::LoginFields fields;
  fields.TxtDbName = TxtDbName->text();
  fields.TxtServidor = TxtServidor->text();
  fields.TxtUserId = TxtUserId->text();
  fields.TxtUserPassword = TxtUserPassword->text();
  fields.CboPlataformaDB = CboPlataformaDB->currentIndex();
  fields.Aceptar = Aceptar;
  return fields;
}

void frmAcceso::bcAceptar_Click() {
  Aceptar = true;
  accept();
}

void frmAcceso::bcCancelar_Click() {
  Aceptar = false;
  reject();
}

void RegisterLoginForm() {
  db::SetLoginPrompt([](db::LoginFields &fields) {
    frmAcceso form;
    form.Fill(fields);
    form.exec();
    fields = form.Read();
  });
  db::SetFileDialogFactory([] { return std::make_shared<MakerFileDialog>(); });
}
