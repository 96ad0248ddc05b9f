/*
 * Checks how sibling programs are launched. It covers the command line built from a menu reference
 * and the shared connection, a real start of a recorder script, the dialog path when a program
 * cannot start, file existence checks, and the fixed-width query catalogue. The fixture fills the
 * shared connection and globals that ParametrosHermano reads, so every launch carries the known
 * text in kParametros. Each catalogue record is 1202 bytes: a 100-byte title, a 100-byte table,
 * two 500-byte fields and a CR LF. Records are written with CodificarMascara and read back with
 * DecodificarMascara.
 */
#include "sibling_programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "lookup_catalogue.h"
#include "shell_fixture.h"

namespace {

class SiblingProgramsTest : public ShellTest {
protected:
  // These values are the ones that reappear in kParametros.
  void SetUp() override {
    ShellTest::SetUp();
    db::DB_Dll &cnn = db::SharedConnection();
    cnn.gServidor = QStringLiteral("SRV01");
    cnn.gDBName = QStringLiteral("EMPRESA");
    cnn.gUsuario = QStringLiteral("ANA");
    cnn.gUserPassWord = QStringLiteral("clave");
    shell::G().gUsuarioLogeado = QStringLiteral("ANA");
    shell::G().gCaja = QStringLiteral("3");
  }

  // A program that writes its arguments, one per line, into `salida`.
  QString WriteRecorder(const QString &name, const QString &salida) {
    // The script prints each argument on its own line into a ".tmp" file and then moves it into
    // place. The reader therefore sees either no file or the complete one.
    const QString path = dir.file(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n")
                .arg(salida)
                .toUtf8());
    f.close();
    // The owner execute bit lets the script be started as a program.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
  }

