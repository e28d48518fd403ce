/*
 * Converts the working state between the two graphics modes and recomputes the last drawing row,
 * maxY, from a height in user units.
 */
#include "ui/mode_switch.h"

#include "base/numeric.h"
#include "ui/prompt.h"

namespace korv {

void switchScreenMode(Program& p) {
    CursorState& c = p.cursor;
    if (p.screen.screenMode == 1) {
        p.screen.screenMode = 2;
        p.units.unitScale *= 2;
        c.aspect *= 2;
        // The horizontal resolution doubles, so stored columns double with it: column 100 becomes
        // 200 and stays at the same place in the picture.
        c.cursorX = checkedInt(2 * c.cursorX);
        c.lastAnchorX = checkedInt(2 * c.lastAnchorX);
        c.markX = checkedInt(2 * c.markX);
    } else {
        p.screen.screenMode = 1;
        p.units.unitScale /= 2;
        c.aspect /= 2;
        // Halving rounds, so an odd column such as 101 comes back from a round trip one column
        // off.
        c.cursorX = cint(c.cursorX / 2.0);
        c.lastAnchorX = cint(c.lastAnchorX / 2.0);
        c.markX = cint(c.markX / 2.0);
    }
    modeValues(p);
    setGraphicsMode(p);
}

void drawingAreaHeight(Program& p) {
    ScreenState& s = p.screen;
    float height = s.maxY * p.cursor.aspect / (s.screenMode * p.units.unitScale);
    float answer = askNumber(p, 26, height);
    if (numberCancelled(p)) return;  // Space or / keeps the height
    int maxY = cint(s.screenMode * answer * p.units.unitScale / p.cursor.aspect);
    // A result outside 1 to 199 falls back to 191.
    s.maxY = (maxY > 199 || maxY < 1) ? Int{191} : static_cast<Int>(maxY);
    if (p.cursor.edgeTopTo > p.cursor.edgeBottomTo)
        p.cursor.edgeTopTo = s.maxY;
    else
        p.cursor.edgeBottomTo = s.maxY;
}

}  // namespace korv
