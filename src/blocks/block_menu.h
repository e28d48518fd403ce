#pragma once
// The F7 block menu: marking and capturing a rectangle, the circle eraser, reading and
// writing block files, carrying (exclusive-or, alternating, opaque), stamping and placing
// with the five combining actions, taking the area under the block, row gaps; and the
// keys the main loop gives a placed block.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// The group's entry (F7, or Enter with the group open): a marked rectangle or a circle
// eraser waiting for its second entry runs now; otherwise the menu offers the keys.
Stage blockMenuGroup(Program& p);

// The main loop's keys while a block is carried (toolMode blockCursor or opaqueCarry): k keep and
// step up and left, C and c centre across and down, Ctrl-A grow, z stamp zoom, v invert, Space and
// / swap with the spare.
Stage blockPlacingKey(Program& p);

}  // namespace korv
