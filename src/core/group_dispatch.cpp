#include "core/group_dispatch.h"

#include "blocks/block_menu.h"
#include "files/file_menu.h"
#include "links/picture_links.h"
#include "print/printing.h"
#include "shapes/shape_group.h"
#include "shapes/shapes.h"
#include "text/text_tool.h"
#include "tools/arrowheads.h"
#include "tools/fills.h"
#include "tools/group_entries.h"
#include "tools/groups.h"
#include "transforms/transform_group.h"
#include "ui/menu.h"

namespace korv {

namespace {

// Groups 11..13 list keys of the main loop (a number above 13 opens one of the menus the
// tools use, as the number prompt allows): the key chosen is dispatched from the first
// test of the loop, with no group left open to catch it.
Stage mainLoopKeys(Program& p, int group) {
    p.loop.commandGroup = static_cast<Int>(group);
    menuLine(p);
    p.loop.commandGroup = 0;
    p.loop.redispatch = 1;
    return Stage::loopHead;
}

}  // namespace

Stage runGroup(Program& p, int group) {
    // Opening another group finishes a shape being recorded (without a file).
    if (group != 6 && group >= 1 && group <= 8) finishShapeForOtherGroup(p);
    switch (group) {
        case 1:
            return blockTransformGroup(p);
        case 2:
            return boxGroup(p);
        case 3:
            return curveGroup(p);
        case 4:
            return textureGroup(p);
        case 5:
            return fillGroup(p);
        case 6:
            return shapeGroup(p);
        case 7:
            return blockMenuGroup(p);
        case 8:
            return fileGroup(p);
        default:
            return group > 10 ? mainLoopKeys(p, group) : Stage::screenRefresh;
    }
}

Stage repeatEnterAction(Program& p) {
    switch (p.loop.enterAction) {
        case 1:
            floodFillAtCursor(p);
            return Stage::commandEnd;
        case 2:
            patternFillAtCursor(p);
            return Stage::commandEnd;
        case 3:
            tileFillAtCursor(p);
            return Stage::commandEnd;
        // The arrowhead asks its own keep question and leaves at keep or undo.
        case 4:
            arrowheadAtCursor(p);
            return Stage::commandEnd;
        case 5:
            return defineLink(p);
        case 6:
            return printRectangleAsText(p);
        default:
            return Stage::screenRefresh;
    }
}

}  // namespace korv
