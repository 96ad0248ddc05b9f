#pragma once
// The workstation information object: who and where the program runs.
#include <QString>

namespace maker {

// The computer's host name; never empty.
QString ComputerName();
// The logon user name; never empty.
QString UserName();
// The directory for temporary files when the environment names none (the system's temp directory).
QString FallbackDirectory();

}  // namespace maker
