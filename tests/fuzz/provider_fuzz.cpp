// Fuzz target of the embedded provider: any statement text on a small company database either
// runs or fails with a provider error, never crashes or loops, and leaves the connection usable.
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "connection_string.h"
#include "embedded_provider.h"

namespace {

using namespace ado;

const char *const kSchema = R"(
CREATE TABLE Vendedores (Id integer PRIMARY KEY, Nombre varchar(30) NOT NULL, Codigo char(4) UNIQUE);
CREATE TABLE mv_cpte (tc char(2), idcomprobante char(13), Fecha datetime, idvendedor int,
                      Importe money, FechaEntCpte datetime, fechaentrega datetime);
INSERT INTO Vendedores VALUES (1, 'Ana', '   1'), (2, 'Luis', '   2');
INSERT INTO mv_cpte VALUES ('FA', '000100000012A', '2024-03-15 00:00:00', 1, 10.5, NULL, NULL),
                           ('NC', '0001000000014', '2024-02-01 00:00:00', 2, 3, '2024-02-02 00:00:00', NULL);
CREATE VIEW v_mv_cpte AS SELECT * FROM mv_cpte;
)";

// A folder of its own with a fresh copy of the database for every input.
class Fixture {
public:
  Fixture() {
    const QString path = file();
    sqlite3 *db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "cannot make the fuzz database: %s\n", sqlite3_errmsg(db));
      std::abort();
    }
    sqlite3_close(db);
    QFile copy(path);
    copy.open(QIODevice::ReadOnly);
    pristine_ = copy.readAll();
  }

  QString file() const { return dir_.filePath(QStringLiteral("empresa.db")); }
  QString folder() const { return dir_.path(); }

  void reset() {
    for (const char *suffix : {"-wal", "-shm", "-journal"}) QFile::remove(file() + QLatin1String(suffix));
    QFile out(file());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(pristine_) != pristine_.size())
      std::abort();
  }

private:
  QTemporaryDir dir_;
  QByteArray pristine_;
};

}  // namespace

// Whatever files a statement names land in the fixture's folder; the fuzzer's own relative paths
// (its corpus) must still work between inputs.
class InFolder {
public:
  explicit InFolder(const QString &folder) : before_(QDir::currentPath()) { QDir::setCurrent(folder); }
  ~InFolder() { QDir::setCurrent(before_); }

private:
  QString before_;
};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static Fixture fixture;
  fixture.reset();
  const InFolder inFolder(fixture.folder());
  const QString sql = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
  auto provider = MakeEmbeddedProvider();
  provider->open(
      ConnectionString(QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLITE;Database=") + fixture.file()), {}, {},
      1);
  try {
    provider->execute(sql, {}, 1);
  } catch (const ProviderError &) {
  }
  if (!provider->isOpen()) return 0;  // a lost connection closes it, as it should
  try {
    provider->execute(QStringLiteral("ROLLBACK"), {}, 1);
  } catch (const ProviderError &) {
  }
  try {
    if (provider->execute(QStringLiteral("SELECT 1"), {}, 1).resultSets.value(0).rows.size() != 1)
      std::abort();
  } catch (const ProviderError &e) {
    std::fprintf(stderr, "the connection is no longer usable: %s\n",
                 qPrintable(e.items.value(0).description));
    std::abort();
  }
  return 0;
}
