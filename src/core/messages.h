#pragma once
// The message file: read once at start-up into the menu, prompt, extension and extra
// text tables.
#include "core/program.h"

namespace korv {

// Reads baseName + "TXT" as file 1 (run-time errors propagate to the error handler).
void loadMessageFile(Program& p);

}  // namespace korv
