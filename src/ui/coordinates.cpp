#include "ui/coordinates.h"

#include "format/number_format.h"
#include "ui/cursor.h"
#include "ui/preview.h"

namespace korv {

namespace {

void printField(Program& p, const std::string& pattern, float value) {
    p.machine.console.print(printUsing(pattern, value));
}

}  // namespace

void shownCoordinates(Program& p) {
    const CursorState& c = p.cursor;
    UnitState& u = p.units;
    const auto mode = static_cast<size_t>(p.screen.workMode);
    u.shownX = c.cursorX / u.unitScale + u.originX[mode];
    u.shownY = c.aspect * c.cursorY / u.unitScale + u.originY[mode];
}

// Columns 1 to 28 of the bottom line: column, row, distance with the unit, angle.
void showCoordinates(Program& p) {
    shownCoordinates(p);
    const UnitState& u = p.units;
    const CursorState& c = p.cursor;
    p.machine.console.locate(25, 1);
    printField(p, u.coordFormat, u.shownX);
    printField(p, u.coordFormat, u.shownY);
    std::string distancePattern = u.coordFormat;
    distancePattern += '#';
    distancePattern.append(u.unitLabel, 0, 2);
    printField(p, distancePattern, c.polarRadius / u.unitScale);
    printField(p, "####.##", c.polarAngle * p.start.degPerRad);
}

// Entered with the pending anchor already moved by a digit key or a pointing device.
void nudgeAnchor(Program& p) {
    CursorState& c = p.cursor;
    const ToolMode tool = p.loop.toolMode;
    if (tool == ToolMode::polygon || tool == ToolMode::circle || tool == ToolMode::ellipse) {
        // Polygon, circle, ellipse: the figure moves to the new centre with its size kept.
        runPreview(p);
        commitAndShow(p);
        return;
    }
    if (c.pendingAnchorY > p.screen.maxY)
        c.pendingAnchorY = c.edgeBottomTo;
    else if (c.pendingAnchorY < 0)
        c.pendingAnchorY = c.edgeTopTo;
    if (c.pendingAnchorX > p.screen.screenWidth - 1)
        c.pendingAnchorX = c.edgeRightTo;
    else if (c.pendingAnchorX < 0)
        c.pendingAnchorX = c.edgeLeftTo;
    c.markX = c.pendingAnchorX;
    c.markY = c.pendingAnchorY;
    cursorMove(p);
}

}  // namespace korv
