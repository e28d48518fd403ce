#pragma once
// The message file: read once at start-up into the menu, prompt, extension and extra
// text tables.
#include "program/program.h"

namespace korv {

// Reads baseName + "TXT" from the current directory as file 1: 170 whole menu lines,
// 127 number-and-text pairs, 15 extensions and 9 single strings, with the list-input
// rules of the file services; what follows is ignored.  A missing file raises 53, a
// short one 62, a menu line of 255 characters or more 15; the error goes on to the
// caller with file 1 left open for the error handler to close.
void loadMessageFile(Program& p);

}  // namespace korv
