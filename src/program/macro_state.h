#pragma once
// What macro playback and recording keep between two items, besides the counters the
// main loop shares (LoopState: playbackState, recording, repeatLeft, recordStarted,
// macroFromTable).
#include <string>

#include "program/program_state.h"

namespace korv {

struct MacroState {
    std::string lastItem;     // the item playback delivered last (repeated while repeatLeft > 1)
    std::string pendingItem;  // recording: the item whose run is counted; playback: the count text
    std::string polledKey;    // the key the last abort check took, "" when none was waiting
    Int chainPending = 0;     // a macro was asked for while another played
    std::string chainName;    // that macro, with the drive and directory it was found in
};

}  // namespace korv
