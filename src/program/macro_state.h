#pragma once
// What macro playback and recording keep between two items (where keys come from is
// LoopState::playbackState).
#include <string>

#include "program/program_state.h"

namespace korv {

struct MacroState {
    Int recording = 0;
    Int recordStarted = 0;    // the first item of a recording has arrived
    Int macroFromTable = 0;   // the macro playing came from a function-key record or a link
    Int repeatLeft = 0;       // times the last item is still to be repeated
    std::string lastItem;     // the item playback delivered last (repeated while repeatLeft > 1)
    std::string pendingItem;  // recording: the item whose run is counted; playback: the count text
    std::string polledKey;    // the key the last abort check took, "" when none was waiting
    Int chainPending = 0;     // a macro was asked for while another played
    std::string chainName;    // that macro, with the drive and directory it was found in
};

}  // namespace korv
