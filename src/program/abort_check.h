#pragma once
// The check long commands make once per row, column or copy: Esc asks whether to stop
// (and ends the command with ContinueAt when the user says so), F10 cycles the drawing
// colour.  The check itself lives with the macros, whose playback it also ends.
#include "program/program.h"

namespace korv {

inline void abortCheck(Program& p) {
    p.calls.abortCheck(p);
}

}  // namespace korv
