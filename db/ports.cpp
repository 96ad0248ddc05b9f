/*
 * Holds the window-side hooks the connection code calls: a login form, a file-dialog factory and a
 * list of progress reporters. Each lives in a function-local static, so it exists on first use
 * whatever the static-initialisation order. The login and dialog hooks are replaced whole by their
 * setters and raise ObjectDoesntSupport when called while empty. Each registration's constructor
 * adds a progress reporter and its destructor erases it by id, and ReportProgress asks only the
 * newest one still alive.
 */
#include "ports.h"

#include <utility>
#include <vector>

#include "runtime_error.h"

namespace db {
namespace {
LoginPrompt &loginPrompt() {
  static LoginPrompt prompt;
  return prompt;
}
FileDialogFactory &fileDialogFactory() {
  static FileDialogFactory factory;
  return factory;
}
struct RegisteredReporter {
  unsigned long long id;
  ProgressReporter reporter;
};
// Registrations may end in any order (a window replaced by a newer one): each removes its own.
std::vector<RegisteredReporter> &progressReporters() {
  static std::vector<RegisteredReporter> reporters;
  return reporters;
}
[[noreturn]] void notRegistered(const char *what) {
  throw runtime::RuntimeError(runtime::err::ObjectDoesntSupport,
                              QStringLiteral("No hay %1 disponible").arg(QLatin1String(what)));
}
}  // namespace

void SetLoginPrompt(LoginPrompt prompt) {
  loginPrompt() = std::move(prompt);
}

void ShowLoginPrompt(LoginFields &fields) {
  if (!loginPrompt()) notRegistered("formulario de acceso");
  loginPrompt()(fields);
}

void SetFileDialogFactory(FileDialogFactory factory) {
  fileDialogFactory() = std::move(factory);
}

std::shared_ptr<FileDialogPort> MakeFileDialog() {
  if (!fileDialogFactory()) notRegistered("dialogo de archivos");
  return fileDialogFactory()();
}

ProgressRegistration::ProgressRegistration(ProgressReporter reporter) {
  static unsigned long long next = 0;
  // Ids start at 1 and only grow, so the destructor erases exactly its own entry even when an
  // older registration ends first.
  id_ = ++next;
  progressReporters().push_back({id_, std::move(reporter)});
}

ProgressRegistration::~ProgressRegistration() {
  auto &reporters = progressReporters();
  std::erase_if(reporters, [this](const RegisteredReporter &r) { return r.id == id_; });
}

bool ReportProgress(long done, long total, const QString &text) {
  const auto &reporters = progressReporters();
  // With no registration alive the work is never cancelled.
  if (reporters.empty()) return true;
  // A copy: the reporter may paint, and painting must not pull it from under itself.
  const ProgressReporter reporter = reporters.back().reporter;
  // An empty function stored in the newest entry also answers "go on".
  return !reporter || reporter(done, total, text);
}

}  // namespace db
