#include "file_lookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace maker {
namespace {

// One entry of `dir` named `part`: exact spelling first, then ignoring case.
QString matchEntry(const QDir &dir, const QString &part) {
  if (QFileInfo::exists(dir.filePath(part))) return part;
  const QStringList entries =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString &entry : entries)
    if (entry.compare(part, Qt::CaseInsensitive) == 0) return entry;
  return {};
}

// Resolves `name` under `directory` part by part. `found` tells whether every part exists; the parts
// after the first missing one keep the caller's spelling.
QString resolve(const QString &directory, const QString &name, bool &found) {
  found = false;
  if (name.isEmpty()) return {};
  QString base = directory;
  QStringList parts;
  if (QDir::isAbsolutePath(name)) {
    const QFileInfo info(name);
    base = info.path();
    parts << info.fileName();
  } else {
    parts = name.split(u'/', Qt::SkipEmptyParts);
  }
  if (base.isEmpty()) base = QStringLiteral(".");
  if (parts.isEmpty()) return {};

  QString path = base;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    const QString entry = matchEntry(QDir(path), parts[i]);
    if (entry.isEmpty()) {
      for (qsizetype k = i; k < parts.size(); ++k) path = QDir(path).filePath(parts[k]);
      return path;
    }
    path = QDir(path).filePath(entry);
  }
  found = true;
  return path;
}

}  // namespace

QString FindFile(const QString &directory, const QString &name) {
  bool found = false;
  const QString path = resolve(directory, name, found);
  return found ? path : QString();
}

QString FileForWriting(const QString &directory, const QString &name) {
  bool found = false;
  return resolve(directory, name, found);
}

QString FileToRead(const runtime::ProgramFolders &folders, const QString &name) {
  for (const QString &dir : folders.readable()) {
    const QString path = FindFile(dir, name);
    if (!path.isEmpty()) return path;
  }
  return FileForWriting(folders.program, name);
}

QString FileToWrite(const runtime::ProgramFolders &folders, const QString &name) {
  if (folders.programWritable) return FileForWriting(folders.program, name);
  const QString path = FileForWriting(folders.data, name);
  QDir().mkpath(QFileInfo(path).path());
  if (!QFileInfo::exists(path)) {
    const QString site = FindFile(folders.program, name);
    // The copy keeps the site file's permissions, often read-only: the user's copy is theirs.
    if (QFileInfo(site).isFile() && QFile::copy(site, path))
      QFile::setPermissions(path, QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner);
  }
  return path;
}

QString ProgramFileToRead(const QString &name) {
  return FileToRead(runtime::CurrentProgramFolders(), name);
}

QString ProgramFileToWrite(const QString &name) {
  return FileToWrite(runtime::CurrentProgramFolders(), name);
}

}  // namespace maker
