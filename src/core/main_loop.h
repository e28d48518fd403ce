#pragma once
// The main loop: the chain of stages every command returns into, and the key dispatch.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Runs the loop from `start` until the program ends (HostQuit or the exit path).
void mainLoop(Program& p, Stage start);

// Runs one stage and returns the stage that follows (its successor in the chain, or
// the stage a command ended at).  loopHead reads one key and dispatches it.
Stage runStage(Program& p, Stage stage);

// The dispatch of the key in p.key (already read and decoded).
Stage dispatchKey(Program& p);

// F1..F10 (and the open group's keys): S - 58 selects the group.
Stage functionKeyDispatch(Program& p);

// Space or / with no tool: the function-key number prompt.
Stage functionKeyNumberPrompt(Program& p);

}  // namespace korv
