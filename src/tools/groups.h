#pragma once
// The function-key command groups: F1..F8 and the groups reached by number (11..13).
// Each group runs the common protocol: its pending state first, else its menu, then the
// key's command (tools/README.md describes it).
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

// Runs group g (1..8, or above 10 from the number prompt) for the key in p.key and
// returns the stage to continue at.  F2..F5 run their own entry routines
// (tools/group_entries.h); groups 11..13 offer keys of the main loop, and the key chosen
// there is dispatched again at the loop head.
Stage runGroup(Program& p, int group);

// A group described by its parts, for groupProtocol.
struct GroupCommands {
    int group = 0;
    // The group's pending state (0: nothing pending), or nullptr for a group without one.
    Int* pendingState = nullptr;
    // The handler of the pending state, run at once when it is set (Enter, or the
    // group's own key again).
    Stage (*pendingHandler)(Program&) = nullptr;
    // Runs the menu key in p.key; nullopt for a key not in the group's table, which
    // brings the menu back.
    std::optional<Stage> (*key)(Program&) = nullptr;
};

// 1. a pending state runs its handler and nothing else; 2. commandGroup = the group and
// the menu line reads a key (Esc, help, another function key and typed coordinates never
// come back from it); 3. the key is kept in groupKey and looked up, a key not in the
// table shows the menu again.
Stage groupProtocol(Program& p, const GroupCommands& g);

// Enter with enterAction 1..6: the repeatable tool runs again at the cursor (1 flood, 2
// pattern and 3 tile fill, 4 arrowhead, 5 picture link, 6 character print of the
// rectangle).  Returns the stage the tool ended at.
Stage repeatEnterAction(Program& p);

}  // namespace korv
