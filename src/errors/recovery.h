#pragma once
// The error handler's fallbacks for an error that recurs before a key is read.
//
// The handler resumes at a main-loop stage.  When that stage raises an error again before
// the program has read another key, resuming there once more would loop for good, so each
// recurrence falls back one level further:
//   1. the command is reset and the settings the failing stage works with, and any setting
//      outside its range, are put back to their start-up values; the error is shown once
//      (unless its screen was shown already) and the loop goes on at undo;
//   2. the picture state is cleared: every start-up setting back, a fresh screen, empty
//      reference copies; the loop goes on at undo;
//   3. a key is waited for (the error screen's way) and the loop goes on at the key read;
//      each further recurrence waits for a key again, so the program never spins.
// Reading a key ends the recurrence: the next error starts at the handler's table again.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Keeps the settings as start-up left them (once: later calls keep the first copy).
void rememberStartSettings(Program& p);

// The main loop enters `stage`: noted for the fallbacks; a test's probe runs here.
void enteringStage(Program& p, Stage stage);

// True when `e` is an error recurring before a key was read (the level then goes up),
// false for a new one (the level is 0 again).
bool errorRecurs(Program& p);

// Falls back at the current level (1 or more) and returns the stage to go on at.
Stage fallBack(Program& p, const RuntimeError& e);

// Puts every setting outside its range back to its start-up value.  Returns how many.
int settingsBackInRange(Program& p);

}  // namespace korv
