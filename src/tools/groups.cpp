/*
 * Starts a function-key group: a pending state goes straight to its handler, otherwise the menu
 * supplies the key that the group's own function turns into a stage.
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
    if (g.pendingState && *g.pendingState != 0) return g.pendingHandler(p);
    return menuUntilKey(
        p, g.group,
        [&g](Program& q) {
            q.tools.groupKey = q.key.rawKey;
            return g.key(q);
        },
        g.beforeMenu);
}

}  // namespace korv
