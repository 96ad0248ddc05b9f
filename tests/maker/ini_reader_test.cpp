/*
 * Tests reading one key from an INI file written into a temporary program folder. A table of file
 * texts covers letter case, blanks, encodings, line ends, truncated and duplicate entries,
 * comments and binary garbage. Further tests cover missing or unreadable files and full paths.
 * Each lookup passes a default ("DEF" or "4"), so that a miss shows up as that default.
 */
#include "ini_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "qt_gtest.h"
#include "temp_program_dir.h"

namespace {

void WriteFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// One table row: a label for failure messages, the raw bytes of the file, and the section and key
// to ask for.
struct IniCase {
  const char *what;
  QByteArray file;
  QString section;
  QString key;
  QString expected;  // the default is "DEF"
};

// Four copies of every byte value from 0 to 255, so the reader meets NULs, lone CRs, brackets and
// invalid UTF-8 together.
QByteArray AllBytes() {
  QByteArray b;
  for (int i = 0; i < 256; ++i) b.append(char(i));
  return b.repeated(4);
}

}  // namespace

TEST(ReadIniKey, FileTextsGiveValues) {
  // Section and key names are matched ignoring case, and blanks around the name and the value are
  // trimmed unless the value is quoted. Files may be Latin-1 or UTF-8 with a byte-order mark. When
  // keys or sections are duplicated, the first one wins. An empty value comes back as empty text,
  // not as the default.
  const IniCase cases[] = {
      {"plain", "[Conexion]\r\nDriver=FreeTDS\r\n", "Conexion", "Driver", "FreeTDS"},
      {"letter case ignored", "[Conexion]\r\nDriver=FreeTDS\r\n", "CONEXION", "driver", "FreeTDS"},
      {"blanks around = and name", "[S]\r\n  Styles \t=  7  \r\n", "S", "Styles", "7"},
      {"bar in section", "[PC07|ANABaseDeDatos]\r\nServidor=SRV\r\n", "pc07|anaBaseDeDatos", "Servidor",
       "SRV"},
      {"blanks in section", "[ ANA EMPRESA Styles ]\nStyles=2\n", "ANA EMPRESA Styles", "Styles", "2"},
      {"Latin-1 accents",
       "[Conexi\xF3n]\nClave=Contrase\xF1"
       "a\n",
       "CONEXIÓN", "clave", "Contraseña"},
      {"UTF-8 with mark", "\xEF\xBB\xBF[Conexión]\nClave=Contraseña\n", "Conexión", "Clave", "Contraseña"},
      {"no newline at end", "[S]\nk=v", "S", "k", "v"},
      {"last line cut short", "[S]\nk=v\nother=val", "S", "other", "val"},
      {"header cut short", "[S]\nk=v\n[Sec", "S", "k", "v"},
      {"CR line ends", "[S]\rk=v\r[T]\rk=w\r", "T", "k", "w"},
      {"duplicate key: first wins", "[S]\nk=1\nk=2\n", "S", "k", "1"},
      {"duplicate section: first wins", "[S]\nk=1\n[S]\nj=2\n", "S", "j", "DEF"},
      {"comment line", "[S]\n; k=x\n", "S", "k", "DEF"},
      {"semicolon inside value", "[S]\nk=a;b\n", "S", "k", "a;b"},
      {"equals inside value", "[S]\nk=a=b\n", "S", "k", "a=b"},
      {"empty value is no default", "[S]\nk=\n", "S", "k", ""},
      {"quoted value", "[S]\nk=\"  x \"\n", "S", "k", "  x "},
      {"missing key", "[S]\nk=1\n", "S", "j", "DEF"},
      {"missing section", "[S]\nk=1\n", "T", "k", "DEF"},
      {"key of another section", "[S]\nk=1\n[T]\nj=2\n", "S", "j", "DEF"},
      {"key before any section", "k=1\n[S]\n", "S", "k", "DEF"},
      {"line without =", "[S]\nk\n", "S", "k", "DEF"},
      {"empty file", "", "S", "k", "DEF"},
      {"binary garbage", AllBytes(), "S", "k", "DEF"},
      {"garbage then a section", AllBytes() + "\n[S]\nk=ok\n", "S", "k", "ok"},
      {"empty key asked", "[S]\n=x\n", "S", "", "DEF"},
  };
  for (const IniCase &c : cases) {
    // Each case gets a fresh folder, so a file from one case cannot answer another. The file is
    // written with one spelling and asked for in lower case, which exercises the case-insensitive
    // file lookup.
    TempProgramDir dir;
    WriteFile(dir.file("CN000pr.INI"), c.file);
    EXPECT_EQ(maker::ReadIniKey("cn000pr.ini", c.section, c.key, "DEF"), c.expected) << c.what;
  }
}

TEST(ReadIniKey, MissingOrUnreadableFilesGiveTheDefault) {
  TempProgramDir dir;
  EXPECT_EQ(maker::ReadIniKey("CN000pr.INI", "S", "k", "4"), "4");
  // An empty file name gives the default.
  EXPECT_EQ(maker::ReadIniKey("", "S", "k", "4"), "4");
  EXPECT_EQ(maker::ReadIniKey(dir.file("nowhere/x.ini"), "S", "k", "4"), "4");
  // A folder where the file should be.
  ASSERT_TRUE(QDir(dir.path()).mkdir("CN000pr.INI"));
  // A folder in place of the file is treated like a missing file.
  EXPECT_EQ(maker::ReadIniKey("CN000pr.INI", "S", "k", "4"), "4");
}

TEST(ReadIniKey, TakesAFullPathAsWell) {
  TempProgramDir programDir;
  QTemporaryDir other;
  WriteFile(other.filePath("Otro.ini"), "[S]\nk=v\n");
  // A full path is accepted, and its file name is still matched regardless of letter case.
  EXPECT_EQ(maker::ReadIniKey(other.filePath("OTRO.INI"), "S", "k"), "v");
}
