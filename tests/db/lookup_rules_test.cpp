// Rules of the connection class that a wrong constant or a wrong trim breaks quietly: numbers in
// the lookups, blanks-only trims, the caller's recordset, the texts shown, the Access file loop
// and the error log's name.
#include <QDir>
#include <QLocale>
#include <deque>

#include "connection.h"
#include "db_fixture.h"
#include "lookup_statements.h"
#include "ports.h"
#include "recordset.h"
#include "regional_settings.h"
#include "sql_literals.h"
#include "variant_util.h"

using db::DB_Dll;

namespace {

// Sets the process-wide regional locale for one scope and sets the system locale back on
// destruction, so the setting is undone even when the scope is left early.
class ScopedRegionalLocale {
public:
  explicit ScopedRegionalLocale(const QLocale &locale) { maker::SetRegionalLocale(locale); }
  ~ScopedRegionalLocale() { maker::UseSystemLocale(); }
};

}  // namespace

// Reading numbers in lookups must not follow the regional locale. A comma ends the number instead
// of acting as a decimal point, and parsing stops at the first character that cannot continue a
// number. Surrounding blanks are skipped and unreadable text becomes 0. The table runs under the C
// locale and the Argentine one with the same expectations, for example "1.234,5" gives 1.234 and
// "-2.50x" gives -2.5.
TEST_F(DbTest, NumbersInLookupsAreReadTheSameUnderEveryRegionalSetting) {
  DB_Dll &cn = opened();
  struct Case {
    const char *searched;
    const char *number;
    double value;
  };
  const Case cases[] = {
      {"3,5", "3", 3},
      {"1.23456", "1.23456", 1.23456},
      {"1.234,5", "1.234", 1.234},
      {"abc", "0", 0},
      {"", "0", 0},
      {" 07 ", "7", 7},
      {"-2.50x", "-2.5", -2.5},
      {".5", "0.5", 0.5},
      {"1234567890123456", "1234567890123456", 1234567890123456.0},
  };
  for (const QLocale &locale : {QLocale::c(), QLocale(QLocale::Spanish, QLocale::Argentina)}) {
    ScopedRegionalLocale regional(locale);
    for (const Case &c : cases) {
      const QString searched = QString::fromUtf8(c.searched);
      SCOPED_TRACE(locale.name().toStdString() + " [" + c.searched + "]");
      const QString number = QString::fromUtf8(c.number);
      // The codes 3, 4 and 5 all put the number in unquoted. The builders differ in TOP 1 and in
      // spacing, which the exact strings pin down.
      EXPECT_EQ(db::ExisteEnTablaSTStatement(QStringLiteral("T"), searched, QStringLiteral("N"), 3, {}),
                QStringLiteral("SELECT * FROM T with(nolock)   WHERE N = ") + number);
      EXPECT_EQ(db::ExisteEnTablaStatement(QStringLiteral("T"), searched, QStringLiteral("N"), 4, {}),
                QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE N = ") + number);
      EXPECT_EQ(db::DatosTablaStatement(QStringLiteral("T"), searched, QStringLiteral("N"), 5, {}, true),
                QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE N = ") + number);
      // The maxima read the text of what the database returns the same way.
      const QString expression = db::QuoteSql(searched);
      // The quoted search text is the expression, so the database hands back the raw text and the
      // helper must read it with the same rule as the statements.
      EXPECT_EQ(cn.BuscaUltimoCodigo(QStringLiteral("TA_USUARIOS"), expression).toDouble(), c.value);
      EXPECT_EQ(cn.BuscaMinimo(QStringLiteral("TA_USUARIOS"), expression).toDouble(), c.value);
      EXPECT_EQ(cn.BuscaMaximo(QStringLiteral("TA_USUARIOS"), expression).toDouble(), c.value);
    }
  }
}

// Blanks mean spaces here: the outer spaces go but the tab and newline stay inside the literal.
// With 8 the column goes through LTRIM(RTRIM()) and the value is quoted. With 7 it is delimited by
// # and the column is not trimmed.
TEST(LookupStatements, TrimRemovesBlanksOnly) {
  const QString value = QStringLiteral(" \tA\n ");
  EXPECT_EQ(db::ExisteEnTablaStatement(QStringLiteral("T"), value, QStringLiteral("C"), 8, {}),
            QStringLiteral("SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='\tA\n'"));
  EXPECT_EQ(db::DatosTablaStatement(QStringLiteral("T"), value, QStringLiteral("C"), 8, {}, true),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='\tA\n' "));
  EXPECT_EQ(db::DatosTablaStatement(QStringLiteral("T"), value, QStringLiteral("C"), 7, {}, true),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE C = #\tA\n# "));
  // A condition of a tab alone is not empty.
  EXPECT_EQ(db::DatosTablaStatement(QStringLiteral("T"), QStringLiteral("A"), QStringLiteral("C"), 8,
                                    QStringLiteral("\t"), true),
            QStringLiteral("SELECT TOP 1 * FROM T with(nolock)  WHERE LTRIM(RTRIM(C)) ='A'  AND \t"));
}

// Covers the ST and plain search, each with read-only on and off. The caller's recordset comes
// back open on the row found. With read-only off the lock type set before the call survives; with
// it on, the recordset is switched to read-only.
TEST_F(DbTest, ExistenceTestsOpenTheCallersRecordsetOnTheFoundRow) {
  DB_Dll &cn = opened();
  struct Case {
    const char *name;
    bool soloLectura;
    bool st;
  };
  for (const Case c : {Case{"ST, own settings", false, true}, Case{"ST, read-only", true, true},
                       Case{"own settings", false, false}, Case{"read-only", true, false}}) {
    SCOPED_TRACE(c.name);
    db::RecordsetPtr rs = std::make_shared<ado::Recordset>();
    rs->SetCursorType(ado::adOpenStatic);
    rs->SetLockType(ado::adLockOptimistic);
    const bool found = c.st ? cn.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("OPERADOR"),
                                                 QStringLiteral("Nombre"), &rs, 8, {}, c.soloLectura)
                            : cn.ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("OPERADOR"),
                                               QStringLiteral("Nombre"), &rs, 8, {}, c.soloLectura);
    EXPECT_TRUE(found);
    ASSERT_EQ(rs->State(), ado::adStateOpen);
    EXPECT_EQ(rs->Fields().Item(QStringLiteral("Nombre")).Value().toString(), QStringLiteral("OPERADOR"));
    EXPECT_EQ(rs->LockType(), c.soloLectura ? ado::adLockReadOnly : ado::adLockOptimistic);
  }
  // Opened again while open: closed first, then the new search.
  db::RecordsetPtr rs = std::make_shared<ado::Recordset>();
  ASSERT_TRUE(cn.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("ADMIN"),
                                 QStringLiteral("Nombre"), &rs, 8, {}, false));
  EXPECT_FALSE(cn.ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("NADIE"),
                                  QStringLiteral("Nombre"), &rs, 8, {}, false));
  EXPECT_EQ(rs->State(), ado::adStateOpen);
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// A missing database makes the open fail, and the scripted No to retrying means one dialog is
// shown. The expected text is rebuilt from the first ADO error. That pins the SQL state, number,
// description and native code in place, along with the CR and CRLF separators, the process name
// and the user name.
TEST_F(DbTest, ConnectionErrorMessageWholeText) {
  DB_Dll &cn = shared();
  cn.gDBName = QStringLiteral("NOEXISTE");
  dialogs.expect(QStringLiteral("Desea Intentarlo Nuevamente???"), ui::vbNo);
  cn.OpenServerADODB(false, 3, QString(), true, true);
  EXPECT_FALSE(cn.gOpenFlag);
  ASSERT_EQ(dialogs.shown().size(), 1);
  ASSERT_GE(cn.gCnn()->Errors().Count(), 1);
  const ado::ErrorItem &e = cn.gCnn()->Errors().Item(0);
  const QString expected =
      QStringLiteral(
          " Estado de Sql: %1\rNumero de Error: %2\rDescripcion: %3\rCodigo Nativo: %4\r\r\n"
          "Nombre de Proceso: test_db\r\r\n\r\n"
          "1. Verifique el Usuario, contraseña y base de datos\r\n"
          "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, "
          "por ejemplo : SQLITE\\ORBITEX\r\n"
          "3. Verifique si el inicio de sesion para el usuario ADMIN existe\r\n\r\n\r\n"
          " - Desea Intentarlo Nuevamente??? ")
          .arg(e.sqlState, QString::number(e.number), e.description, QString::number(e.nativeError));
  EXPECT_EQ(dialogs.shown().at(0).text, expected);
}

// Statement errors after a successful open are left in the connection's error collection without a
// dialog. Executing on the connection object directly throws RuntimeError carrying the error
// number instead.
TEST_F(DbTest, ExecutionWithoutRecoveryShowsNothingForStatementErrors) {
  DB_Dll &cn = opened();
  // A syntax error (80040E14) and a missing table are the caller's business: no dialog.
  for (const char *sql : {"SELEC 1", "UPDATE NO_EXISTE SET A = 1"}) {
    QString text = QString::fromUtf8(sql);
    cn.EjecutaConsultaRSQL(text);
    ASSERT_GE(cn.gCnn()->Errors().Count(), 1) << sql;
  }
  QString syntax = QStringLiteral("SELEC 1");
  try {
    cn.gCnn()->Execute(syntax);
    ADD_FAILURE() << "no error";
  } catch (const runtime::RuntimeError &e) {
    EXPECT_EQ(e.number, -2147217900);
  }
  EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Choosing the Oracle platform in the login prompt appends # to the server unless one is there, so
// ORA and ORA# both end as ORA#. It also sets the Oracle provider and connection string, although
// opening then fails. The prompt hook is cleared so later tests get the normal prompt.
TEST_F(DbTest, OracleChoiceAddsOneHashToTheServer) {
  for (const char *server : {"ORA", "ORA#"}) {
    SCOPED_TRACE(server);
    DB_Dll cn;
    cn.gServidor = QString::fromUtf8(server);
    cn.gDBName = QStringLiteral("XE");
    db::SetLoginPrompt([](db::LoginFields &f) {
      f.CboPlataformaDB = 1;
      f.Aceptar = true;
    });
    cn.OpenServerADODB(true, 3, QString(), false, false);  // no Oracle driver here: fails quietly
    db::SetLoginPrompt(nullptr);
    EXPECT_EQ(cn.gServidor, QStringLiteral("ORA#"));
    EXPECT_EQ(cn.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_TRUE(cn.gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;")));
  }
}

namespace {

// The file dialog as an operator who picks the queued names, then cancels.
class PickingDialog : public db::FileDialogPort {
public:
  // Each showOpen hands out the next queued name; an empty queue counts as the operator
  // cancelling. shown counts the calls, so a test can check how often the dialog reappeared.
  explicit PickingDialog(std::deque<QString> names) : names_(std::move(names)) {}
  void setDialogTitle(const QString &title) override { title_ = title; }
  void setFilter(const QString &) override {}
  void showOpen() override {
    ++shown;
    cancelled_ = names_.empty();
    if (!cancelled_) {
      name_ = names_.front();
      names_.pop_front();
    }
  }
  QString fileName() const override { return name_; }
  bool cancelled() const override { return cancelled_; }
  int shown = 0;

private:
  std::deque<QString> names_;
  QString title_;
  QString name_;
  bool cancelled_ = false;
};

}  // namespace

// The first name and all five picks are missing files. The dialog is therefore shown five times
// with a name and a sixth time to cancel, the connection stays closed, and no message box appears.
TEST_F(DbTest, AccessFileNotFoundLetsTheOperatorPickAgainEveryTime) {
  DB_Dll cn;
  cn.gProveedor = DB_Dll::pJETOLEDB40();
  cn.gDBName = dir.file(QStringLiteral("NO1.MDB"));
  std::deque<QString> picks;
  for (int i = 2; i <= 6; ++i) picks.push_back(dir.file(QStringLiteral("NO%1.MDB").arg(i)));
  auto dialog = std::make_shared<PickingDialog>(picks);
  db::SetFileDialogFactory([&] { return dialog; });
  cn.OpenLocalADODB();  // five files that are not there, then the operator cancels
  EXPECT_EQ(dialog->shown, 6);
  EXPECT_EQ(cn.gCnn()->State(), 0);
  EXPECT_TRUE(dialogs.shown().isEmpty());

  // A file that is there is not a missing one: the platform's own error is shown.
  QFile mdb(dir.file(QStringLiteral("EMPRESA.MDB")));
  ASSERT_TRUE(mdb.open(QIODevice::WriteOnly));
  mdb.close();
  // This dialog is set on the connection directly instead of through the factory, and supplies an
  // existing empty file. Opening it fails with a critical Access message instead of another
  // prompt, and the picked name stays in gDBName.
  auto once = std::make_shared<PickingDialog>(std::deque<QString>{mdb.fileName()});
  cn.CmdDlg() = once;
  cn.gDBName = dir.file(QStringLiteral("OTRO.MDB"));
  dialogs.expect(QStringLiteral("Access")).style(ui::vbCritical);
  cn.OpenLocalADODB();
  EXPECT_EQ(once->shown, 1);
  EXPECT_EQ(cn.gDBName, mdb.fileName());
  // Clears the factory so later code does not get this test's dialog, which the lambda reaches by
  // reference.
  db::SetFileDialogFactory(nullptr);
}

// An existing qverr.log must be written to, not joined by a second log named in another letter
// case. The directory ends with that one file, its old line still first and the Ignorar answer
// appended.
TEST_F(DbTest, ErrorLogInAnotherLetterCaseIsAppendedTo) {
  DB_Dll cn;
  QFile existing(dir.file(QStringLiteral("qverr.log")));
  ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
  existing.write("antes\r\n");
  existing.close();
  dialogs.expect(QStringLiteral("(5)"), ui::vbIgnore);
  cn.TratamientoErrores(runtime::RuntimeError(5, QStringLiteral("Invalid procedure call or argument")));
  const QStringList logs = QDir(dir.path()).entryList({QStringLiteral("*.log")}, QDir::Files);
  EXPECT_EQ(logs, QStringList{QStringLiteral("qverr.log")});
  ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
  const QByteArray text = existing.readAll();
  EXPECT_TRUE(text.startsWith("antes\r\n"));
  EXPECT_TRUE(text.contains("Respondió : Ignorar")) << text.toStdString();
}
