#include "bench_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <vector>

namespace bench {

namespace {

// The figures of the last "ms=T cpu=C filas=N" line of a floor's standard error.
void ReadFloorFigures(const QString &errFile, ProcessRun &run) {
  QFile f(errFile);
  if (!f.open(QIODevice::ReadOnly)) return;
  static const QRegularExpression line(QStringLiteral("ms=([0-9.]+) cpu=([0-9.]+) filas=(-?[0-9]+)"));
  QRegularExpressionMatch last;
  auto it = line.globalMatch(QString::fromUtf8(f.readAll()));
  while (it.hasNext()) last = it.next();
  if (!last.hasMatch()) return;
  run.workMs = last.captured(1).toDouble();
  run.workCpuMs = last.captured(2).toDouble();
  run.rows = last.captured(3).toLong();
}

}  // namespace

ProcessRun RunProcess(const QStringList &argv, const QString &out) {
  // Through zdlv-peak: a process started straight from the bench would report the bench's peak memory.
  const QString peakFile = out + QStringLiteral(".peak");
  std::vector<QByteArray> owned = {QFile::encodeName(Beside(QStringLiteral("zdlv-peak"))),
                                   QFile::encodeName(peakFile)};
  for (const QString &a : argv) owned.push_back(QFile::encodeName(a));
  std::vector<char *> cargs;
  for (QByteArray &a : owned) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  const QByteArray outName = QFile::encodeName(out);
  const QByteArray errName = QFile::encodeName(out + QStringLiteral(".err"));

  // Spawned, not forked: a fork would leave every page of the bench write-protected, and the next
  // round of the work measured inside the bench would pay a fault for each page it writes.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outName.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errName.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  QElapsedTimer timer;
  timer.start();
  pid_t pid = -1;
  if (posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ProcessRun run;
  if (pid < 0) return run;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return run;
  run.ms = timer.nsecsElapsed() / 1e6;
  QFile peak(peakFile);
  if (peak.open(QIODevice::ReadOnly)) {
    const QList<QByteArray> figures = peak.readAll().simplified().split(' ');  // KiB, CPU ms
    run.peakMiB = figures.value(0).toDouble() / 1024.0;
    if (figures.size() > 1) run.cpuMs = figures[1].toDouble();
  }
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  ReadFloorFigures(out + QStringLiteral(".err"), run);
  return run;
}

QString Beside(const QString &program) {
  return QCoreApplication::applicationDirPath() + QLatin1Char('/') + program;
}

}  // namespace bench
