#include "blocks/block_placing.h"

#include "base/numeric.h"
#include "graphics/graphics.h"
#include "store/block_image.h"
#include "ui/overlays.h"
#include "ui/preview.h"

namespace korv {

Stage blockPlacingState(Program& p) {
    CursorState& c = p.cursor;
    const ImageArray& b = p.images.blockImage;
    p.loop.toolMode = ToolMode::blockCursor;
    c.targetX = c.cursorX;
    c.targetY = c.cursorY;
    c.anchorX = c.cursorX;
    c.anchorY = c.cursorY;
    if (b.size() >= 2) {
        p.pen.blockWidth = b[0];
        p.pen.blockHeight = b[1];
    }
    p.loop.commandGroup = 7;
    p.status.statusText = p.msg.promptText[21];
    overlayDisplay(p);
    holdBlockInScreen(p);
    p.machine.graphics.put({c.cursorX, cint(c.cursorY)}, blockArray(p), PutAction::xorPixels);
    // The screen refresh, not the status refresh: that one would draw the plain cursor
    // into the picture under the moving block (where it would stay) and replace the
    // block's status text.
    return Stage::screenRefresh;
}

}  // namespace korv
