// inicio: the program started on a demo database of N documents until its pending list is loaded and
// captured (`ZDLVcpte --captura`), against the plainest program doing the same visible job
// (`zdlv-plain-window`: one SELECT with the packages into a vector model in a QTreeView, captured).
// Both as whole processes, interleaved; medians of the wall time and of the peak resident memory.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "bench_commands.h"
#include "bench_demo.h"
#include "bench_dialogs.h"
#include "bench_timing.h"
#include "frm_cec.h"
#include "list_view.h"
#include "query_documents.h"

namespace bench {

namespace {

struct Run {
  bool ok = false;
  double ms = 0;
  double peakMiB = 0;
};

// Runs `argv` to its end with its standard output in `out`; wall time and peak resident memory.
Run RunProcess(const QStringList &argv, const QString &out) {
  std::vector<QByteArray> owned;
  for (const QString &a : argv) owned.push_back(QFile::encodeName(a));
  std::vector<char *> cargs;
  for (QByteArray &a : owned) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  const QByteArray outName = QFile::encodeName(out);

  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = ::open(outName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, STDOUT_FILENO);
    execv(cargs[0], cargs.data());
    _exit(127);
  }
  Run run;
  if (pid < 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.ms = timer.nsecsElapsed() / 1e6;
  run.peakMiB = usage.ru_maxrss / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// The document query the window runs at start-up, with its packages, in SQLite's dialect; and the
// number of documents the window lists with it.
QString StartupSelect(const QString &file, long &listed) {
  QString select;
  {
    const UnattendedRun dialogs;
    FrmCEC form;
    form.Parametros = kDemoParams;
    form.Form_Load();
    form.SSTab1->setCurrentIndex(FrmCEC::TabPendientes);
    form.CargarCPTE();
    listed = form.ListView1->Count();
    select = SelectWithPackages(delivery::BuildDocumentQuery(form.FiltroActual()).sql);
    form.close();
  }
  sqlite3 *db = nullptr;
  if (!select.isEmpty() &&
      sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    select = AdaptedOn(db, select);
  else
    select.clear();
  sqlite3_close(db);
  return select;
}

}  // namespace

int Inicio(const QStringList &args) {
  const long long n = IntOption(args, QStringLiteral("--documentos"), 100000);
  const long long rounds = IntOption(args, QStringLiteral("--vueltas"), 3);
  if (n <= 0 || n > 10'000'000 || rounds <= 0 || rounds > 100) {
    std::fprintf(stderr, "inicio: --documentos N y --vueltas R, numeros positivos\n");
    return 2;
  }
  QTemporaryDir dir;
  // The window lists from the first of the month on: the demo's 90 days of documents start there, so
  // that its start loads all the pending ones.
  const QDate today = QDate::currentDate();
  const QString file =
      CreateDemoIn(dir, {.documentos = int(n), .hoy = QDate(today.year(), today.month(), 1).addDays(89)});
  if (file.isEmpty()) return 1;

  long listed = 0;
  const QString select = StartupSelect(file, listed);
  QFile sqlFile(dir.filePath(QStringLiteral("inicio.sql")));
  if (select.isEmpty() || !sqlFile.open(QIODevice::WriteOnly) || sqlFile.write(select.toUtf8()) < 0) {
    std::fprintf(stderr, "inicio: no se pudo preparar la consulta de la ventana\n");
    return 1;
  }
  sqlFile.close();

  const QString bin = QCoreApplication::applicationDirPath();
  // The company file by its full path: the program itself runs from its own directory.
  const QString params = QString(kDemoParams)
                             .replace(QStringLiteral("@DbName=DEMO"),
                                      QStringLiteral("@DbName=") + QDir(dir.path()).filePath("DEMO"));
  const QStringList ours = {bin + QStringLiteral("/ZDLVcpte"), params, QStringLiteral("--captura"),
                            dir.filePath(QStringLiteral("ours.png"))};
  const QStringList plain = {bin + QStringLiteral("/zdlv-plain-window"), file, sqlFile.fileName(),
                             dir.filePath(QStringLiteral("plain.png"))};
  const QString out = dir.filePath(QStringLiteral("salida.txt"));

  // One start of each first, so that both find the file in the page cache.
  if (!RunProcess(ours, out).ok || !RunProcess(plain, out).ok) {
    std::fprintf(stderr, "inicio: un programa no termino bien (%s)\n", qPrintable(out));
    return 1;
  }
  std::vector<double> oursMs, plainMs, oursMiB, plainMiB;
  for (long long r = 0; r < rounds; ++r) {
    const Run a = RunProcess(ours, out);
    const Run b = RunProcess(plain, out);
    if (!a.ok || !b.ok) {
      std::fprintf(stderr, "inicio: un programa no termino bien\n");
      return 1;
    }
    oursMs.push_back(a.ms);
    oursMiB.push_back(a.peakMiB);
    plainMs.push_back(b.ms);
    plainMiB.push_back(b.peakMiB);
  }
  QFile rows(out);
  const long plainRows = rows.open(QIODevice::ReadOnly) ? rows.readAll().trimmed().toLong() : -1;
  std::printf(
      "inicio: %lld comprobantes, %ld pendientes en la ventana, %ld filas en la ventana simple, "
      "mediana de %lld vueltas\n",
      n, listed, plainRows, rounds);
  PrintRow("inicio hasta la lista cargada", Median(oursMs), Median(plainMs));
  std::printf("  %-34s %10.1f MiB %9.1f MiB %8.2fx\n", "memoria residente maxima", Median(oursMiB),
              Median(plainMiB), Median(oursMiB) / Median(plainMiB));
  if (plainRows != listed) {
    std::fprintf(stderr, "inicio: filas distintas (ventana %ld, simple %ld)\n", listed, plainRows);
    return 1;
  }
  return 0;
}

}  // namespace bench
