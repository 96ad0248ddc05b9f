#include "database_file.h"

#include <sys/stat.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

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

QByteArray headerOf(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(kHeaderBytes);
}

}  // namespace

QString NotADatabase(const QString &path) {
  QFile file(path);
  if (!file.exists()) return {};
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray head = file.read(kHeaderBytes);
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
