#pragma once
// The program without a window: ZDLVcpte VERB ... lists, marks, un-marks or prints the control report
// from a script, on the same connection, statements and save as the screen. Exit codes: 0 done,
// 1 bad input, 2 database error.
#include <QStringList>
#include <cstdio>

namespace cli {

enum Status : int { kDone = 0, kBadInput = 1, kDatabaseError = 2 };

// Whether the arguments after the program's name ask for a verb (or for the general help) rather
// than the window: the first one is a plain word or "--help". A parameter string never is one.
bool IsVerbCall(const QStringList &args);

// Runs the verb the arguments name, writing results to `out` and messages to `err`. The arguments
// are checked before anything is opened. Needs a QGuiApplication (the report paints its PDF).
int Run(const QStringList &args, std::FILE *out, std::FILE *err);

}  // namespace cli
