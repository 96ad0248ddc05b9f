/*
 * Tests how update errors are translated, scripted and recorded against the demo database.
 * TraducirErrorActualizacion maps an error to a dialog and a return code. GActualizarDatoScript
 * runs statements inside one transaction and returns a ResultadoScript. TextoErroresScript builds
 * the operator's text from a list of server errors, and GrabarError writes a row to AUX_ERR. SetUp
 * adds a ZZ_EXISTE row and a ZZ_CHK table with a CHECK constraint, so that kDuplica and kCheck
 * cause real server failures, while kNueva and kCambia succeed on their own.
 */
#include "error_records.h"

#include <QRegularExpression>

#include "dialogs.h"
#include "error_dialog.h"
#include "error_log_fixture.h"
#include "workstation_info.h"

namespace {

using runtime::RuntimeError;

class ErrorRecords : public ErrorLogTest {
protected:
  void SetUp() override {
    ErrorLogTest::SetUp();
    MakeDemo();
    Start();
    ASSERT_TRUE(db::SharedConnection().gOpenFlag);
    // Gives kDuplica a key to collide with and kCambia a row to change.
    Exec(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('ZZ_EXISTE', 'x')"));
    Exec(QStringLiteral("CREATE TABLE ZZ_CHK (n int CHECK (n > 0))"));
  }
  // The connection's error collection, filled by a failing Exec and read to get the server's real
  // description.
  static ado::Errors &Errors() { return db::SharedConnection().gCnn()->Errors(); }
  static QString Valor(const char *clave) {
    return Scalar(
        QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = '%1'").arg(QLatin1String(clave)));
  }
  static int AuxErrRows() { return Scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(); }
};

const QString kDuplica =
    QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('ZZ_EXISTE', 'y')");
const QString kNueva = QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('ZZ_NUEVA', '1')");
const QString kCambia =
    QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = 'cambiado' WHERE Clave = 'ZZ_EXISTE'");
const QString kCheck = QStringLiteral("INSERT INTO ZZ_CHK (n) VALUES (-1)");

TEST_F(ErrorRecords, TranslatesRealConstraintViolations) {
  const struct {
    QString sql;
    QString title;
    QString text;
  } cases[] = {
      {kDuplica, QStringLiteral("Clave Duplicada"), QStringLiteral("Descripcion del Error: 2627 - ")},
      {QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave) VALUES (NULL)"),
       QStringLiteral("Error en conversion de datos - NULOS NO PERMITIDO"),
       QStringLiteral("Descripcion del Error: 515 - ")},
  };
  for (const auto &c : cases) {
    // The failing Exec leaves the server's error in the connection's collection.
    Exec(c.sql);
    ASSERT_GT(Errors().Count(), 0) << c.sql.toStdString();
    const QString descripcion = Errors().Item(0).description;
    // The error number chooses the translation, and the description comes from the server.
    const RuntimeError e(runtime::err::IntegrityViolation, descripcion);
    dialogs.expect(c.text).title(c.title).style(ui::vbCritical);
    // Translated errors return 0.
    EXPECT_EQ(shell::TraducirErrorActualizacion(e, QStringLiteral("Clave")), 0);
    EXPECT_TRUE(dialogs.shown().last().text.startsWith(c.text + descripcion)) << descripcion.toStdString();
    // Translation clears the connection's errors, so the next case starts with none.
    EXPECT_EQ(Errors().Count(), 0) << "the errors are cleared";
  }
  ASSERT_EQ(dialogs.shown().size(), 2);
  // Only the duplicate-key text ends with the advice to change the main field.
  EXPECT_TRUE(dialogs.shown()[0].text.endsWith(QStringLiteral(
      "\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente")));
  // The failed insert left the stored value as it was.
  EXPECT_EQ(Valor("ZZ_EXISTE"), QStringLiteral("x"));
}

TEST_F(ErrorRecords, AConversionErrorNamesTheField) {
  Exec(kDuplica);  // the error number decides before the connection's errors
  dialogs
      .expectExact(
          QStringLiteral("Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe "
                         "ingresar numeros\r\n\r\n2) Debe ingresar una fecha y el formato es incorrecto"
                         "\r\n\r\nEn el campo: Importe"))
      .title(QStringLiteral("Error en conversion de datos"))
      .style(ui::vbCritical);
  // Number 3421 gets the conversion checklist and the field name, although the connection still
  // holds the duplicate-key error.
  EXPECT_EQ(shell::TraducirErrorActualizacion(RuntimeError(3421, QStringLiteral("Tipo")),
                                              QStringLiteral("Importe")),
            0);
}

TEST_F(ErrorRecords, OtherErrorsGoToTheErrorDialogAndOnlyItsStepAnswersComeBack) {
  const struct {
    int answer;
    int expected;
  } cases[] = {{ui::vbRetry, 4}, {ui::vbIgnore, 5}, {ui::vbAbort, 3}, {ui::vbCancel, 0}};
  for (const auto &c : cases) {
    Exec(QStringLiteral("SELECT * FROM NO_EXISTE"));
    ASSERT_GT(Errors().Count(), 0);
    const RuntimeError e(runtime::err::CommandFailed, Errors().Item(0).description,
                         QStringLiteral("ZDLVcpte"));
    // Untranslated errors go to the error dialog under the routine name "Actualizar Datos".
    dialogs.expect(QStringLiteral("Ha ocurrido el Siguiente Error (-2147217900)"), c.answer)
        .title(QStringLiteral("ZDLVcpte - Actualizar Datos Aviso al operador!!! - 2 "));
    EXPECT_EQ(shell::TraducirErrorActualizacion(e, QStringLiteral("Clave")), c.expected) << c.answer;
  }
  // Each of the four dialogs logged one line.
  EXPECT_EQ(LogText().count(QStringLiteral("Rutina: - Actualizar Datos Mensaje")), 4);
}

TEST_F(ErrorRecords, ErrorTextListsAllButTheLastOfSeveralErrors) {
  const shell::ErrorScript a{2627, QStringLiteral("Clave duplicada")};
  const shell::ErrorScript b{3621, QStringLiteral("Se terminó la instrucción")};
  const shell::ErrorScript c{547, QStringLiteral("Referencia")};
  EXPECT_EQ(shell::TextoErroresScript({a}), QStringLiteral("2627 : Clave duplicada\r\n"));
  // In every case shown, the entry left out is the last one, 3621. A single entry is kept.
  EXPECT_EQ(shell::TextoErroresScript({a, b}), QStringLiteral("2627 : Clave duplicada\r\n"));
  EXPECT_EQ(shell::TextoErroresScript({a, c, b}),
            QStringLiteral("2627 : Clave duplicada\r\n547 : Referencia\r\n"));
  // An empty list gives empty text.
  EXPECT_EQ(shell::TextoErroresScript({}), QString());
}

TEST_F(ErrorRecords, AScriptCommitsAllItsStatements) {
  const int before = AuxErrRows();
  const shell::ResultadoScript r =
      shell::GActualizarDatoScript({QString(), kNueva, QStringLiteral("  "), kCambia});
  EXPECT_FALSE(r.HuboError);
  EXPECT_EQ(r.ErrorNativo, 0);
  // The script starts with "BEGIN TRANSACTION; " and a CR. The empty and the blank statement add
  // one bare CR each, and the others add their text, a semicolon and a CR.
  EXPECT_EQ(r.Script, QStringLiteral("BEGIN TRANSACTION; \r\r\r") + kNueva + QStringLiteral(";\r") + kCambia +
                          QStringLiteral(";\r"));
  EXPECT_EQ(Valor("ZZ_NUEVA"), QStringLiteral("1"));
  EXPECT_EQ(Valor("ZZ_EXISTE"), QStringLiteral("cambiado"));
  // A successful script adds no AUX_ERR row.
  EXPECT_EQ(AuxErrRows(), before);
}

TEST_F(ErrorRecords, TheRecordedDescriptionIsCutTo250Characters) {
  // Descriptions over 250 characters are cut to 250, and shorter ones are kept whole.
  const struct { int largo, guardado; } cases[] = {{300, 250}, {251, 250}, {250, 250}, {12, 12}};
  for (const auto &c : cases) {
    // 310 digits, cut to the case's length.
    const QString descripcion = QStringLiteral("0123456789").repeated(31).left(c.largo);
    shell::GrabarError(kNueva, 2627, descripcion);
    // The newest row comes first, by Id.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Descripcion FROM AUX_ERR ORDER BY Id DESC")),
              descripcion.left(c.guardado))
        << c.largo;
  }
}

TEST_F(ErrorRecords, OnlyBlankStatementsSendNothing) {
  const shell::ResultadoScript r = shell::GActualizarDatoScript({QString(), QStringLiteral("   ")});
  EXPECT_FALSE(r.HuboError);
  // Unlike a script with statements, a script of only blank statements has no BEGIN TRANSACTION
  // text at all.
  EXPECT_TRUE(r.Script.isEmpty());
}

TEST_F(ErrorRecords, AFailingStatementRollsBackTheWholeScriptRecordsItAndTellsTheOperator) {
  const int before = AuxErrRows();
  dialogs.expect(QStringLiteral("2627 : ")).title(QStringLiteral("Aviso al Operador!")).style(ui::vbCritical);
  // kCambia and kNueva succeed and kDuplica then fails, so the rollback must undo both.
  const shell::ResultadoScript r = shell::GActualizarDatoScript({kCambia, kNueva, kDuplica});
  EXPECT_TRUE(r.HuboError);
  // ErrorNativo carries the server's number.
  EXPECT_EQ(r.ErrorNativo, 2627);
  EXPECT_TRUE(r.Mensaje.startsWith(QStringLiteral("2627 : "))) << r.Mensaje.toStdString();
  EXPECT_TRUE(r.Mensaje.endsWith(QStringLiteral("\r\n")));
  // Nothing of the first two statements is left.
  EXPECT_EQ(Valor("ZZ_EXISTE"), QStringLiteral("x"));
  EXPECT_EQ(Valor("ZZ_NUEVA"), QString());

  // Exactly one AUX_ERR row is written per failed script.
  ASSERT_EQ(AuxErrRows(), before + 1);
  auto rs = db::SharedConnection().gCnn()->Execute(QStringLiteral(
      "SELECT Proceso, fecha, Error, Descripcion, SQL, PC, usuario FROM AUX_ERR ORDER BY Id DESC"));
  const auto text = [&](const char *f) { return runtime::TextOf((*rs)(QString::fromLatin1(f)).Value()); };
  EXPECT_EQ(text("Proceso"), shell::NombreEjecutable());
  // fecha is stored as text of the form nn/nn/nn nn:nn.
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral(R"(^\d\d/\d\d/\d\d \d\d:\d\d$)")).match(text("fecha")).hasMatch())
      << text("fecha").toStdString();
  EXPECT_EQ(text("Error"), QStringLiteral("2627"));
  // Descripcion holds the operator's message and SQL holds the whole script.
  EXPECT_EQ(text("Descripcion"), r.Mensaje);
  EXPECT_EQ(text("SQL"), r.Script);
  EXPECT_EQ(text("PC"), maker::ComputerName());
  EXPECT_EQ(text("usuario"), QStringLiteral("ADMIN"));

  // The connection is left without an open transaction: the next script commits.
  EXPECT_FALSE(shell::GActualizarDatoScript({kNueva}).HuboError);
  EXPECT_EQ(Valor("ZZ_NUEVA"), QStringLiteral("1"));
}

