/*
 * Tests how DB_Dll opens its connection and handles errors, using the DbTest fixture's shared()
 * and opened() connections, its scripted dialogs and its folder `dir`. OpenServerADODB is driven
 * through its argument combinations: the connection string it composes, the administrator lookup,
 * the retry question and login form after a failed open, and reopening an open connection.
 * TratamientoErrores is checked for its dialog, its return value, its log lines in QVERR.LOG and
 * the masking of passwords.
 */
#include "connection.h"

#include "db_fixture.h"
#include "ports.h"
#include "recordset.h"
#include "variant_util.h"

using db::DB_Dll;

// A server name builds the SQL Server string with gExtended appended and PROVIDER=SQLOLEDB,
// whatever gProveedor held. A server ending in # builds the Oracle string without gExtended, and
// gProveedor reads SQLOLEDB afterwards. State() 1 goes with an open connection and 0 with a closed
// one.
TEST_F(DbTest, ConnectionStringsPerPlatform) {
  DB_Dll &cn = shared();
  cn.gExtended = QStringLiteral("App=ZDLV;");
  cn.gProveedor = QStringLiteral("OtroProveedor");
  cn.OpenServerADODB(false, 3, QString(), false, false);
  EXPECT_EQ(cn.gConnString,
            QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO;UId=ADMIN;Pwd=;App=ZDLV;"));
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_EQ(cn.gCnn()->State(), 1);

  DB_Dll other;
  other.gServidor = QStringLiteral("ORA#");
  other.gDBName = QStringLiteral("XE");
  other.gUsuario = QStringLiteral("U");
  other.gUserPassWord = QStringLiteral("P");
  other.gExtended = QStringLiteral("ignored;");
  other.OpenServerADODB(false, 3, QString(), false, false);  // no Oracle driver here: fails quietly
  EXPECT_EQ(other.gConnString,
            QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=U;Password=P;"));
  EXPECT_EQ(other.gProveedor, QStringLiteral("SQLOLEDB"));
  EXPECT_FALSE(other.gOpenFlag);

  // A connection string passed in is used as given, surrounding spaces included.
  DB_Dll given;
  const QString untrimmed = QStringLiteral(" PROVIDER=SQLOLEDB;Server=SQLITE;Database =DEMO; ");
  given.OpenServerADODB(false, 3, untrimmed, false, false);
  EXPECT_EQ(given.gConnString, untrimmed);
  EXPECT_TRUE(given.gOpenFlag);
}

TEST_F(DbTest, AdministratorCheck) {
  struct Case {
    const char *user;
    bool validaAdmin;
    bool muestraError;
    bool esAdmin;
  };
  // The administrator lookup runs only when validaAdmin and muestraError are both true. With
  // either one false the flag ends true, so OPERADOR counts as administrator in the last two
  // cases.
  const Case cases[] = {
      {"ADMIN", true, true, true},     {"OPERADOR", true, true, false}, {"NADIE", true, true, false},
      {"OPERADOR", false, true, true}, {"OPERADOR", true, false, true},
  };
  for (const Case &c : cases) {
    DB_Dll &cn = shared(c.user);
    // The flag starts as the opposite of the expected result, so each case proves that it was
    // written.
    cn.gEsAdmin = !c.esAdmin;
    cn.OpenServerADODB(false, 3, QString(), c.validaAdmin, c.muestraError);
    EXPECT_TRUE(cn.gOpenFlag) << c.user;
    EXPECT_EQ(cn.gEsAdmin, c.esAdmin) << c.user << c.validaAdmin << c.muestraError;
    // Released so that the next case does not reuse this connection.
    db::ReleaseSharedConnection();
  }
}

// Without TA_USUARIOS the lookup cannot run, and the flag keeps the true it was given before
// opening.
TEST_F(DbTest, AdministratorFlagUntouchedWithoutUserTable) {
  // A database without TA_USUARIOS.
  {
    DB_Dll &cn = opened();
    QString drop = QStringLiteral("DROP TABLE TA_USUARIOS");
    cn.EjecutaConsultaSQL(drop);
    db::ReleaseSharedConnection();
  }
  DB_Dll &cn = shared(QStringLiteral("OPERADOR"));
  cn.gEsAdmin = true;
  cn.OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_TRUE(cn.gEsAdmin);
}

TEST_F(DbTest, WrongDatabaseAsksAgainThroughTheLoginForm) {
  DB_Dll &cn = shared();
  cn.gDBName = QStringLiteral("NOEXISTE");
  int asked = 0;
  // After a failed open the retry question is asked. Answering Yes hands the current fields to the
  // login prompt, here platform 0 with the wrong name. The prompt's corrected name and Aceptar
  // make the second attempt succeed, as ADMIN.
  db::SetLoginPrompt([&](db::LoginFields &f) {
    ++asked;
    EXPECT_EQ(f.TxtDbName, QStringLiteral("NOEXISTE"));
    EXPECT_EQ(f.CboPlataformaDB, 0);
    f.TxtDbName = QStringLiteral("DEMO");
    f.Aceptar = true;
  });
  dialogs.expect(QStringLiteral("Desea Intentarlo Nuevamente???"), ui::vbYes)
      .title(QStringLiteral(" Error de Conexion a Base de Datos"))
      .style(ui::vbYesNo + ui::vbCritical);
  cn.OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_EQ(cn.gDBName, QStringLiteral("DEMO"));
  EXPECT_TRUE(cn.gEsAdmin);
  const QString message = dialogs.shown().at(0).text;
  EXPECT_TRUE(message.startsWith(QStringLiteral(" Estado de Sql: "))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("por ejemplo : SQLITE\\ORBITEX\r\n")));
  EXPECT_TRUE(message.contains(
      QStringLiteral("3. Verifique si el inicio de sesion para el usuario ADMIN existe\r\n")));
  // The prompt captures the local `asked` by reference, so it is cleared before the test returns.
  db::SetLoginPrompt(nullptr);
}

// Three ways to stay closed: answering No to the retry question, cancelling the login form, and a
// form that switches to platform 1. Platform 1 appends # to the server and selects the Oracle
// provider before the attempt fails and No is answered.
TEST_F(DbTest, AnsweringNoOrCancellingTheLoginLeavesTheConnectionClosed) {
  DB_Dll &cn = shared();
  cn.gDBName = QStringLiteral("NOEXISTE");
  dialogs.expect(QStringLiteral("Desea Intentarlo Nuevamente???"), ui::vbNo);
  cn.OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_FALSE(cn.gOpenFlag);

  db::SetLoginPrompt([](db::LoginFields &f) { f.Aceptar = false; });
  // With true as the first argument the login form is consulted, and cancelling it leaves the
  // connection closed with State() 0.
  cn.OpenServerADODB(true, 3, QString(), true, true);
  EXPECT_FALSE(cn.gOpenFlag);
  EXPECT_EQ(cn.gCnn()->State(), 0);

  db::SetLoginPrompt([](db::LoginFields &f) {
    f.TxtServidor = QStringLiteral("SRV");
    f.CboPlataformaDB = 1;
    f.Aceptar = true;
  });
  dialogs.expect(QStringLiteral("Desea Intentarlo Nuevamente???"), ui::vbNo);
  cn.OpenServerADODB(true, 3, QString(), true, true);
  EXPECT_EQ(cn.gServidor, QStringLiteral("SRV#"));
  EXPECT_EQ(cn.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
  EXPECT_TRUE(cn.gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;")));
  db::SetLoginPrompt(nullptr);
}

TEST_F(DbTest, AlreadyOpenIsClosedAndReopenedOnce) {
  DB_Dll &cn = opened();
  cn.OpenServerADODB(false, 3, QString(), true, false);
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_EQ(cn.gCnn()->State(), 1);
  // The same when errors are shown: with an empty error collection nothing is asked.
  cn.OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_EQ(cn.gCnn()->State(), 1);
  EXPECT_TRUE(cn.gEsAdmin);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(DbTest, AccessDatabasesAreReportedAsNotSupported) {
  DB_Dll cn;
  cn.gProveedor = DB_Dll::pJETOLEDB40();
  cn.gDBName = dir.file(QStringLiteral("EMPRESA.MDB"));
  // An empty .MDB file is created so the file exists when OpenLocalADODB looks at it.
  QFile mdb(cn.gDBName);
  ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
  mdb.close();
  dialogs.expect(QStringLiteral("Access")).style(ui::vbCritical);
  cn.OpenLocalADODB();
  EXPECT_EQ(cn.gCnn()->State(), 0);
}

TEST_F(DbTest, TratamientoErroresLogsEveryAnsweredDialog) {
  DB_Dll cn;
  const QString log = dir.file(QStringLiteral("QVERR.LOG"));
  // Error number 0 returns 0 with no dialog and writes no log.
  EXPECT_EQ(cn.TratamientoErrores(runtime::RuntimeError(0, QStringLiteral("nada"))), 0);
  EXPECT_FALSE(QFile::exists(log));

  // The message joins the number and the trimmed description, and the title starts with the source
  // and the routine. With no style given the dialog is Abort/Retry/Ignore; answered Retry, the
  // call returns 4.
  dialogs.expectExact(QStringLiteral("Ha ocurrido el Siguiente Error (3021) Sin registro"), ui::vbRetry)
      .title(QStringLiteral("ADODB - AbrirRecordset Aviso al operador!!! - 5 "))
      .style(ui::vbAbortRetryIgnore + ui::vbCritical);
  EXPECT_EQ(cn.TratamientoErrores(
                runtime::RuntimeError(3021, QStringLiteral(" Sin registro "), QStringLiteral("ADODB")),
                QVariant(), QStringLiteral("AbrirRecordset")),
            4);
  dialogs.expect(QStringLiteral("(5)"), ui::vbOK).title(QStringLiteral(" Aviso al operador!!! - 5 "));
  cn.TratamientoErrores(runtime::RuntimeError(5, QStringLiteral("x")), ui::vbOKOnly);

  // The log holds one CRLF-terminated line per answered dialog, ending in the routine, the message
  // and the answer's text: Reintentar for Retry, empty for OK.
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines =
      QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_TRUE(
      lines[0].endsWith(QStringLiteral(" Rutina: - AbrirRecordset Mensaje Ha ocurrido el Siguiente Error "
                                       "(3021) Sin registro Respondió : Reintentar")))
      << lines[0].toStdString();
  EXPECT_TRUE(lines[1].endsWith(
      QStringLiteral(" Rutina:  Mensaje Ha ocurrido el Siguiente Error (5) x Respondió : ")));

  const QString other = dir.file(QStringLiteral("otro.log"));
  // setArchivoErrores sends later log lines to another file, and rejects a null path by throwing.
  cn.setArchivoErrores(other);
  EXPECT_EQ(cn.ArchivoErrores().toString(), other);
  dialogs.expect(QStringLiteral("(7)"), ui::vbIgnore);
  cn.TratamientoErrores(runtime::RuntimeError(7, QStringLiteral("y")));
  EXPECT_TRUE(QFile::exists(other));
  EXPECT_THROW(cn.setArchivoErrores(runtime::Null()), runtime::RuntimeError);
}

TEST_F(DbTest, TratamientoErroresNeverShowsOrLogsAPassword) {
  DB_Dll cn;
  cn.gUserPassWord = QStringLiteral("Clave7");
  db::SharedConnection().gUserPassWord = QStringLiteral("Otra9");
  // The Pwd= value and the passwords of this and the shared connection are all replaced by ****,
  // in the text, the title and the log: "Pwd=x1;Uid=sa; (Clave7 Otra9)" becomes "Pwd=****;Uid=sa;
  // (**** ****)".
  dialogs.expect(QStringLiteral("Pwd=****;"), ui::vbIgnore);
  cn.TratamientoErrores(
      runtime::RuntimeError(-2147467259,
                            QStringLiteral("Login failed: Server=SRV;Pwd=x1;Uid=sa; (Clave7 Otra9)"),
                            QStringLiteral("Password=Clave7")),
      QVariant(), QStringLiteral("AbrirRecordset"));
  ASSERT_EQ(dialogs.shown().size(), 1);
  for (const QString &shown : {dialogs.shown()[0].text, dialogs.shown()[0].title})
    for (const char *secret : {"x1", "Clave7", "Otra9"})
      EXPECT_FALSE(shown.contains(QLatin1String(secret))) << shown.toStdString();
  QFile file(dir.file(QStringLiteral("QVERR.LOG")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString line = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(line.contains(QStringLiteral("Pwd=****;Uid=sa; (**** ****)"))) << line.toStdString();
}

TEST_F(DbTest, UnreachableServerEndsInTheConnectionMessage) {
  DB_Dll cn;
  cn.gServidor = QStringLiteral("127.0.0.1,1");  // nothing listens there
  cn.gDBName = QStringLiteral("EMPRESA");
  cn.gUsuario = QStringLiteral("sa");
  cn.gUserPassWord = QStringLiteral("secreto");
  // The connection message carries the driver's native code and never the password.
  dialogs.expect(QStringLiteral("Codigo Nativo: 11"), ui::vbNo)
      .title(QStringLiteral(" Error de Conexion a Base de Datos"));
  cn.OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_FALSE(cn.gOpenFlag);
  EXPECT_FALSE(dialogs.shown().at(0).text.contains(QStringLiteral("secreto")));
}

TEST_F(DbTest, ReintentaConectarReopensAClosedConnectionAndFailsQuietly) {
  DB_Dll &cn = opened();
  cn.gCnn()->Close();  // closing again inside is skipped
  cn.ReintentaConectar();
  EXPECT_TRUE(cn.gOpenFlag);
  EXPECT_EQ(cn.gCnn()->State(), 1);
  // A reopened connection gets a command timeout of 90.
  EXPECT_EQ(cn.gCnn()->CommandTimeout(), 90);

  // The database unreachable: no dialog, the flag stays down.
  ASSERT_TRUE(QFile::rename(dir.file(QStringLiteral("DEMO.db")), dir.file(QStringLiteral("DEMO.away"))));
  cn.ReintentaConectar();
  EXPECT_FALSE(cn.gOpenFlag);
  EXPECT_EQ(cn.gCnn()->State(), 0);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}
