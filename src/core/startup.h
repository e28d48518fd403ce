#pragma once
// Start-up from program entry to the first turn of the main loop, and the exit path.
#include "core/program.h"
#include "core/stages.h"

namespace korv {

// Runs the whole start-up sequence and returns the stage the main loop starts at.
Stage startUp(Program& p);

// The settings summary on the text screen (also shown by the error screen).
void settingsSummary(Program& p);

// The exit path: with `ask`, all six steps (quit command); otherwise steps 5 and 6.
// Returns normally only when the user cancels the quit question.
void exitPath(Program& p, bool ask);

// Thrown when the program ends through the exit path.
struct ProgramExit {};

}  // namespace korv