TEST_F(ErrorRecords, DuplicateAndReferenceTreatmentsKeepOnlyTheServersDescription) {
  const struct {
    QString sql;
    bool duplicado;
    bool referencia;
    bool mostrar;
    long nativo;
    bool dialogo;
  } cases[] = {
      {kDuplica, true, false, true, 2627, false},   {kCheck, false, true, true, 547, false},
      {kCheck, true, false, true, 547, true},       {kDuplica, false, true, true, 2627, true},
      {kDuplica, false, false, false, 2627, false},
  };
  for (const auto &c : cases) {
    const int before = AuxErrRows();
    // A dialog appears only for an untreated failure with mostrar true. The last case passes false
    // and shows nothing.
    if (c.dialogo) dialogs.expect(QStringLiteral(" : ")).title(QStringLiteral("Aviso al Operador!"));
    const shell::ResultadoScript r =
        shell::GActualizarDatoScript({kNueva, c.sql}, c.duplicado, c.referencia, c.mostrar);
    EXPECT_TRUE(r.HuboError);
    EXPECT_EQ(r.ErrorNativo, c.nativo);
    EXPECT_EQ(Valor("ZZ_NUEVA"), QString());
    EXPECT_EQ(AuxErrRows(), before + 1);
    const QString descripcion = Scalar(QStringLiteral("SELECT Descripcion FROM AUX_ERR ORDER BY Id DESC"));
    // A failure counts as treated when the flag matching the server's number was given: the
    // duplicate flag for 2627, the reference flag for 547.
    const bool tratado = (c.duplicado && c.nativo == 2627) || (c.referencia && c.nativo == 547);
    if (tratado) {
      // A treated message is the server's text without the "number : " prefix, and its recorded
      // description is left empty.
      EXPECT_FALSE(r.Mensaje.contains(QStringLiteral(" : "))) << r.Mensaje.toStdString();
      EXPECT_FALSE(r.Mensaje.isEmpty());
      EXPECT_EQ(descripcion, QString());
    } else {
      // Otherwise the recorded description equals the message.
      EXPECT_EQ(descripcion, r.Mensaje);
    }
  }
  // Every scheduled dialog was shown.
  EXPECT_EQ(dialogs.pending(), 0);
}

