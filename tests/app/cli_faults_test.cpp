// The verbs under faults: the database moved while they run, a full or read-only disk under the
// report, keys from pipes and binary files, connection messages with bare carriage returns. Each
// ends with 0, 1 or 2, says why in one line per message, and leaves the database and the old
// report as they were.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QThread>

#include "cli_fixture.h"

namespace {

using namespace clitest;

// Every line of standard error is one message of ours, with no control character in it.
void ExpectOneLinePerMessage(const QString &err) {
  EXPECT_FALSE(err.contains(QLatin1Char('\r'))) << err.toStdString();
  for (const QString &line : err.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    EXPECT_TRUE(line.startsWith(QLatin1String("ZDLVcpte: "))) << line.toStdString();
    for (const QChar c : line) EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7F) << line.toStdString();
  }
}

class CliFaultsTest : public CliTest {
protected:
  void TearDown() override {
    for (const QString &mounted : mounts) umount2(QFile::encodeName(mounted).constData(), MNT_DETACH);
    CliTest::TearDown();
  }

  // A small tmpfs at `path` (root only); false when it cannot be mounted here.
  bool MountSmall(const QString &path, const char *options) {
    if (geteuid() != 0 || !QDir().mkpath(path)) return false;
    if (mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options) != 0) return false;
    mounts << path;
    return true;
  }

  // Starts the verb, waits until it has written on `channel` and is stalled on the full pipe, moves
  // the database away, then lets it finish.
  Result RunMovingTheDatabase(const QStringList &args, QProcess::ProcessChannel channel,
                              const QString &movedTo) {
    QProcess p;
    p.setWorkingDirectory(dir.path());
    p.start(program, args);
    p.closeWriteChannel();
    p.setReadChannel(channel);
    if (!p.waitForReadyRead(60000)) return {};
    QThread::msleep(800);  // the pipe fills and the verb waits on it
    EXPECT_TRUE(QFile::rename(database, movedTo));
    return Finished(p);
  }

  // What the moved file holds, with what its connection committed into the write-ahead log still
  // named after the old place.
  QString Reassembled(const QString &moved) {
    const QString seen = dir.file(QStringLiteral("visto.db"));
    QFile::remove(seen);
    QFile::remove(seen + QStringLiteral("-wal"));
    EXPECT_TRUE(QFile::copy(moved, seen));
    if (QFile::exists(database + QStringLiteral("-wal"))) {
      EXPECT_TRUE(QFile::copy(database + QStringLiteral("-wal"), seen + QStringLiteral("-wal")));
    }
    return seen;
  }

  QStringList mounts;
};

TEST_F(CliFaultsTest, ADatabaseMovedWhileAVerbRunsEndsWithTwoAndGetsNothingWritten) {
  demo::Options options;
  options.documentos = 3000;  // a list longer than a pipe holds
  options.hoy = QDate(2026, 3, 15);
  options.forzar = true;
  demo::CreateDemoDatabase(database, options);
  const QString moved = dir.file(QStringLiteral("movido.db"));

  // listar, stalled on standard output half way through the rows.
  const Result listar = RunMovingTheDatabase(
      {QStringLiteral("listar"), kDemoParams, QStringLiteral("--desde"), QStringLiteral("01/01/2020")},
      QProcess::StandardOutput, moved);
  EXPECT_EQ(listar.status, 2) << listar.err.toStdString();
  EXPECT_FALSE(listar.err.contains(QLatin1String("terminate"))) << listar.err.toStdString();
  ExpectOneLinePerMessage(listar.err);
  EXPECT_FALSE(QFile::exists(database));  // never made again at the old place
  {
    SqliteProbe probe(Reassembled(moved));
    // The run's access row got no exit stamp: the stamp found the file gone.
    const QList<QVariantList> last =
        probe.Rows(QStringLiteral("SELECT EGRESO FROM Control_Acceso ORDER BY Id DESC LIMIT 1"));
    ASSERT_EQ(last.size(), 1);
    EXPECT_TRUE(last[0].value(0).isNull()) << last[0].value(0).toString().toStdString();
  }

  // marcar, stalled on standard error among its unknown keys before the save.
  QFile::remove(database + QStringLiteral("-wal"));
  QFile::remove(database + QStringLiteral("-shm"));
  ASSERT_TRUE(QFile::rename(moved, database));
  const auto pending = Unique(false, 3);
  QStringList keys;
  for (int i = 0; i < 4000; ++i) keys << QStringLiteral("ZZ%1").arg(i, 5, 10, QLatin1Char('0'));
  for (const auto &d : pending) keys << d.first + d.second;
  const Result marcar = RunMovingTheDatabase({QStringLiteral("marcar"), kDemoParams, keyFile(keys)},
                                             QProcess::StandardError, moved);
  EXPECT_EQ(marcar.status, 2) << marcar.err.right(2000).toStdString();
  EXPECT_FALSE(marcar.err.contains(QLatin1String("terminate"))) << marcar.err.right(2000).toStdString();
  EXPECT_TRUE(marcar.out.isEmpty()) << marcar.out.toStdString();
  ExpectOneLinePerMessage(marcar.err);
  EXPECT_FALSE(QFile::exists(database));
  const QString seen = Reassembled(moved);
  database = seen;
  for (const auto &d : pending) EXPECT_TRUE(Stamps(d).value(0).isNull());
}

