#include "ports.h"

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

}  // namespace db
