#pragma once
// The database file as the provider keeps an eye on it. SQLite goes on using a file that was moved,
// deleted or cut short while open, and serves the old rows from its cache; the program must see
// each of these as a lost connection, as it would see a server going away.
#include <sys/types.h>

#include <QByteArray>
#include <QString>

namespace ado::embedded {

// Why an existing file cannot be opened as a database ("the file is empty", "cut short"), or
// empty text. A missing file is left to SQLite, which reports it.
QString NotADatabase(const QString &path);

// The file still named by its path, whole. One stat() per check; the header is read only when
// the file got smaller, which a vacuum does legitimately and a cut does not.
class DatabaseFile {
public:
  // Takes the file the path names now; false when it cannot be found.
  bool take(const QByteArray &path);
  enum class State { Intact, Gone, CutShort };
  // Intact: the path names the same file (device and inode) holding every page its header counts;
  // Gone: moved, deleted or another file; CutShort: the same file, cut short in place.
  State check();
  // The path taken, as given.
  const QByteArray &path() const { return path_; }

private:
  QByteArray path_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
  off_t size_ = 0;
};

}  // namespace ado::embedded
