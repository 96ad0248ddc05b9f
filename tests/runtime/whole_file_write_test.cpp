// A file written by the program is there whole or not at all, and only regular files are replaced.
#include "whole_file_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>

namespace {

QByteArray Read(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se pudo leer>");
}

class WholeFileWrite : public ::testing::Test {
protected:
  QString file(const QString &name) const { return dir.filePath(name); }
  QStringList entries() const {
    return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
  }
  QTemporaryDir dir;
};

TEST_F(WholeFileWrite, ReplacesTheFileOnlyOnceEverythingIsWritten) {
  const QString path = file(QStringLiteral("reporte.csv"));
  ASSERT_TRUE(runtime::WriteWholeFile(path, QByteArray("viejo\r\n")).isEmpty());
  EXPECT_EQ(Read(path), "viejo\r\n");

  // A write that fails half way (a full disk, a report that cannot be drawn) keeps the old file.
  const QString failed = runtime::WriteWholeFile(path, [](QIODevice &out) {
    out.write("nuevo, a medias");
    return false;
  });
  EXPECT_TRUE(failed.startsWith(QStringLiteral("No se pudo escribir ") + path)) << failed.toStdString();
  EXPECT_EQ(Read(path), "viejo\r\n");
  EXPECT_EQ(entries(), QStringList{QStringLiteral("reporte.csv")});  // no temporary file left

  ASSERT_TRUE(runtime::WriteWholeFile(path, QByteArray("nuevo\r\n")).isEmpty());
  EXPECT_EQ(Read(path), "nuevo\r\n");
  EXPECT_EQ(entries(), QStringList{QStringLiteral("reporte.csv")});

  // A folder that does not exist: refused by the write itself, nothing made.
  EXPECT_FALSE(runtime::WriteWholeFile(file(QStringLiteral("no/existe.csv")), QByteArray("x")).isEmpty());
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("no"))));
}

TEST_F(WholeFileWrite, ALinkToAFileReplacesItsTargetAndAnythingElseIsRefused) {
  const QString target = file(QStringLiteral("real.txt"));
  const QString link = file(QStringLiteral("enlace.txt"));
  ASSERT_TRUE(runtime::WriteWholeFile(target, QByteArray("antes")).isEmpty());
  ASSERT_TRUE(QFile::link(target, link));
  ASSERT_TRUE(runtime::WriteWholeFile(link, QByteArray("despues")).isEmpty());
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(Read(target), "despues");

  struct Case {
    const char *name;
    QString path;
    const char *says;
  };
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("carpeta")));
  ASSERT_TRUE(QFile::link(file(QStringLiteral("falta.txt")), file(QStringLiteral("roto.txt"))));
  const Case cases[] = {
      {"a device", QStringLiteral("/dev/null"), "no es un archivo común"},
      {"a folder", file(QStringLiteral("carpeta")), "es una carpeta"},
      {"a dangling link", file(QStringLiteral("roto.txt")), "enlace a un archivo que no existe"},
      {"no name", QString(), "No se indicó el nombre"},
  };
  for (const Case &c : cases) {
    const QString refused = runtime::WriteWholeFile(c.path, QByteArray("x"));
    EXPECT_TRUE(refused.contains(QString::fromUtf8(c.says))) << c.name << ": " << refused.toStdString();
  }
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));  // still the device, not a file put in its place
  EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("falta.txt"))));
  EXPECT_TRUE(QFileInfo(file(QStringLiteral("carpeta"))).isDir());
}

}  // namespace
