#pragma once
// The macro recorder and player as the services below the macros reach them (the key
// reader, the prompts, the menu line, the exit path); the macros folder holds the
// routines of the same names in korv itself (program/callbacks.h).
#include <string>

#include "program/program.h"

namespace korv::macro {

// The next item of the macro being played into key.keyText; afterwards playbackState
// below 1 means the caller reads the keyboard instead.
inline void readMacroItem(Program& p) {
    p.calls.readMacroItem(p);
}

// Normalises `item` (a key or a finished answer) and appends it to the recording.
inline void recordItem(Program& p, std::string& item) {
    p.calls.recordItem(p, item);
}

// Alt-P: asks for and performs a pause (the caller has recorded the Alt-P).
inline void pauseCommand(Program& p) {
    p.calls.pauseCommand(p);
}

}  // namespace korv::macro
