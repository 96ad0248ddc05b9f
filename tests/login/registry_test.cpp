// Reading "BASES.TXT" and filling the login form from it.
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "connection_registry.h"
#include "login_fixture.h"
#include "runtime_error.h"
#include "utility.h"

namespace {

// One parse case: a label for failure output, the raw line, and the five fields expected back.
struct LineCase {
  const char *name;
  QString line;
  QStringList fields;  // name, database, user, password, server
};

TEST(RegistryLine, FieldsAreSplitAsCommaSeparatedText) {
  // Commas split fields, and white space around a field is dropped. A quoted field keeps commas
  // and inner blanks up to its closing quote, and text after that quote is lost up to the next
  // comma. Missing fields come back empty and fields past the fifth are ignored. An opening quote
  // that never closes takes the rest of the line as the name.
  const LineCase cases[] = {
      {"plain", QStringLiteral("SRV / EMP,emp,emp,0A1B,srv"), {"SRV / EMP", "emp", "emp", "0A1B", "srv"}},
      {"blanks around fields dropped",
       QStringLiteral("  SRV / EMP ,\temp ,  emp,0A1B ,  srv:1500  "),
       {"SRV / EMP", "emp", "emp", "0A1B", "srv:1500"}},
      {"quoted field holds commas and blanks",
       QStringLiteral("\" SRV, X / B \" , b,b,X,srv"),
       {" SRV, X / B ", "b", "b", "X", "srv"}},
      {"text after a closing quote is dropped",
       QStringLiteral("\"A / B\"junk,b,b,X,s"),
       {"A / B", "b", "b", "X", "s"}},
      {"short line", QStringLiteral("SRV / C,c"), {"SRV / C", "c", "", "", ""}},
      {"unbalanced quote runs to the end",
       QStringLiteral("\"OPEN / D,d,d,X,s"),
       {"OPEN / D,d,d,X,s", "", "", "", ""}},
      {"sixth field ignored", QStringLiteral("A,b,c,d,e,f"), {"A", "b", "c", "d", "e"}},
      {"blank first field", QStringLiteral(" ,c,c,X,srv3"), {"", "c", "c", "X", "srv3"}},
      {"empty fields kept in place", QStringLiteral("A,,,,s"), {"A", "", "", "", "s"}},
      {"any white space around fields dropped, as the writer trims it",
       QStringLiteral("\fA / B\v,\u00A0b\f, b\u0085,X\f,s\f"),
       {"A / B", "b", "b", "X", "s"}},
  };
  // The fields are compared as one list, so a field shifted into its neighbour shows as one
  // mismatch labelled with the case name.
  for (const LineCase &c : cases) {
    const login::RegistryRecord r = login::ParseRegistryLine(c.line);
    EXPECT_EQ((QStringList{r.nombre, r.baseDatos, r.usuario, r.password, r.servidor}), c.fields) << c.name;
  }
}

// An empty subclass: these tests run on the LoginTest fixture under their own name.
class Registry : public LoginTest {};

TEST_F(Registry, ReadableRecordsAreListedAndTheFirstFillsTheBoxes) {
  // Latin-1 accents, a blank line, a blank name, a short line, an open quote, no final newline.
  writeRegistry(
      "SRVDATOS / EMPRESA,empresa,empresa,XX,srvdatos:1500\r\n"
      "\r\n"
      " ,sinnombre,u,XX,srv\r\n"
      "A\xD1O / CONTABILIDAD,contabilidad,u,XX,Se\xF1or\\Inst\r\n"
      "CORTA / X,x\n"
      "\"ABIERTA / Y,y,y,XX,s\r\n"
      "  ESPACIOS / Z  ,z,z,XX,Srv2");
  frmAcceso form;
  // The blank line and the blank-named line are not listed. The short line is listed, and so is
  // the open-quote line, with the rest of its line in its name.
  EXPECT_EQ(listed(form), (QStringList{"SRVDATOS / EMPRESA", QStringLiteral("AÑO / CONTABILIDAD"),
                                       "CORTA / X", "ABIERTA / Y,y,y,XX,s", "ESPACIOS / Z"}));
  EXPECT_EQ(form.lstBases->currentRow(), 0);
  // "srvdatos:1500" is split: the server box shows the server upper-cased, and the port box gets
  // 1500.
  EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("SRVDATOS"));
  EXPECT_EQ(form.TxtDbName->text(), QStringLiteral("empresa"));
  EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1500"));

