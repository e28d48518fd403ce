#include "tools/preview.h"

#include "base/numeric.h"
#include "ui/cursor.h"

namespace korv {

namespace {

// The marker square of the group overview box at the text row of `row`.
void markerSquare(Program& p, Real row, int colour) {
    const int top = 8 * (cint(row) / 8) + 4;
    p.machine.graphics.line({19, top}, {23, top + 4}, colour, LineKind::filledBox);
}

// While the target points into the group overview box (top left, frame down to row 80)
// the marker shows that Enter opens the group of the target's text row.
void overviewBoxMarker(Program& p) {
    CursorState& c = p.cursor;
    p.loop.boxMarkerShown = 0;
    if (c.targetX < 129 - 8 * p.menu.menuLevel && c.targetY <= 79 && p.loop.commandGroup == 0) {
        markerSquare(p, c.targetY, 2);
        p.loop.boxMarkerShown = 1;
    }
}

// State 0: the cursor moves from the cursor to the target.
void plainCursor(Program& p) {
    CursorState& c = p.cursor;
    if (p.loop.playbackState > 2) return;
    // The images of the cursor on the screen; built here only when no cursor was drawn
    // yet (a start straight into the picture), since an empty image cannot be put.
    buildCursorImages(p);
    putCursorImages(p);
    if (p.loop.boxMarkerShown) markerSquare(p, c.cursorY, 3);
    c.cursorX = c.targetX;
    c.cursorY = c.targetY;
    c.colourUnderCursor =
        static_cast<Int>(p.machine.graphics.point(c.cursorX, cint(c.cursorY)) + 1);
    putCursorImages(p);
    if (p.menu.menuLevel != 0) overviewBoxMarker(p);
}

}  // namespace

void runPreview(Program& p) {
    p.cursor.colourUnderCursor = 0;
    switch (p.loop.toolMode) {
        case 0:
            plainCursor(p);
            break;
        // The drawing tools' previews (polygon, circle, ellipse, shape line, brush, stamp,
        // block cursor, rectangle, sine wave, arc, opaque carry) join here as they are built.
        default:
            break;
    }
}

}  // namespace korv
