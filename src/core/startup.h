#pragma once
// Start-up from program entry to the first turn of the main loop, and the exit path.
#include <string>

#include "core/program.h"
#include "core/stages.h"

namespace korv {

// Shown on text row 1 at start-up and on the closing screen; its first 11 characters,
// the product name, also sign the settings stored in a picture.
inline constexpr const char* titleBanner = "KORVANTELIX   Version 3.75";

// Runs the whole start-up sequence and returns the stage the main loop starts at.
// Leaves through ProgramExit when the program ends during start-up.
Stage startUp(Program& p);

// The last step of start-up: the command tail in p.start.commandTail decides between
// the picture of "/W", a command file, the end for want of the help file, and the
// settings summary with the opening question.  Returns the stage the loop starts at.
Stage actOnCommandTail(Program& p);

// The command tail as the program reads it from its DOS command-line area: the text
// after the separating blank with its closing carriage return, "" for an empty tail.
std::string commandTailText(const std::string& tail);

// The settings summary on the text screen (also shown by the error screen).
void settingsSummary(Program& p);

// The exit path: with `ask`, all six steps (quit command); otherwise steps 5 and 6.
// Returns normally only when the user cancels the quit question; otherwise it goes back
// to the start drive and directory and throws ProgramExit.
void exitPath(Program& p, bool ask);

// Steps 5 and 6 of the exit path: the way out of every end but the quit command.
[[noreturn]] void leaveProgram(Program& p);

// Thrown when the program ends through the exit path.
struct ProgramExit {};

}  // namespace korv
