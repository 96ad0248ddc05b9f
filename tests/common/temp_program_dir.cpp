#include "temp_program_dir.h"

#include <QDir>

#include "program_dir.h"

TempProgramDir::TempProgramDir() : dir_(QDir::tempPath() + "/zdlv-test-XXXXXX") {
  previous_ = runtime::ProgramDir();
  runtime::SetProgramDir(dir_.path());
}

TempProgramDir::~TempProgramDir() {
  runtime::SetProgramDir(previous_);
}
