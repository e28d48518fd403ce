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
// The label section of a table file (start.fileName, resolved): the file is played (or
// queued), skipBlocks blocks of 128 characters skipped, then ":" + the label upper-cased
// searched.  The function keys and the macro links of a picture use it.
void tableSection(Program& p, const std::string& label, int skipBlocks);

// The command file of the command line (start.fileName as typed): completed with
// currentPath and the macro extension, then played.
void startCommandFile(Program& p);

}  // namespace korv
