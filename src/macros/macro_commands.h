#pragma once
// The ways a macro starts: the macro menu (Alt-K), the function-key table (Shift, Ctrl
// and Alt with F1..F9) and the command file named on the command line.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Alt-K: t starts a link rectangle, f chooses the key table, e (or Enter) ends the
// macro files, r plays a macro file, c records one.  Returns the stage to go on at.
Stage macroCommands(Program& p);

// Shift-F1 .. Alt-F9 (key.scanCode 84..112): the key's record of the table file names a
// macro file, or a label of a macro section in the table file itself.
void functionKeyMacro(Program& p);

// The command file of the command line (start.fileName as typed): completed with
// currentPath and the macro extension, then played.
void startCommandFile(Program& p);

}  // namespace korv
