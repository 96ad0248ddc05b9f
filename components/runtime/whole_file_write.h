#pragma once
// Every file the program writes (reports, exports, the connection registry, layouts) is written
// whole or not at all: into a temporary file in the same folder, renamed over the target only once
// everything is written (QSaveFile). A failed write leaves what stood at the path as it was.
#include <QString>
#include <functional>

class QIODevice;

namespace runtime {

// Why `path` cannot take a file written by the program, in Spanish, or empty text: something that
// is not a regular file (a folder, a device, a pipe) is never replaced; a link to a regular file
// is followed, and the file it names is replaced.
QString RefusedOutputPath(const QString &path);

// Writes the file through `write`, which answers false when it could not write everything. Empty
// text when the file is in place; otherwise the reason, in Spanish, and the path untouched.
QString WriteWholeFile(const QString &path, const std::function<bool(QIODevice &)> &write);

// The same for bytes at hand.
QString WriteWholeFile(const QString &path, const QByteArray &bytes);

}  // namespace runtime
