/*
 * Checks an output path and writes a file through QSaveFile, giving Spanish error text, or empty
 * text on success. WriteWholeFile refuses any path RefusedOutputPath rejects, then opens the file,
 * lets the caller write and commits. The byte overload wraps the bytes in a writer that succeeds
 * only when all of them are written.
 */
#include "whole_file_write.h"

#include <QFileInfo>
#include <QSaveFile>

namespace runtime {

QString RefusedOutputPath(const QString &path) {
  // Blank or whitespace-only paths are refused before QFileInfo sees them.
  if (path.trimmed().isEmpty()) return QStringLiteral("No se indicó el nombre del archivo.");
  const QFileInfo info(path);
  if (info.isDir()) return QStringLiteral("%1 es una carpeta, no un archivo.").arg(path);
  // exists() and isFile() follow links: a dangling link names nothing to replace.
  if (info.isSymLink() && !info.exists())
    return QStringLiteral("%1 es un enlace a un archivo que no existe.").arg(path);
  if (info.exists() && !info.isFile())
    return QStringLiteral("%1 no es un archivo común (dispositivo o tubería): no se reemplaza.").arg(path);
  return {};
}

QString WriteWholeFile(const QString &path, const std::function<bool(QIODevice &)> &write) {
  if (QString refused = RefusedOutputPath(path); !refused.isEmpty()) return refused;
  QSaveFile file(path);
  const auto failed = [&] {
    const QString reason = file.errorString();
    // The reason is read before cancelWriting, which discards the temporary file so the target is
    // never replaced.
    file.cancelWriting();
    return QStringLiteral("No se pudo escribir %1: %2").arg(path, reason);
  };
  if (!file.open(QIODevice::WriteOnly)) return failed();
  if (!write(file) || file.error() != QFileDevice::NoError) return failed();
  if (!file.commit()) return QStringLiteral("No se pudo escribir %1: %2").arg(path, file.errorString());
  return {};
}

QString WriteWholeFile(const QString &path, const QByteArray &bytes) {
  return WriteWholeFile(path, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}

}  // namespace runtime
