#pragma once
// The macro recorder and player as the services below the macros reach them (the key
// reader, the prompts, the menu line, the exit path); the macros folder holds the
// routines of the same names in korv itself.  Each is skipped while the macros
// are not connected, which is what a test of a single service wants.
#include <string>

#include "program/program.h"

namespace korv::macro {

// The next item of the macro being played into key.keyText; afterwards playbackState
// below 1 means the caller reads the keyboard instead.
inline void readMacroItem(Program& p) {
    if (p.up.readMacroItem) p.up.readMacroItem(p);
}

// Normalises `item` (a key or a finished answer) and appends it to the recording.
inline void recordItem(Program& p, std::string& item) {
    if (p.up.recordItem) p.up.recordItem(p, item);
}

// Alt-P: asks for and performs a pause (the caller has recorded the Alt-P).
inline void pauseCommand(Program& p) {
    if (p.up.pauseCommand) p.up.pauseCommand(p);
}

}  // namespace korv::macro
