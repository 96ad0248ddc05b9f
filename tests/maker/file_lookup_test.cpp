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
  EXPECT_EQ(maker::ProgramFile("QVERR.LOG"), dir.file("QVERR.LOG"));
  EXPECT_EQ(maker::FileForWriting(dir.path(), "reportes/ZDLVcpte.pdf"), dir.file("Reportes/ZDLVcpte.pdf"));
  Touch(dir.file("qverr.log"));
  EXPECT_EQ(maker::ProgramFile("QVERR.LOG"), dir.file("qverr.log"));
}

TEST(WorkstationInfo, NamesTheComputerUserAndTemporaryDirectory) {
  EXPECT_FALSE(maker::ComputerName().isEmpty());
  EXPECT_FALSE(maker::UserName().isEmpty());
  EXPECT_TRUE(QFileInfo(maker::FallbackDirectory()).isDir());
}
