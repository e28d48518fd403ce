/*
 * Drives a group from its GroupCommands: a non-zero pending state goes straight to its handler,
 * otherwise the menu repeats until a key yields a stage.
 */
#include "tools/groups.h"

#include "ui/menu.h"

namespace korv {

GroupCommands groupWithoutCommands(int group, std::optional<Stage> (*key)(Program&)) {
    GroupCommands g;
    g.group = group;
    g.key = key;
    return g;
}

Stage groupProtocol(Program& p, const GroupCommands& g) {
    // A group that sets pendingState must also set pendingHandler, which is called without a null
    // test.
    if (g.pendingState && *g.pendingState != 0) return g.pendingHandler(p);
    for (;;) {
        p.loop.commandGroup = static_cast<Int>(g.group);
        menuLine(p);
        p.tools.groupKey = p.key.rawKey;
        if (std::optional<Stage> next = g.key(p)) return *next;
    }
}

}  // namespace korv
