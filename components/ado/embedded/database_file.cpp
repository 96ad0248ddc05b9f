#include "database_file.h"

#include <sys/stat.h>

#include <sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <vector>

namespace ado::embedded {
namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes
constexpr int kHeaderBytes = 100;
constexpr int kShortFileTries = 10;
constexpr int kShortFileWaitMs = 100;

quint32 bigEndian(const QByteArray &bytes, int at, int width) {
  quint32 value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | quint8(bytes[at + i]);
  return value;
}

// The size the header promises: page size (offset 16) times page count (offset 28), the count
// being valid only when the change counter (24) matches the version it was written for (92).
qint64 promisedSize(const QByteArray &header) {
  if (header.size() < kHeaderBytes) return -1;
  const quint32 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
  const quint32 pages = bigEndian(header, 28, 4);
  if (pages == 0 || bigEndian(header, 24, 4) != bigEndian(header, 92, 4)) return -1;
  return qint64(pageSize) * pages;
}

// The first bytes of the file, read through SQLite's own file layer: closing any other handle on
// the file would drop every lock this process holds on it (POSIX locks belong to the process), and
// another workstation could then take the write-ahead log away from an open connection. SQLite's
// layer keeps such a handle open until the connections on the file let go.
// Nothing when it cannot be opened; fewer bytes for a shorter file.
QByteArray headerOf(const QString &path) {
  sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
  if (!vfs) return {};
  std::vector<char> storage(size_t(vfs->szOsFile));
  auto *file = reinterpret_cast<sqlite3_file *>(storage.data());
  const QByteArray name = QFile::encodeName(path);  // lives as long as the handle
  int flags = 0;
  const int opened = vfs->xOpen(vfs, name.constData(), file, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, &flags);
  if (opened != SQLITE_OK) {
    if (file->pMethods) file->pMethods->xClose(file);
    return {};
  }
  QByteArray head;
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) == SQLITE_OK) {
    head.resize(int(std::min<sqlite3_int64>(size, kHeaderBytes)));
    if (!head.isEmpty() && file->pMethods->xRead(file, head.data(), int(head.size()), 0) != SQLITE_OK)
      head.clear();
  }
  file->pMethods->xClose(file);
  return head;
}

}  // namespace

QString NotADatabase(const QString &path) {
  const QFileInfo info(path);
  if (!info.exists() || !info.isReadable()) return {};
  const QByteArray head = headerOf(path);
  if (head.isEmpty()) return QStringLiteral("the file is empty, not a database");
  if (!head.startsWith(QByteArray(kMagic, sizeof kMagic))) return QStringLiteral("file is not a database");
  // Another workstation's checkpoint writes the first page before the file grows to its count:
  // a file short of its header's count for a whole second is cut.
  for (int tries = 0; promisedSize(head) > QFileInfo(path).size(); ++tries) {
    if (tries == kShortFileTries) return QStringLiteral("the file is cut short");
    QThread::msleep(kShortFileWaitMs);
  }
  return {};
}

bool DatabaseFile::take(const QByteArray &path) {
  struct stat st {};
  if (::stat(path.constData(), &st) != 0) return false;
  path_ = path;
  device_ = st.st_dev;
  inode_ = st.st_ino;
  size_ = st.st_size;
  return true;
}

DatabaseFile::State DatabaseFile::check() {
  struct stat st {};
  if (path_.isEmpty() || ::stat(path_.constData(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_)
    return State::Gone;
  if (st.st_size < size_) {
    const QByteArray header = headerOf(QFile::decodeName(path_));
    if (!header.startsWith(QByteArray(kMagic, sizeof kMagic)) || promisedSize(header) > st.st_size)
      return State::CutShort;
  }
  size_ = st.st_size;  // a checkpoint grows it; a vacuum shrinks it with its header
  return State::Intact;
}

}  // namespace ado::embedded
