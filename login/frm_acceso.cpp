/*
 * Builds and runs the login dialog through which the connection class obtains its parameters. The
 * constructor lays out the list of registered connections beside the boxes and wires the buttons,
 * the list signals and the prompt handling. It then centres the window and fills the list from the
 * registry. Choosing a list entry goes through AsignarDatosBase, which has DatosBase look that
 * name up in the registry file and then copies server, database and port into the boxes.
 * RegisterLoginForm installs the dialog as the login prompt: it fills the caller's fields in,
 * shows the dialog modally and reads the fields and the Aceptar flag back.
 */
#include "frm_acceso.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <iterator>

#include "connection_registry.h"
#include "desktop_shortcut.h"
#include "dialogs.h"
#include "error_dialog.h"
#include "file_dialog.h"
#include "sibling_programs.h"
#include "step_runner.h"
#include "utility.h"

namespace {
// The maker's file dialog behind the connection class's port (picking an Access database).
class MakerFileDialog : public db::FileDialogPort {
public:
  // Each port call is forwarded to the one maker::FileDialog this object owns. That single
  // instance keeps the chosen name and the cancel state between showOpen and the reads that
  // follow.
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

QLabel *labelFor(const QString &text, QWidget *buddy) {
  auto *label = new QLabel(text);
  label->setBuddy(buddy);
  return label;
}

// Prompts are chosen by object name. TxtUserPassword has no entry here, so its prompt is empty and
// MensajeInicial only blanks that box.
QString promptOf(const QLineEdit *box) {
  const QString name = box->objectName();
  if (name == QLatin1String("TxtUserId")) return QStringLiteral("Ingrese el usuario");
  if (name == QLatin1String("TxtDbName")) return QStringLiteral("ingrese el nombre de la base de datos");
  if (name == QLatin1String("TxtServidor"))
    return QStringLiteral("ingrese el nombre del servidor e instancia");
  return QString();
}
}  // namespace

frmAcceso::frmAcceso(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmAcceso"));
  setWindowTitle(QStringLiteral("Control de Acceso"));
  setModal(true);

  lstBases = new QListWidget(this);
  lstBases->setObjectName(QStringLiteral("lstBases"));
  framAcceso = new QGroupBox(QStringLiteral("Complete los datos de conexion"), this);
  framAcceso->setObjectName(QStringLiteral("framAcceso"));

  TxtServidor =
      makeBox(framAcceso, "TxtServidor", QStringLiteral("ingrese el nombre del servidor e instancia"));
  TxtDbName = makeBox(framAcceso, "TxtDbName", QStringLiteral("ingrese el nombre de la base de datos"));
  TxtUserId = makeBox(framAcceso, "TxtUserId", QStringLiteral("Ingrese el nombre de usuario"));
  TxtUserPassword = makeBox(framAcceso, "TxtUserPassword", QStringLiteral("Ingrese la contraseña"));
  TxtUserPassword->setEchoMode(QLineEdit::Password);
  TxtPuerto = makeBox(framAcceso, "TxtPuerto", QStringLiteral("Ingrese el Puerto "));
  // 1433 stays only until an entry is chosen. AsignarDatosBase then writes the kept port, which is
  // empty if no port has been read yet.
  TxtPuerto->setText(QStringLiteral("1433"));
  CboPlataformaDB = new QComboBox(framAcceso);
  CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
  CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});

  auto *form = new QFormLayout(framAcceso);
  form->addRow(labelFor(QStringLiteral("&Servidor"), TxtServidor), TxtServidor);
  form->addRow(labelFor(QStringLiteral("&Base de Datos"), TxtDbName), TxtDbName);
  form->addRow(labelFor(QStringLiteral("&Usuario"), TxtUserId), TxtUserId);
  form->addRow(labelFor(QStringLiteral("C&ontraseña"), TxtUserPassword), TxtUserPassword);
  form->addRow(labelFor(QStringLiteral("&Puerto"), TxtPuerto), TxtPuerto);
  form->addRow(labelFor(QStringLiteral("P&lataforma"), CboPlataformaDB), CboPlataformaDB);

  bcAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
  bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
  bcAceptar->setDefault(true);
  bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
  bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
  CmdRegistrar = new QPushButton(QStringLiteral("&Registrar"), this);
  CmdRegistrar->setObjectName(QStringLiteral("CmdRegistrar"));
  // With auto-default off, Enter still goes to Aceptar while these buttons have focus.
  CmdRegistrar->setAutoDefault(false);
  CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso &Directo"), this);
  CmdLineaComando->setObjectName(QStringLiteral("CmdLineaComando"));
  CmdLineaComando->setAutoDefault(false);

  auto *listColumn = new QVBoxLayout;
  listColumn->addWidget(labelFor(QStringLiteral("Cone&xiones registradas"), lstBases));
  listColumn->addWidget(lstBases);
  auto *top = new QHBoxLayout;
  top->addLayout(listColumn, 1);
  top->addWidget(framAcceso, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(CmdRegistrar);
  buttons->addWidget(CmdLineaComando);
  buttons->addStretch();
  buttons->addWidget(bcAceptar);
  buttons->addWidget(bcCancelar);
  auto *layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);

  // From the boxes to the buttons; the list last, it is reached with its mnemonic.
  QWidget *order[] = {TxtServidor, TxtDbName,  TxtUserId,    TxtUserPassword, TxtPuerto, CboPlataformaDB,
                      bcAceptar,   bcCancelar, CmdRegistrar, CmdLineaComando, lstBases};
  // setTabOrder links each widget to the next one in the array, so the tab chain runs in array
  // order.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::bcAceptar_Click);
  connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::reject);
  connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
  connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CmdLineaComando_Click);
  // currentRowChanged gives -1 when the list is cleared, and that row fills nothing.
  connect(lstBases, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0) AsignarDatosBase();
  });
  // Clicking the row that is already current does not change it, so itemClicked also fills the
  // boxes.
  connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
  connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
    AsignarDatosBase();
    bcAceptar_Click();
  });
  for (QLineEdit *box : {TxtDbName, TxtServidor, TxtUserPassword})
    connect(box, &QLineEdit::textChanged, this, [this, box] { MensajeInicial(box); });
  // TxtUserId gets its prompt on focus through the filter rather than on text change. Key presses
  // on the list are watched too.
  TxtUserId->installEventFilter(this);
  lstBases->installEventFilter(this);

  // Form_Load.
  setMinimumWidth(560);
  adjustSize();
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Example: with an available area of 1920 by 1040 at (0, 0) and a dialog of 560 by 400, the
    // dialog is placed at (680, 320).
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  // Filling the list selects its first row, which fills the boxes. The prompts are applied
  // afterwards, only to whatever is still blank.
  llenarlist();
  for (QLineEdit *box : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(box);
  TxtUserId->setFocus();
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

void frmAcceso::llenarlist() {
  QList<login::RegistryRecord> records;
  bool sinArchivo = false;
  const std::vector<runtime::Step> steps = {
      [&] { ruta_ = login::RegistryPath(); },
      [&] {
        // A file that cannot be read (no read right, a folder of that name) lists nothing.
        sinArchivo = !shell::ExisteArchivo(ruta_);
        if (sinArchivo) lstBases->clear();
      },
      [&] {
        // The file was missing and the list has already been cleared, so there is nothing to read.
        if (sinArchivo) return;
        lstBases->clear();
        // Entries with a blank name are read but not listed, so the list rows and the records need
        // not match by index.
        records = login::ReadRegistry(ruta_);
        for (const login::RegistryRecord &r : records)
          if (!r.nombre.trimmed().isEmpty()) lstBases->addItem(r.nombre);
      },
      [&] {
        // After a clear the current row is -1, so selecting row 0 always emits currentRowChanged,
        // and that fills the boxes from the entry.
        if (lstBases->count() > 0) lstBases->setCurrentRow(0);
      },
  };
  // Errors from the steps are handed to shell::MostrarError under the name FormLoad.
  runtime::RunSteps(steps, [](const runtime::RuntimeError &e) {
    return shell::MostrarError(e, std::nullopt, QStringLiteral("FormLoad"));
  });
}

void frmAcceso::DatosBase(const QString &nombre) {
  runtime::RunSteps({[&] {
                      // The registry is read again on every lookup, so a line registered since the
                      // list was filled is found. The first matching name wins.
                      const QString buscado = nombre.trimmed();
                      for (const login::RegistryRecord &r : login::ReadRegistry(login::RegistryPath()))
                        if (r.nombre.trimmed() == buscado) {
                          servidor_ = r.servidor;
                          baseDatos_ = r.baseDatos;
                          return;
                        }
                    }},
                    [](const runtime::RuntimeError &e) {
                      maker::ErrorDialog(e);
                      return runtime::AnswerLeave;
                    });
}

void frmAcceso::AsignarDatosBase() {
  const QListWidgetItem *item = lstBases->currentItem();
  if (!item) return;
  DatosBase(item->text().trimmed());
  QString servidor = servidor_;
  // Example: the server "srv\sql:1500" gives puerto_ "1500" and the box "SRV\SQL". Without a colon
  // the server is shown as stored, not upper-cased.
  const qsizetype colon = servidor.indexOf(QLatin1Char(':'));
  if (colon >= 0) {
    puerto_ = servidor.mid(colon + 1);
    servidor = servidor.left(colon).toUpper();
  }
  TxtServidor->setText(servidor);
  TxtUserId->setText(QString());
  TxtUserPassword->setText(QString());
  TxtDbName->setText(baseDatos_);
  // Empty until some entry named a port; afterwards the last port read stays.
  TxtPuerto->setText(puerto_.toString());
}

void frmAcceso::MensajeInicial(QLineEdit *ObjTxt) {
  const QString prompt = promptOf(ObjTxt);
  const QString text = ObjTxt->text();
  if (!text.trimmed().isEmpty() && text != prompt) return;
  // Signals are blocked so that setting the prompt does not fire textChanged and call this method
  // again.
  const QSignalBlocker quiet(ObjTxt);
  ObjTxt->setText(prompt);
  QPalette colours = ObjTxt->palette();
  colours.setColor(QPalette::Text, QColor(2, 0, 0));
  ObjTxt->setPalette(colours);
  ObjTxt->setSelection(0, int(prompt.trimmed().size()));
  ObjTxt->update();
}

bool frmAcceso::eventFilter(QObject *watched, QEvent *event) {
  if (watched == TxtUserId && event->type() == QEvent::FocusIn) MensajeInicial(TxtUserId);
  // Any key on the list fills the boxes, also one that leaves the row where it was.
  if (watched == lstBases && event->type() == QEvent::KeyPress) AsignarDatosBase();
  // The event is passed on, so the box and the list still handle the focus change or key
  // themselves.
  return QDialog::eventFilter(watched, event);
}

void frmAcceso::bcAceptar_Click() {
  Aceptar = true;
  // Aceptar is set before accept() so that Read sees it once exec returns.
  accept();
}

// Cancelar, Escape and closing the window all cancel.
void frmAcceso::reject() {
  Aceptar = false;
  QDialog::reject();
}

void frmAcceso::CmdLineaComando_Click() {
  QString error;
  if (!login::CrearAccesoDirecto(&error))
    ui::MsgBox(QStringLiteral("No se pudo crear el acceso directo en el escritorio.") + QChar(u'\r') + error,
               ui::vbExclamation, QStringLiteral("Atencion"));
}

void RegisterLoginForm() {
  db::SetLoginPrompt([](db::LoginFields &fields) {
    frmAcceso form;
    form.Fill(fields);
    form.exec();
    fields = form.Read();
    // The fields are read back even on cancel, before the program is ended with code 0.
    if (!form.Aceptar) ui::EndProgram(0);
  });
  // Each call of the factory returns a new dialog, so no chosen file carries over between picks.
  db::SetFileDialogFactory([] { return std::make_shared<MakerFileDialog>(); });
}
