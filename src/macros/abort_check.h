#pragma once
// The abort check of long commands and of every played item (Esc asks whether to stop,
// F10 cycles the drawing colour) and the pause command Alt-P.
#include "program/program.h"

namespace korv {

// Takes one waiting key into macro.polledKey.  After Esc and "y" the command in progress
// and the macros end (ContinueAt commandEnd), or the program when it has no help file.
void runAbortCheck(Program& p);

// Alt-P: asks for a number of one-second rests (the answer is an item of the macro);
// during playback rests that many seconds plus one, Enter ending the pause.
void pauseCommand(Program& p);

}  // namespace korv
