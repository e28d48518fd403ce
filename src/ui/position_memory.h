#pragma once
// Eleven remembered cursor positions, kept on disk between runs: records 626..636 of
// the random-access file baseName + fileExt(7), 8 bytes each (column and row as
// four-byte reals).  Slot k is record 625 + k; Ctrl-Home names slot 1 and Alt-1..Alt-0
// slots 2..11 (the slot is the key's scan code - 118).
#include "program/program.h"

namespace korv {

// Ctrl-Enter: asks for the slot key and stores the cursor there (any other key stores
// nothing).
void savePosition(Program& p);
// Alt-1..Alt-0 (scanCode 120..129): the cursor moves to the stored position, brought
// into the screen by the edge rules of a cursor move.
void recallPosition(Program& p);

}  // namespace korv
