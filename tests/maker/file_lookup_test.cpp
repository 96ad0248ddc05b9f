#include "file_lookup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "qt_gtest.h"
#include "temp_program_dir.h"
#include "workstation_info.h"

namespace {
void Touch(const QString &path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}
}  // namespace

TEST(FileLookup, ExactSpellingFirstThenIgnoringCase) {
  TempProgramDir dir;
  Touch(dir.file("consultas.qvl"));
  Touch(dir.file("CONSULTAS.QVL"));
  Touch(dir.file("BASES.TXT"));

  EXPECT_EQ(maker::FindFile(dir.path(), "consultas.qvl"), dir.file("consultas.qvl"));
  EXPECT_EQ(maker::FindFile(dir.path(), "CONSULTAS.QVL"), dir.file("CONSULTAS.QVL"));
  EXPECT_EQ(maker::FindFile(dir.path(), "bases.txt"), dir.file("BASES.TXT"));
  EXPECT_EQ(maker::FindFile(dir.path(), "QVERR.LOG"), "");
  EXPECT_EQ(maker::FindFile(dir.path(), ""), "");
  EXPECT_EQ(maker::FindFile(dir.path() + "/missing-folder", "BASES.TXT"), "");
}

TEST(FileLookup, FoldersAndFullPathsIgnoreCaseToo) {
  TempProgramDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("Styles/iTunes"));
  Touch(dir.file("Styles/iTunes/Normalitunes.ini"));

  EXPECT_EQ(maker::FindFile(dir.path(), "styles/ITUNES/normalitunes.INI"),
            dir.file("Styles/iTunes/Normalitunes.ini"));
  EXPECT_EQ(maker::FindFile(dir.path(), "styles/itunes"), dir.file("Styles/iTunes"));
  EXPECT_EQ(maker::FindFile({}, dir.file("Styles/iTunes/NORMALITUNES.INI")),
            dir.file("Styles/iTunes/Normalitunes.ini"));
}

TEST(FileLookup, NewFilesKeepTheCallersSpelling) {
  TempProgramDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkdir("Reportes"));
  EXPECT_EQ(maker::ProgramFileToWrite("QVERR.LOG"), dir.file("QVERR.LOG"));
  EXPECT_EQ(maker::FileForWriting(dir.path(), "reportes/ZDLVcpte.pdf"), dir.file("Reportes/ZDLVcpte.pdf"));
  Touch(dir.file("qverr.log"));
  EXPECT_EQ(maker::ProgramFileToWrite("QVERR.LOG"), dir.file("qverr.log"));
}

namespace {
QByteArray Contents(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
void Write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}
}  // namespace

// A folder the program can write is the only one used: the data folder is neither read nor made.
TEST(ProgramFiles, AWritableProgramFolderKeepsEverythingBesideTheProgram) {
  TempProgramDir dir;
  const QString data = dir.file("datos");
  const runtime::ProgramFolders folders{dir.path(), data, true};
  ASSERT_TRUE(QDir().mkpath(data));
  Write(data + "/BASES.TXT", "propio\r\n");

  EXPECT_EQ(maker::FileToRead(folders, "bases.txt"), dir.file("bases.txt"));
  EXPECT_EQ(maker::FileToWrite(folders, "BASES.TXT"), dir.file("BASES.TXT"));
  EXPECT_EQ(maker::FileToWrite(folders, "CONSULTASLEN.QVL"), dir.file("CONSULTASLEN.QVL"));
  EXPECT_FALSE(QFileInfo::exists(dir.file("BASES.TXT")));
  EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{"BASES.TXT"});
  // The folders of this run: a temporary directory can be written.
  EXPECT_TRUE(runtime::CurrentProgramFolders().programWritable);
  EXPECT_EQ(runtime::WritableDir(), dir.path());
}

// A read-only program folder: the user's data folder first, the site-wide file beside the program
// next; writes go to the data folder, starting from the site-wide file when there is one.
TEST(ProgramFiles, AReadOnlyProgramFolderReadsTheDataFolderFirstAndWritesThere) {
  TempProgramDir dir;
  const QString data = dir.file("home/.local/share/ZDLVcpte");
  const runtime::ProgramFolders folders{dir.path(), data, false};
  Write(dir.file("BASES.TXT"), "sitio\r\n");
  Write(dir.file("CN000pr.INI"), "[Conexion]\r\n");

  // Read: the site-wide file until the user has one of their own, in any letter case.
  EXPECT_EQ(maker::FileToRead(folders, "bases.txt"), dir.file("BASES.TXT"));
  EXPECT_EQ(maker::FileToRead(folders, "QVERR.LOG"), dir.file("QVERR.LOG"));
  EXPECT_FALSE(QFileInfo::exists(data)) << "reading makes nothing";

  // Write: the folders are made, a site-wide file is copied once and then left alone.
  const QString bases = maker::FileToWrite(folders, "BASES.TXT");
  EXPECT_EQ(bases, data + "/BASES.TXT");
  EXPECT_EQ(Contents(bases), "sitio\r\n");
  EXPECT_TRUE(QFileInfo(bases).isWritable());
  Write(bases, "sitio\r\npropio\r\n");
  EXPECT_EQ(maker::FileToWrite(folders, "bases.txt"), bases);
  EXPECT_EQ(Contents(bases), "sitio\r\npropio\r\n");
  EXPECT_EQ(maker::FileToRead(folders, "Bases.Txt"), bases);
  EXPECT_EQ(Contents(dir.file("BASES.TXT")), "sitio\r\n");

  // A file nobody has yet is made in the data folder, sub-folders too.
  EXPECT_EQ(maker::FileToWrite(folders, "QVERR.LOG"), data + "/QVERR.LOG");
  EXPECT_FALSE(QFileInfo::exists(data + "/QVERR.LOG"));
  EXPECT_EQ(maker::FileToWrite(folders, "Reportes/ZDLVcpte.pdf"), data + "/Reportes/ZDLVcpte.pdf");
  EXPECT_TRUE(QFileInfo(data + "/Reportes").isDir());
  // What is only read is never copied.
  EXPECT_EQ(maker::FileToRead(folders, "cn000pr.ini"), dir.file("CN000pr.INI"));
  EXPECT_FALSE(QFileInfo::exists(data + "/CN000pr.INI"));
}

TEST(WorkstationInfo, NamesTheComputerUserAndTemporaryDirectory) {
  EXPECT_FALSE(maker::ComputerName().isEmpty());
  EXPECT_FALSE(maker::UserName().isEmpty());
  EXPECT_TRUE(QFileInfo(maker::FallbackDirectory()).isDir());
}
