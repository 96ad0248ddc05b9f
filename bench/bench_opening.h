#pragma once
// The opening every bench command shares: its size and rounds from the arguments, the demo database
// made for it in a temporary directory (the program's directory while the command runs), and the
// unattended dialog service with the program's connections released at its end. Declare it before
// any window of the command, so that the windows go first.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "bench_dialogs.h"
#include "bench_timing.h"

namespace bench {

struct Size {
  long long documentos;  // when "--documentos" is not given
  long long most = 10'000'000;
  int vueltas = 5;  // when "--vueltas" is not given
  int clientes = 200;
};

class Opening {
public:
  // Reads "--documentos N" and "--vueltas R"; ok() is false, with the reason on standard error, when
  // one of them is not a number in range or the database could not be made.
  Opening(const char *command, const QStringList &args, const Size &size);
  Opening(const Opening &) = delete;
  Opening &operator=(const Opening &) = delete;

  bool ok() const { return !file_.isEmpty(); }
  const QString &file() const { return file_; }
  QString path(const QString &name) const { return dir_.filePath(name); }
  // The demo's last day. Its 90 days start on this month's first day, so that the screen's and the
  // command line's default date filter both take every document.
  const QDate &hoy() const { return hoy_; }
  long long documentos() const { return documentos_; }
  int vueltas() const { return vueltas_; }
  double createMs() const { return createMs_; }
  // The demo's parameter string with the database named by its full path, for the program run as a
  // process from its own folder.
  QString processParams() const;
  // Dialogs shown so far (a bench that shows one measured something else).
  int dialogs() const { return run_ ? run_->shown : 0; }

private:
  QTemporaryDir dir_;
  QString file_;
  QDate hoy_;
  long long documentos_ = 0;
  int vueltas_ = 0;
  double createMs_ = 0;
  std::unique_ptr<UnattendedRun> run_;
};

// Each work (returning its times) run in `rounds` interleaved rounds, every round running each once in
// order so that a load on the machine touches them alike; the medians of their wall and CPU times.
std::vector<Sample> InterleavedMedians(int rounds, const std::vector<std::function<Sample()>> &works);

}  // namespace bench
