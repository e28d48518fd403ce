#pragma once
// Steps of start-up and of the way out whose subsystems are not built yet.  Each hook is
// named after the step it will run; until then it leaves the state as start-up set it.
#include "program/program.h"

namespace korv::hooks {

// The command file named on the command line: fileName completed with currentPath and
// the macro extension, then played (playbackState 3 follows).
inline void startCommandFile(Program&) {}
}  // namespace korv::hooks
