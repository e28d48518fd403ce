#pragma once
// The settings summary and the way out of the program: the quit question, the closing
// screen, and the return to the start drive and directory.
#include "program/banner.h"
#include "program/program.h"

namespace korv {

// The settings summary on the text screen (also shown by the error screen).
void settingsSummary(Program& p);

// The exit path: with `ask`, all six steps (quit command); otherwise steps 5 and 6.
// Returns normally only when the user cancels the quit question; otherwise it goes back
// to the start drive and directory and throws ProgramExit.
void exitPath(Program& p, bool ask);

// Steps 5 and 6 of the exit path: the way out of every end but the quit command.
[[noreturn]] void leaveProgram(Program& p, int exitCode = 0);

// The exit code of leaving for the operating system (Alt-E): the batch file written in
// the start directory is to be run, then the program started again.
inline constexpr int exitToRunBatchFile = 3;

// Thrown when the program ends through the exit path, with the process's exit code.
struct ProgramExit {
    int code = 0;
};

}  // namespace korv
