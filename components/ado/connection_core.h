#pragma once
// The state a Connection shares with the recordsets it opened, which keep using it (as ADO
// recordsets keep their connection) after the Connection object itself is gone.
#include <QString>
#include <memory>

#include "ado_constants.h"
#include "errors.h"
#include "provider.h"

namespace ado::detail {

struct ConnectionCore {
  std::unique_ptr<Provider> provider;
  ado::Errors errors;
  QString connectionString;
  int cursorLocation = adUseServer;
  int commandTimeout = 30;
  int connectionTimeout = 15;
  long isolationLevel = adXactReadCommitted;
  unsigned long opens = 0;  // successful opens so far: a re-opened link is a new session

  bool isOpen() const { return provider && provider->isOpen(); }

  // The open provider, or `closedError` (3704 or 3709) raised from `source`.
  Provider &openProvider(long closedError, const QString &source);

  // Runs a step that can fail: Errors is cleared first; a ProviderError fills it, closes the
  // connection when the link is lost (native error 11) and is raised as a RuntimeError.
  template <class F>
  decltype(auto) guard(F &&step) {
    errors.Clear();
    try {
      return step();
    } catch (const ProviderError &e) {
      raise(e);
    }
  }

  [[noreturn]] void raise(const ProviderError &e);

  // Warnings of a step that succeeded go into Errors without raising anything, as ADO does.
  void warn(const QList<ErrorItem> &items) { errors.items_ += items; }
};

}  // namespace ado::detail