  // Without a port the server keeps its letter case and the port box its last port.
  form.lstBases->setCurrentRow(1);
  EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("Señor\\Inst"));
  EXPECT_EQ(form.TxtDbName->text(), QStringLiteral("contabilidad"));
  EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1500"));

  // A short record fills what it has; the server prompt takes the empty server's place.
  form.lstBases->setCurrentRow(2);
  EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("ingrese el nombre del servidor e instancia"));
  EXPECT_EQ(form.TxtDbName->text(), QStringLiteral("x"));
}

// Picking another row fills server and database but leaves user and password empty, though the
// file holds them.
TEST_F(Registry, ChoosingAnEntryEmptiesUserAndPassword) {
  writeRegistry("A / B,b,usuario,CLAVE,srv\r\nC / D,d,otro,CLAVE2,srv2\r\n");
  frmAcceso form;
  form.TxtUserId->setText(QStringLiteral("ana"));
  form.TxtUserPassword->setText(QStringLiteral("secreta"));
  form.lstBases->setCurrentRow(1);
  EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("srv2"));
  EXPECT_EQ(form.TxtUserId->text(), QString());
  EXPECT_EQ(form.TxtUserPassword->text(), QString());
}

TEST_F(Registry, DatosBaseMatchesTheTrimmedNameWithItsLetterCase) {
  writeRegistry("SRV / A,a,a,X,uno\r\n  SRV / B ,b,b,X,dos\r\n");
  frmAcceso form;
  // DatosBase trims the name asked for and compares it with each trimmed name, with letter case.
  form.DatosBase(QStringLiteral("SRV / B  "));
  EXPECT_EQ(form.ServidorGuardado(), QStringLiteral("dos"));
  EXPECT_EQ(form.BaseGuardada(), QStringLiteral("b"));
  form.DatosBase(QStringLiteral("srv / a"));  // no match: the kept values stay
  EXPECT_EQ(form.ServidorGuardado(), QStringLiteral("dos"));
}

TEST_F(Registry, NoFileLeavesTheListEmptyAndTheBoxesAsTheCallerWrites) {
  frmAcceso form;
  EXPECT_EQ(form.lstBases->count(), 0);
  // Fill writes the boxes from the caller's values. With no port in the server, the port box shows
  // 1433.
  form.Fill({QStringLiteral("EMP"), QStringLiteral("SRV"), QStringLiteral("ana"), QStringLiteral("x"), 0});
  EXPECT_EQ(form.TxtServidor->text(), QStringLiteral("SRV"));
  EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1433"));
}

TEST_F(Registry, ARegistryThatCannotBeReadListsNothingWithoutAnError) {
  // A folder where the file should be: it exists, but cannot be opened for reading.
  ASSERT_TRUE(QDir().mkpath(dir.file(QStringLiteral("BASES.TXT"))));
  frmAcceso form;
  EXPECT_EQ(form.lstBases->count(), 0);
  EXPECT_TRUE(dialogs.shown().isEmpty());
  EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1433"));
}

// Unlike an unreadable file, a first entry without a port leaves the port box empty; a port, once
// set, survives going back.
TEST_F(Registry, ThePortIsEmptyUntilAnEntryNamesOne) {
  writeRegistry("SIN / PUERTO,a,a,X,srv\r\nCON / PUERTO,b,b,X,srv2:1500\r\n");
  frmAcceso form;
  EXPECT_EQ(form.TxtPuerto->text(), QString());  // the first entry names none
  form.lstBases->setCurrentRow(1);
  EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1500"));
  form.lstBases->setCurrentRow(0);
  EXPECT_EQ(form.TxtPuerto->text(), QStringLiteral("1500"));
}

// Each key press refills the boxes, including Up on the first row and Down on the last, where the
// current row stays the same.
TEST_F(Registry, AKeyOnTheListFillsTheBoxesAlsoWhenTheRowStays) {
  writeRegistry("UNO / A,a,a,X,uno\r\nDOS / B,b,b,X,dos\r\n");
  frmAcceso form;
  ASSERT_EQ(form.lstBases->currentRow(), 0);
  const struct {
    Qt::Key key;
    int row;
    const char *server;
  } cases[] = {
      {Qt::Key_Up, 0, "uno"}, {Qt::Key_Down, 1, "dos"}, {Qt::Key_Down, 1, "dos"}, {Qt::Key_Home, 0, "uno"}};
  for (const auto &c : cases) {
    // The boxes are overwritten before each key, so a refill shows.
    form.TxtServidor->setText(QStringLiteral("otro"));
    form.TxtDbName->setText(QStringLiteral("otra"));
    QTest::keyClick(form.lstBases, c.key);
    EXPECT_EQ(form.lstBases->currentRow(), c.row);
    EXPECT_EQ(form.TxtServidor->text(), QLatin1String(c.server)) << c.row;
    EXPECT_NE(form.TxtDbName->text(), QStringLiteral("otra"));
  }
}

