// The F2 group: boxes, dot grids, polygons, outlines and arrowheads, through the groups'
// common protocol: a pending boxState runs its handler at once, else the menu offers the
// keys below.
#include <optional>

#include "base/numeric.h"
#include "tools/arrowheads.h"
#include "tools/boxes.h"
#include "tools/group_entries.h"
#include "tools/groups.h"
#include "ui/anchor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int boxGroupNumber = 2;
constexpr int scanAltR = 19, scanAltA = 30;
constexpr int sidesSlot = 41, polygonStatusSlot = 45;

// p: the centre at the cursor, the number of sides asked; the polygon preview follows.
void polygonKey(Program& p) {
    p.tools.boxState = 3;
    p.loop.toolMode = ToolMode::polygon;
    p.preview.polygonRadius = 0;
    setAnchorAtCursor(p, AnchorVariant::redrawAndCopy);
    const float sides = askNumber(p, sidesSlot, p.pen.polygonSides);
    if (p.msg.inputText != "/") p.pen.polygonSides = cint(sides);
    p.status.statusText = p.msg.promptText[polygonStatusSlot];
}

// The second corner is taken on Enter; the rectangle preview follows the cursor.
void twoPointKey(Program& p, Int state) {
    p.tools.boxState = state;
    setAnchorAtCursor(p);
}

// The key the menu returned, or nothing for a key the group does not have.
std::optional<Stage> boxKey(Program& p) {
    const int a = p.key.keyCode, s = p.key.scanCode;
    if (a == 'p') {
        polygonKey(p);
    } else if (a == 'a' || s == scanAltA) {
        return arrowheadKey(p);
    } else if (a == 'r' || a == 'R' || s == scanAltR) {
        twoPointKey(p, 1);
    } else if (a == 's' || a == 'S') {
        twoPointKey(p, 2);
    } else if (a == 'o') {
        twoPointKey(p, 4);
    } else {
        return std::nullopt;
    }
    return Stage::screenRefresh;
}

// Enter (or F2 again) with boxState set: 1 boxes, 2 dot grid, 3 polygon, 4 outline.
Stage boxHandler(Program& p) {
    switch (p.tools.boxState) {
        case 1:
            return boxesDone(p);
        case 2:
            return dotGridDone(p);
        case 3:
            return polygonDone(p);
        default:
            return outlineDone(p);
    }
}

}  // namespace

Stage boxGroup(Program& p) {
    GroupCommands g;
    g.group = boxGroupNumber;
    g.pendingState = &p.tools.boxState;
    g.pendingHandler = boxHandler;
    g.key = boxKey;
    return groupProtocol(p, g);
}

}  // namespace korv