TEST_F(CliFaultsTest, AReportThatCannotBeWrittenWholeLeavesTheOldFileAsItWas) {
  const QString folder = dir.file(QStringLiteral("lleno"));
  const QByteArray old(20000, 'x');
  const QString pdf = folder + QStringLiteral("/control.pdf");
  std::function<void(QProcess &)> limits;
  const bool full = MountSmall(folder, "size=64k");
  if (full) {
    // A full filesystem: the old report, then a filler up to the last byte.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(old), old.size());
    f.close();
    QFile filler(folder + QStringLiteral("/relleno"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(1024, '\0');
    while (filler.write(block) == block.size()) {
    }
  } else {
    // Without root, a file size limit stands in for the full disk: any write past it fails, the
    // database's too, so the verb may stop before the report.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(old), old.size());
    limits = [](QProcess &p) {
      p.setChildProcessModifier([] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
      });
    };
  }
  const QStringList before = QDir(folder).entryList(QDir::Files);

  const Result r =
      run({QStringLiteral("reporte"), kDemoParams, pdf, QStringLiteral("--desde"), kDesde}, {}, limits);

  EXPECT_EQ(r.status, 2) << r.err.toStdString();
  if (full) {
    EXPECT_TRUE(r.err.contains(QStringLiteral("quedó como estaba"))) << r.err.toStdString();
  }
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll() == old);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);  // no temporary file left behind
}

TEST_F(CliFaultsTest, AReportIntoAFolderThatCannotBeWrittenIsRefusedBeforeAnythingOpens) {
  const QString folder = dir.file(QStringLiteral("solo_lectura"));
  if (!MountSmall(folder, "size=64k,ro")) GTEST_SKIP() << "needs root to mount a read-only filesystem";
  const QByteArray hash = FileHash();
  const Result r = run({QStringLiteral("reporte"), kDemoParams, folder + QStringLiteral("/control.pdf")});
  EXPECT_EQ(r.status, 1) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("no se puede escribir en la carpeta"))) << r.err.toStdString();
  EXPECT_EQ(FileHash(), hash);
  EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("consultas.qvl"))));
}