TEST_F(Registry, GrabarConexionAppendsOneLatin1LineWithTheEncodedPassword) {
  writeRegistry("VIEJA / X,x,x,XX,s\r\n");
  // GrabarConexion trims name and server, writes Ñ as one Latin-1 byte, encodes the password with
  // EncodeText and appends the line with CRLF after the existing ones.
  login::GrabarConexion(QStringLiteral(" A\u00D1O / B "), QStringLiteral("b"), QStringLiteral("b"),
                        QStringLiteral("b"), QStringLiteral(" srv:1500 "));
  const QByteArray expected = "VIEJA / X,x,x,XX,s\r\nA\xD1O / B,b,b," +
                              maker::EncodeText(QStringLiteral("b")).toLatin1() + ",srv:1500\r\n";
  EXPECT_EQ(registry(), expected);
  // Guards the check above: if encoding left "b" unchanged, the expected line would not show that
  // it was encoded.
  EXPECT_NE(maker::EncodeText(QStringLiteral("b")), QStringLiteral("b"));
}

// What the writer writes, the reader reads back field for field (white space at the ends dropped
// by both); a field that could not be read back so is refused and nothing is written.
TEST_F(Registry, AWrittenLineReadsBackTheSameFieldsOrIsRefused) {
  const QStringList fields[] = {
      {" SRV / B\f", "\tb\v", "u", "s\u00A0"},
      {"A\u00D1O / C", "c d", "u", "srv\\inst:1500"},
  };
  for (const QStringList &f : fields) {
    const QByteArray before = registry();
    // Each write only appends, so the bytes already in the file stay as its prefix.
    login::GrabarConexion(f[0], f[1], f[2], QStringLiteral("clave"), f[3]);
    const QList<login::RegistryRecord> read = login::ReadRegistry(login::RegistryPath());
    ASSERT_FALSE(read.isEmpty());
    const login::RegistryRecord &r = read.last();
    EXPECT_EQ((QStringList{r.nombre, r.baseDatos, r.usuario, r.servidor}),
              (QStringList{f[0].trimmed(), f[1].trimmed(), f[2].trimmed(), f[3].trimmed()}));
    // The password is stored encoded; decoding it gives back the text written.
    EXPECT_EQ(maker::DecodeText(r.password), QStringLiteral("clave"));
    EXPECT_TRUE(registry().startsWith(before));
  }

  // Each refusal throws a runtime error numbered 5 whose description holds the message. Commas and
  // quotes would change how the line splits on reading, and control characters would break the
  // line. U+0100 is not a Latin-1 character.
  struct Refused {
    QStringList fields;
    QString message;
  } refused[] = {
      {{"S / A,B", "a,b", "u", "s"},
       "No se puede registrar la conexión: el nombre no puede contener comas (\"S / A,B\")."},
      {{"S / AB", "ab", "u", "s,1500"},
       "No se puede registrar la conexión: el servidor no puede contener comas (\"s,1500\")."},
      {{"S / A", "\"a", "u", "s"},
       "No se puede registrar la conexión: la base de datos no puede contener comillas (\"\"a\")."},
      {{"S / A", "a", "u\nv", "s"},
       "No se puede registrar la conexión: el usuario no puede contener caracteres de control."},
      {{"S / \u0100", "a", "u", "s"}, "el nombre no puede contener el carácter \"\u0100\""},
  };
  const QByteArray before = registry();
  for (const Refused &c : refused) {
    SCOPED_TRACE(c.message.toStdString());
    try {
      login::GrabarConexion(c.fields[0], c.fields[1], c.fields[2], QStringLiteral("x"), c.fields[3]);
      ADD_FAILURE() << "written";
    } catch (const runtime::RuntimeError &e) {
      EXPECT_EQ(e.number, 5);
      EXPECT_TRUE(e.description.contains(c.message)) << e.description.toStdString();
    }
  }
  // None of the refused calls changed the file.
  EXPECT_EQ(registry(), before);
}

}  // namespace
