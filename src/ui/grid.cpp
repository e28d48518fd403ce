#include "ui/grid.h"

#include <algorithm>

#include "base/numeric.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int gridPrompt = 44;
constexpr int scanCtrlLeft = 115;

// The spacing in whole user units that the offsets and jumps count in.  A spacing below
// half a unit (possible when a unit is several pixels) would divide by zero; it counts
// as one unit.
int wholeSpacing(const Program& p) {
    return std::max<int>(cint(p.units.gridSize), 1);
}

// The first grid column and row: the grid continues across the pages of a big picture.
void setOffsets(Program& p) {
    const int g = wholeSpacing(p);
    const UnitState& u = p.units;
    const int rowUnits = cint(96.0f * p.screen.viewRow * p.cursor.aspect / u.unitScale);
    const int columnUnits = cint(p.screen.viewColumn * 160.0f * p.screen.screenMode / u.unitScale);
    p.interact.gridOffsetY = static_cast<Real>(intMod(g - intMod(rowUnits, g), g));
    p.interact.gridOffsetX = static_cast<Real>(intMod(g - intMod(columnUnits, g), g));
}

// The pixel steps between grid columns and between grid rows.  A row step that rounds
// to 0 (an aspect above four times the spacing) is one row, so the drawing ends.
int columnStep(const Program& p) {
    return cint(p.units.unitScale * p.units.gridSize);
}
int rowStep(const Program& p) {
    const int step = cint(p.units.unitScale * p.units.gridSize / p.cursor.aspect);
    return step == 0 ? 1 : step;
}

// A hair line as an image of the cursor's cross hair: one pixel wide and rows high
// (vertical), or 640 bits wide and one row high (horizontal).
ImageArray verticalHair(int screenMode, int rows) {
    const auto pair = static_cast<int16_t>(screenMode == 1 ? 0xC0C0 : 0x8080);
    ImageArray image(2 + static_cast<size_t>((rows + 1) / 2), pair);
    image[0] = static_cast<int16_t>(2 / screenMode);
    image[1] = static_cast<int16_t>(rows);
    return image;
}

ImageArray horizontalHair() {
    ImageArray image(2 + 640 / 16, static_cast<int16_t>(0xFFFF));
    image[0] = 640;
    image[1] = 1;
    return image;
}

void drawDots(Program& p, int x0, int y0, int dx, int dy) {
    Graphics& g = p.machine.graphics;
    for (int x = x0; x <= p.screen.screenWidth - 1; x += dx)
        for (int y = y0; y <= p.screen.maxY; y += dy) g.pset({x, y}, p.interact.gridColour);
}

void drawLines(Program& p, int x0, int y0, int dx, int dy, bool xorLines) {
    Graphics& g = p.machine.graphics;
    const int maxY = p.screen.maxY, width = p.screen.screenWidth;
    const int colour = p.interact.gridColour;
    const ImageArray vertical = verticalHair(p.screen.screenMode, maxY + 1);
    const ImageArray horizontal = horizontalHair();
    for (int x = x0; x <= width - 1; x += dx) {
        if (xorLines)
            g.put({x, 0}, vertical, PutAction::xorPixels);
        else
            g.line({x, 0}, {x, maxY}, colour);
    }
    for (int y = y0; y <= maxY; y += dy) {
        if (xorLines)
            g.put({0, y}, horizontal, PutAction::xorPixels);
        else
            g.line({0, y}, {width - 1, y}, colour);
    }
}

}  // namespace

void askForGrid(Program& p, int mode) {
    UnitState& u = p.units;
    const float lowest = realDiv(2.0f, u.unitScale);
    if (u.gridSize < lowest) u.gridSize = lowest;
    p.prompt.inputMin = lowest;
    p.prompt.inputMax = realDiv(p.screen.screenWidth, u.unitScale);
    const float answer = askNumber(p, gridPrompt, u.gridSize);
    restoreReferenceCopy(p);
    u.gridSize = answer;
    p.interact.gridColour = p.pen.drawColour;
    p.interact.gridMode = static_cast<Int>(mode);
}

void hideGrid(Program& p) {
    p.interact.gridMode = 0;
    clearStrip(p);
}

void drawGrid(Program& p) {
    InteractState& s = p.interact;
    if (s.gridMode == 0) return;
    p.loop.overlayShown = 1;
    setOffsets(p);
    // The two-pixel floor: a grid finer than two pixels is widened before it is drawn.
    const float lowest = realDiv(2.0f, p.units.unitScale);
    if (lowest > p.units.gridSize) p.units.gridSize = lowest;
    const int x0 = cint(s.gridOffsetX), y0 = cint(s.gridOffsetY);
    const int dx = columnStep(p), dy = rowStep(p);
    if (dx <= 0 || dy < 0) return;  // a negative unit scale or aspect: a loop that never runs
    if (s.gridMode == 1)
        drawDots(p, x0, y0, dx, dy);
    else
        drawLines(p, x0, y0, dx, dy, s.gridMode == 3);
}

void gridLineJump(Program& p) {
    const int k = p.key.scanCode == scanCtrlLeft ? 2 : 0;
    const UnitState& u = p.units;
    const int column = intDiv(cint(p.cursor.cursorX / u.unitScale), wholeSpacing(p));
    p.cursor.targetX = cint((column - k + 1) * u.gridSize * u.unitScale + p.interact.gridOffsetX);
    cursorMove(p);
}

}  // namespace korv
