#pragma once
// The set-up screen: twelve settings edited on the text screen, one a row, saved to the
// configuration file with Ctrl-S or left with Esc; item 12 (the printer type) leads to
// the printer page, which edits one record of the printer table.
#include "program/program.h"

namespace korv {

// Ctrl-S in the main loop, and the configuration read of a first run.  Returns when the
// user leaves the first page; the graphics mode screenMode is set again then.
void setupScreen(Program& p);

}  // namespace korv
