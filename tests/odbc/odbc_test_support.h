#pragma once
// Shared pieces of the ODBC provider tests.
#include <gtest/gtest.h>

#include <functional>

#include "odbc_provider.h"

// The error a call raises; a failure of the test when it raises none.
inline ado::ProviderError ErrorOf(const std::function<void()> &call) {
  try {
    call();
  } catch (const ado::ProviderError &e) {
    return e;
  }
  ADD_FAILURE() << "no ProviderError was raised";
  return {};
}

// Points the driver settings somewhere for one test and puts the built-in ones back.
class ScopedOdbcSettings {
public:
  explicit ScopedOdbcSettings(const ado::OdbcSettings &settings) : previous_(ado::CurrentOdbcSettings()) {
    ado::SetOdbcSettings(settings);
  }
  ~ScopedOdbcSettings() { ado::SetOdbcSettings(previous_); }

private:
  ado::OdbcSettings previous_;
};
