#pragma once
// Start-up from program entry to the first turn of the main loop, and the exit path.
#include <string>
#include <utility>

#include "program/program.h"
#include "program/stages.h"
#include "ui/exit_path.h"

namespace korv {

// Start-up could not go on: the message file is missing, empty, cut short or unreadable.
// `message` names the host path and what is wrong with it, for standard error.
struct StartFailure : ProgramExit {
    std::string message;
    explicit StartFailure(std::string m) : message(std::move(m)) {}
};

// Runs the whole start-up sequence and returns the stage the main loop starts at.
// Leaves through ProgramExit when the program ends during start-up, and through
// StartFailure (after the error screen) when its texts could not be read.
Stage startUp(Program& p);

// What is wrong with the message file, after error `code` while it was read: its host
// path and the fault in words ("is empty", "is cut short", ...).
std::string messageFileFault(Program& p, int code);

// The last step of start-up: the command tail in p.start.commandTail decides between
// the picture of "/W", a command file, the end for want of the help file, and the
// settings summary with the opening question.  Returns the stage the loop starts at.
Stage actOnCommandTail(Program& p);

// The command tail as the program reads it from its DOS command-line area: the text
// after the separating blank with its closing carriage return, "" for an empty tail.
std::string commandTailText(const std::string& tail);

}  // namespace korv