TEST_F(ErrorRecords, AMissingErrorTableStillTellsTheOperator) {
  // Without AUX_ERR, recording fails quietly, but the rollback and the dialog still happen.
  Exec(QStringLiteral("DROP TABLE AUX_ERR"));
  dialogs.expect(QStringLiteral("2627 : ")).title(QStringLiteral("Aviso al Operador!"));
  const shell::ResultadoScript r = shell::GActualizarDatoScript({kNueva, kDuplica});
  EXPECT_TRUE(r.HuboError);
  EXPECT_EQ(Valor("ZZ_NUEVA"), QString());
  // Recording alone, too, goes quietly.
  shell::GrabarError(QStringLiteral("SELECT 1"), 208, QStringLiteral("sin tabla"));
  // GrabarError shows no dialog of its own.
  EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_F(ErrorRecords, NoPasswordReachesTheErrorTableTheMessageOrTheLog) {
  db::DB_Dll &cnn = db::SharedConnection();
  // The connection password must be masked in the recorded SQL even inside a quoted value, as must
  // the PWD= item of a connection string.
  cnn.gUserPassWord = QStringLiteral("Sec-9x");
  const QString guarda = QStringLiteral(
      "INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('ZZ_EXISTE', 'DSN=DEMO; UID=ADMIN; PWD=Otra-7y')");
  const QString clave =
      QStringLiteral("UPDATE TA_CONFIGURACION SET ValorAux = 'Sec-9x' WHERE Clave = 'ZZ_EXISTE'");
  dialogs.expect(QStringLiteral("2627 : ")).title(QStringLiteral("Aviso al Operador!"));
  // The UPDATE succeeds and the duplicate insert then fails, so both statements reach the recorded
  // script.
  const shell::ResultadoScript r = shell::GActualizarDatoScript({clave, guarda});
  ASSERT_TRUE(r.HuboError);
  const QString sql = Scalar(QStringLiteral("SELECT SQL FROM AUX_ERR ORDER BY Id DESC"));
  EXPECT_TRUE(sql.contains(QStringLiteral("UPDATE TA_CONFIGURACION SET ValorAux = '****'")))
      << sql.toStdString();
  for (const QString &secret : {QStringLiteral("Sec-9x"), QStringLiteral("Otra-7y")}) {
    EXPECT_FALSE(sql.contains(secret)) << sql.toStdString();
    EXPECT_FALSE(dialogs.shown().first().text.contains(secret));
  }

  // A description that carries one is cut and masked as well.
  shell::GrabarError(
      QStringLiteral("SELECT 1"), 18456,
      QStringLiteral("Login failed: Server=srv;UID=sa;Password=Otra-7y;Database=demo; Sec-9x"));
  const QString descripcion = Scalar(QStringLiteral("SELECT Descripcion FROM AUX_ERR ORDER BY Id DESC"));
  // The Password= value becomes four asterisks and keeps its semicolon, and the rest of the text
  // follows.
  EXPECT_TRUE(descripcion.startsWith(QStringLiteral("Login failed: Server=srv;UID=sa;Password=****;")))
      << descripcion.toStdString();
  EXPECT_FALSE(descripcion.contains(QStringLiteral("Otra-7y")));
  EXPECT_FALSE(descripcion.contains(QStringLiteral("Sec-9x")));
  EXPECT_FALSE(LogText().contains(QStringLiteral("Sec-9x")));
}

}  // namespace
