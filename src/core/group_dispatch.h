#pragma once
// Which family runs each function-key group, and which tool Enter repeats.
#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Runs group g (1..8, or above 10 from the number prompt) for the key in p.key and
// returns the stage to continue at.  F2..F5 run their own entry routines
// (tools/group_entries.h); groups 11..13 offer keys of the main loop, and the key chosen
// there is dispatched again at the loop head.
Stage runGroup(Program& p, int group);

// Enter with enterAction 1..6: the repeatable tool runs again at the cursor (1 flood, 2
// pattern and 3 tile fill, 4 arrowhead, 5 picture link, 6 character print of the
// rectangle).  Returns the stage the tool ended at.
Stage repeatEnterAction(Program& p);

}  // namespace korv
