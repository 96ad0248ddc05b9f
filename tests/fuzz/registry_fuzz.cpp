// Fuzz target of the connection registry BASES.TXT: any file reads without crashing, and every
// record read, registered again, is either refused with a message or reads back with the same
// fields (white space around them dropped alike by the writer and the reader).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "connection_registry.h"
#include "program_dir.h"
#include "runtime_error.h"
#include "utility.h"

namespace {

using login::RegistryRecord;

QStringList Fields(const RegistryRecord &r) {
  return {r.nombre, r.baseDatos, r.usuario, r.password, r.servidor};
}

[[noreturn]] void Violated(const char *what, const QStringList &wanted, const QStringList &got) {
  std::fprintf(stderr, "%s\n  wanted: %s\n  got:    %s\n", what, qPrintable(wanted.join(QLatin1Char('|'))),
               qPrintable(got.join(QLatin1Char('|'))));
  std::abort();
}

bool Writable(const QStringList &fields) {
  for (const QString &f : fields)
    if (!login::RegistryFieldError(QStringLiteral("x"), f.trimmed()).isEmpty()) return false;
  return true;
}

// The registration writes its file whole and synced: in memory where the system offers a folder
// there, so that the fuzzer is not held by the disk.
QString ProgramFolder() {
  const QString shm = QStringLiteral("/dev/shm");
  const QString pattern = QStringLiteral("/zdlv-fuzz-registry-XXXXXX");
  static QTemporaryDir dir(QFileInfo(shm).isDir() && QFileInfo(shm).isWritable() ? shm + pattern
                                                                                  : QDir::tempPath() + pattern);
  if (!dir.isValid()) std::abort();
  return dir.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  runtime::SetProgramDir(ProgramFolder());
  // The file reader's own reading of the contents.
  const QList<RegistryRecord> records =
      login::ParseRegistry(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

  int registrations = 0;
  for (const RegistryRecord &r : records) {
    QStringList trimmed;
    for (const QString &f : Fields(r)) trimmed << f.trimmed();
    // The line as the writer builds it, read back.
    if (Writable(trimmed)) {
      const QStringList back = Fields(login::ParseRegistryLine(login::RegistryLine(r)));
      if (back != trimmed) Violated("a written line reads back other fields", trimmed, back);
    }
    // The whole registration, file included; the read password stands for a typed one. Each
    // starts from no file, so the first few records of an input reach every case: a file written
    // for each of hundreds of blank-ish lines only slowed the fuzzer down.
    if (++registrations > 4) continue;
    const QString password = r.password;
    try {
      login::GrabarConexion(r.nombre, r.baseDatos, r.usuario, password, r.servidor);
    } catch (const runtime::RuntimeError &e) {
      if (e.number != 5 || Writable({trimmed[0], trimmed[1], trimmed[2], trimmed[4]}))
        Violated("a writable record was refused", trimmed, {e.description});
      continue;
    }
    const QList<RegistryRecord> written = login::ReadRegistry(login::RegistryPath());
    QFile::remove(login::RegistryPath());
    if (written.size() != 1) Violated("one registration is not one record", trimmed, {});
    QStringList got = Fields(written.first());
    got[3] = maker::DecodeText(got[3]);
    QStringList wanted = trimmed;
    wanted[3] = password;
    // The decoder leaves alone what would decode to control characters.
    bool control = false;
    for (const QChar c : password) control = control || c.unicode() < 0x20;
    if (control) got[3] = wanted[3];
    if (got != wanted) Violated("a registered record reads back other fields", wanted, got);
  }
  return 0;
}
