#pragma once
// Start-up from program entry to the first turn of the main loop, and the exit path.
#include <string>

#include "program/program.h"
#include "program/stages.h"
#include "ui/exit_path.h"

namespace korv {

// Runs the whole start-up sequence and returns the stage the main loop starts at.
// Leaves through ProgramExit when the program ends during start-up.
Stage startUp(Program& p);

// The last step of start-up: the command tail in p.start.commandTail decides between
// the picture of "/W", a command file, the end for want of the help file, and the
// settings summary with the opening question.  Returns the stage the loop starts at.
Stage actOnCommandTail(Program& p);

// The opening question: keep the saved units, set them, or use pixels.
void openingDialogue(Program& p);

// The command tail as the program reads it from its DOS command-line area: the text
// after the separating blank with its closing carriage return, "" for an empty tail.
std::string commandTailText(const std::string& tail);

}  // namespace korv
