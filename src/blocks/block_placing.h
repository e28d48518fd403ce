#pragma once
// The block-placing state: the current block follows the cursor (drawn with exclusive-or
// at every move) until a key of the block menu places, stamps or drops it.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Enters the state with the block at the cursor; the loop goes on at its status refresh.
Stage blockPlacingState(Program& p);

}  // namespace korv