  // The launched program runs on its own, so this polls every 20 ms for up to 10 s. It returns
  // empty bytes if the file never appears.
  static QByteArray WaitForFile(const QString &path) {
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(path) && t.elapsed() < 10000) QThread::msleep(20);
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

// The text expected after the program path. It begins with " ; " and carries "y" as the additional
// value.
const QString kParametros = QStringLiteral(
    " ; @server=SRV01; @dbname=EMPRESA; @usuario=ANA; @Password=clave; @ParametroAdicional=y; orbi@ ; "
    "@UsuarioLogeado = ANA; @Caja=3;");

TEST_F(SiblingProgramsTest, CommandLineNamesTheProgramAndCarriesTheConnection) {
  // Relative names resolve to the program directory with a trailing "/".
  const QString appDir = QDir(dir.path()).absolutePath() + QLatin1Char('/');
  struct Case {
    const char *name;
    QString referencia;
    QString programa;
  };
  const Case cases[] = {
      {"shell name", QStringLiteral("SHELL:V_TA_TABLAS"), appDir + QStringLiteral("V_TA_TABLAS")},
      {"bare name", QStringLiteral("V_MA_CLIENTES"), appDir + QStringLiteral("V_MA_CLIENTES")},
      {"full path", QStringLiteral("SHELL:C:\\QV\\V_MA_ARTICULOS"), QStringLiteral("C:/QV/V_MA_ARTICULOS")},
  };
  for (const Case &c : cases) {
    // The "SHELL:" prefix is stripped, so it and a bare name give the same program. A full path
    // has its backslashes turned into "/".
    const shell::LineaComando l = shell::LineaComandoMenuExes(
        c.referencia, shell::ParametrosHermano(db::SharedConnection(), QStringLiteral("y")));
    EXPECT_EQ(l.programa, c.programa) << c.name;
    // texto() is the program immediately followed by the parameter text, which itself starts with
    // a blank.
    EXPECT_EQ(l.texto(), c.programa + kParametros) << c.name;
  }
}

TEST_F(SiblingProgramsTest, MenuExesStartsTheProgramWithTheParameterString) {
  const QString salida = dir.file(QStringLiteral("args.txt"));
  WriteRecorder(QStringLiteral("V_TA_TABLAS"), salida);
  // After the call the variable holds "y", the value the launch used; the rest of "x y" is gone.
  QString adicional = QStringLiteral("x y");
  qint64 id = 0;
  shell::MenuExes(QStringLiteral("SHELL:V_TA_TABLAS"), adicional, id);
  EXPECT_NE(id, 0);
  EXPECT_EQ(adicional, QStringLiteral("y"));
  // The recorder wrote a single line, so the whole parameter text arrived as one argument, without
  // its leading blank.
  EXPECT_EQ(WaitForFile(salida), kParametros.mid(1).toUtf8() + "\n");
}

TEST_F(SiblingProgramsTest, ProgramThatCannotStartAsksAndIgnoredSaysNotImplemented) {
  QString adicional;
  // Starting from 7 proves that a failed launch resets the id to 0.
  qint64 id = 7;
  // The application's error dialog, which logs the answer.
  dialogs.expect(QStringLiteral("NO_EXISTE"), ui::vbIgnore)
      .title(ui::AppTitle() + QStringLiteral(" - MenuExes Aviso al operador!!! - 2 "))
      .style(ui::vbAbortRetryIgnore + ui::vbCritical);
  dialogs.expectExact(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"))
      .title(QStringLiteral("Atención"))
      .style(ui::vbCritical);
  shell::MenuExes(QStringLiteral("SHELL:NO_EXISTE"), adicional, id);
  EXPECT_EQ(id, 0);
  EXPECT_TRUE(dir.errorLog().contains(
      QStringLiteral(" Rutina: - MenuExes Mensaje Ha ocurrido el Siguiente Error (53)")))
      << dir.errorLog().toStdString();
  // The logged entry ends with the operator's answer.
  EXPECT_TRUE(dir.errorLog().endsWith(QStringLiteral(" Respondió : Ignorar\r\n")));

  // Any other answer leaves without the second message.
  dialogs.expect(QStringLiteral("NO_EXISTE"), ui::vbAbort);
  shell::MenuExes(QStringLiteral("SHELL:NO_EXISTE"), adicional, id);
  EXPECT_EQ(id, 0);
}

TEST_F(SiblingProgramsTest, ExisteArchivoIgnoresQuotesAndAnswersFalseOnAnyFailure) {
  const QString path = dir.file(QStringLiteral("a b.txt"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Surrounding quotes are stripped before the check. A missing file, an empty string and a folder
  // all give false.
  EXPECT_TRUE(shell::ExisteArchivo(path));
  EXPECT_TRUE(shell::ExisteArchivo(QLatin1Char('"') + path + QLatin1Char('"')));
  EXPECT_FALSE(shell::ExisteArchivo(dir.file(QStringLiteral("otro.txt"))));
  EXPECT_FALSE(shell::ExisteArchivo(QString()));
  EXPECT_FALSE(shell::ExisteArchivo(dir.path()));  // a folder is not a file to read
}

TEST_F(SiblingProgramsTest, DefaultCatalogueHoldsElevenFixedRecords) {
  const QString ruta = dir.file(QStringLiteral("consultas.qvl"));
  shell::CrearCatalogoConsultas(ruta);
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // Eleven records of 1202 bytes and nothing else.
  ASSERT_EQ(bytes.size(), 11 * 1202);
  const QByteArray first = bytes.left(1202);
  // Each text is padded with blanks to its field width.
  EXPECT_EQ(first.left(100), QByteArray("ARTICULOS").leftJustified(100, ' '));
  EXPECT_EQ(first.mid(100, 100), QByteArray("V_MA_ARTICULOS").leftJustified(100, ' '));
  EXPECT_EQ(first.mid(200, 500), QByteArray("|DESCRIPCION|IDARTICULO|").leftJustified(500, ' '));
  EXPECT_EQ(first.mid(700, 500), QByteArray(500, ' '));
  for (int i = 0; i < 11; ++i) EXPECT_EQ(bytes.mid(i * 1202 + 1200, 2), QByteArray("\r\n")) << i;

  QStringList tablas;
  for (int i = 0; i < 11; ++i) tablas << shell::DecodificarMascara(bytes.mid(i * 1202, 1202)).Tabla.trimmed();
  EXPECT_EQ(tablas, QStringList({"V_MA_ARTICULOS", "VT_CLIENTES", "VT_PROVEEDORES", "MA_CONTACTOS",
                                 "V_TA_VENDEDORES", "V_TA_TECNICOS", "V_MA_MANTENIMIENTOS", "MA_CUENTAS",
                                 "V_TA_Tareas", "V_TA_UnidadNegocio", "V_TA_DEPOSITO"}));
  // Table names keep their letter case. "V_TA_Tareas" has 11 characters, so two blanks follow it.
  EXPECT_EQ(bytes.mid(8 * 1202 + 100, 13), QByteArray("V_TA_Tareas  "));
  EXPECT_EQ(shell::DecodificarMascara(bytes.mid(4 * 1202, 1202)).Campos.trimmed(),
            QStringLiteral("|NOMBRE|IDVENDEDOR|"));
}

TEST_F(SiblingProgramsTest, CatalogueIsWrittenAfterTheLastCompleteRecord) {
  const QString ruta = dir.file(QStringLiteral("consultas.qvl"));
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // One complete record followed by 300 bytes that do not form a record.
  f.write(shell::CodificarMascara({"MIO", "MI_TABLA", "|A|B|", ""}) + QByteArray(300, 'x'));
  f.close();
  shell::CrearCatalogoConsultas(ruta);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // 1202 + 11 × 1202 = 12 × 1202. The partial tail is replaced, and the defaults start right after
  // the last complete record.
  EXPECT_EQ(bytes.size(), 12 * 1202);
  EXPECT_EQ(shell::DecodificarMascara(bytes.left(1202)).Tabla.trimmed(), QStringLiteral("MI_TABLA"));
  // The existing record stays first, and the defaults follow it.
  EXPECT_EQ(shell::DecodificarMascara(bytes.mid(1202, 1202)).Titulo.trimmed(), QStringLiteral("ARTICULOS"));
}

TEST_F(SiblingProgramsTest, StartUpWritesTheCatalogueOnlyWhenMissing) {
  MakeDemo();
  Start();
  const QString ruta = dir.file(QStringLiteral("consultas.qvl"));
  // The first start-up creates the default catalogue.
  EXPECT_EQ(QFileInfo(ruta).size(), 11 * 1202);

  // An existing catalogue, in any letter case, is kept as it is.
  db::ReleaseSharedConnection();
  QFile::remove(ruta);
  const QString propio = dir.file(QStringLiteral("CONSULTAS.QVL"));
  QFile f(propio);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(shell::CodificarMascara({"MIO", "MI_TABLA", "|A|B|", ""}));
  f.close();
  Start();
  // The upper-case file counts as the catalogue. It stays one record long, and no lower-case file
  // is created.
  EXPECT_EQ(QFileInfo(propio).size(), 1202);
  EXPECT_FALSE(QFileInfo::exists(ruta));
}

}  // namespace