TEST_F(CliFaultsTest, KeysMayComeFromAPipeDevStdinOrDevNull) {
  const auto pending = Unique(false, 2);
  ASSERT_EQ(pending.size(), 2);
  const Result none = run({QStringLiteral("marcar"), kDemoParams, QStringLiteral("/dev/null")});
  EXPECT_EQ(none.status, 0) << none.err.toStdString();
  EXPECT_EQ(none.out, QStringLiteral("marcados: 0, ya entregados: 0, no encontrados: 0\n"));

  const Result input = run({QStringLiteral("marcar"), kDemoParams, QStringLiteral("/dev/stdin")},
                           (pending[0].first + pending[0].second + QLatin1Char('\n')).toUtf8());
  EXPECT_EQ(input.status, 0) << input.err.toStdString();
  EXPECT_EQ(input.out, QStringLiteral("marcados: 1, ya entregados: 0, no encontrados: 0\n"));

  const QString fifo = dir.file(QStringLiteral("claves.fifo"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  QProcess writer;
  writer.start(QStringLiteral("sh"),
               {QStringLiteral("-c"),
                QStringLiteral("printf '%1\\n' > '%2'").arg(pending[1].first + pending[1].second, fifo)});
  const Result piped = run({QStringLiteral("marcar"), kDemoParams, fifo});
  writer.waitForFinished(30000);
  EXPECT_EQ(piped.status, 0) << piped.err.toStdString();
  EXPECT_EQ(piped.out, QStringLiteral("marcados: 1, ya entregados: 0, no encontrados: 0\n"));
  for (const auto &d : pending) EXPECT_FALSE(Stamps(d).value(0).isNull());
}

TEST_F(CliFaultsTest, KeysAreEchoedAsPrintableTextAndUtf16KeysAreRead) {
  const auto pending = Unique(false, 1);
  // A NUL, an escape and a bare carriage return inside keys nobody has.
  QByteArray binary("AB\0CD\nE\x1b[2JF\nG\rH\n", 17);
  QFile f(dir.file(QStringLiteral("binario.txt")));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(binary);
  f.close();
  const Result r = run({QStringLiteral("marcar"), kDemoParams, f.fileName()});
  EXPECT_EQ(r.status, 0) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("AB\\x00CD: no existe"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("E\\x1b[2JF: no existe"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("G\\x0dH: no existe"))) << r.err.toStdString();
  ExpectOneLinePerMessage(r.err);

  // A key file saved as UTF-16 with its byte-order mark.
  const QString key = pending[0].first + pending[0].second + QStringLiteral("\r\n");
  QByteArray utf16("\xFF\xFE", 2);
  utf16.append(reinterpret_cast<const char *>(key.utf16()), key.size() * 2);
  QFile w(dir.file(QStringLiteral("utf16.txt")));
  ASSERT_TRUE(w.open(QIODevice::WriteOnly));
  w.write(utf16);
  w.close();
  const Result wide = run({QStringLiteral("marcar"), kDemoParams, w.fileName()});
  EXPECT_EQ(wide.status, 0) << wide.err.toStdString();
  EXPECT_EQ(wide.out, QStringLiteral("marcados: 1, ya entregados: 0, no encontrados: 0\n"));
}

TEST_F(CliFaultsTest, ConnectionFailuresAreToldInOneLineOfTheCommandLinesOwn) {
  // A file that is not a database: the connection's message holds bare carriage returns and the
  // window's advice and question.
  QFile foreign(dir.file(QStringLiteral("AJENO.db")));
  ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
  foreign.write(QByteArray(4096, 'z'));
  foreign.close();
  const Result r = run(
      {QStringLiteral("listar"), QStringLiteral("@Server=SQLITE; @DbName=AJENO; @Usuario=ADMIN; @Password=; "
                                                "@UsuarioLogeado=ADMIN;")});
  EXPECT_EQ(r.status, 2) << r.err.toStdString();
  ExpectOneLinePerMessage(r.err);
  EXPECT_TRUE(r.err.contains(QStringLiteral("no se pudo conectar con la base de datos")))
      << r.err.toStdString();
  for (const char *window : {"Intentarlo", "Verifique", "formulario de acceso"})
    EXPECT_FALSE(r.err.contains(QLatin1String(window))) << r.err.toStdString();

  // No parameter string and no saved login: said so, nothing opened.
  const Result saved = run({QStringLiteral("listar"), QString()});
  EXPECT_EQ(saved.status, 1) << saved.err.toStdString();
  EXPECT_TRUE(saved.err.contains(QStringLiteral("no hay datos de acceso guardados para este puesto")))
      << saved.err.toStdString();
  EXPECT_EQ(saved.err.count(QLatin1Char('\n')), 1) << saved.err.toStdString();
}

}  // namespace
