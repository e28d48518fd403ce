#pragma once
// The picture links' proposals for the next definition.  The table itself travels with
// the picture (PictureState::linkTable), the trail with the file names
// (FileNameState::linkTrail) and the link followed last with the command state
// (ToolState::lastLink).
#include "program/program_state.h"

namespace korv {

struct LinkState {
    Int linkNo = 1;    // the number (1..18) proposed for the next definition
    Int linkType = 2;  // the type of the link being defined or followed
};

}  // namespace korv
