#pragma once
// The common protocol of the function-key command groups.  Each group runs the common protocol: its
// pending state first, else its menu, then the key's command (tools/README.md describes it).
#include <optional>

#include "program/program.h"
#include "program/stages.h"

namespace korv {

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
    // Run before each showing of the menu (a group that resets parameters there).
    void (*beforeMenu)(Program&) = nullptr;
};

// 1. a pending state runs its handler and nothing else; 2. commandGroup = the group
// (then beforeMenu) and the menu line reads a key (Esc, help, another function key and typed
// coordinates never come back from it); 3. the key is kept in groupKey and looked up, a key not in
// the table shows the menu again.
Stage groupProtocol(Program& p, const GroupCommands& g);

// A group whose only part is its key table.
GroupCommands groupWithoutCommands(int group, std::optional<Stage> (*key)(Program&));

}  // namespace korv
