#pragma once
// The macro menu (Alt-K) and the command file named on the command line: the ways a
// macro starts besides the function-key table (macros/key_table.h).
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Alt-K: t starts a link rectangle, f chooses the key table, e (or Enter) ends the
// macro files, r plays a macro file, c records one.  Returns the stage to go on at.
Stage macroCommands(Program& p);

// The command file of the command line (start.fileName as typed): completed with
// currentPath and the macro extension, then played.
void startCommandFile(Program& p);

}  // namespace korv
