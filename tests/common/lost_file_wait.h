#pragma once
// A statement that only reads finds a moved or deleted database file once the provider's last
// check of it is old enough: a test that moves the file away and then reads waits that long
// first, as any operator would between two actions.
#include <QThread>

#include "embedded_provider.h"

inline void WaitPastLostFileRecheck() {
  QThread::msleep(ado::kLostFileRecheckMilliseconds + 20);
}
