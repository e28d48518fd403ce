#include "ui/anchor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/numeric.h"
#include "format/number_format.h"
#include "program/screen_mode.h"
#include "ui/coordinates.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

void setAnchorAtCursor(Program& p, AnchorVariant v) {
    CursorState& c = p.cursor;
    if (v == AnchorVariant::full) {
        p.status.statusText = p.msg.promptText[10];
        // A fast command file draws no rubber band.
        if (p.loop.playbackState != 3) p.loop.toolMode = ToolMode::rectangle;
    }
    // The rectangle preview draws no cursor of its own: this takes the cursor away.
    if (v != AnchorVariant::copyOnly) drawCursor(p);
    c.anchorX = c.markX = c.cursorX;
    c.anchorY = c.markY = c.cursorY;
}

void wholeArea(Program& p) {
    CursorState& c = p.cursor;
    c.anchorX = 0;
    c.anchorY = 0;
    c.blockRight = static_cast<Int>(p.screen.screenWidth - 1);
    c.blockBottom = p.screen.maxY;
}

void normaliseBlock(Program& p) {
    CursorState& c = p.cursor;
    c.blockRight = c.cursorX;
    c.blockBottom = c.cursorY;
    if (c.anchorY > c.blockBottom) std::swap(c.anchorY, c.blockBottom);
    if (c.blockRight < c.anchorX) std::swap(c.blockRight, c.anchorX);
}

namespace {

// Space or / at a number prompt abandons the question.
bool cancelled(const Program& p) {
    return p.msg.inputText == "/";
}

}  // namespace

void typedCoordinates(Program& p) {
    CursorState& c = p.cursor;
    const UnitState& u = p.units;
    const auto mode = static_cast<size_t>(p.screen.workMode);
    shownCoordinates(p);

    // The column's default has no more digits than the coordinates show.
    p.prompt.promptMsg = 73;
    std::string shown = numberText(u.shownX).substr(0, u.coordFormat.size() + 1);
    p.prompt.promptDefault = shown[0] == ' ' ? shown.substr(1) : shown;
    numberPrompt(p);
    if (cancelled(p)) return;
    const int column = cint((p.prompt.inputValue - u.originX[mode]) * u.unitScale);

    const float row = askNumber(p, 74, u.shownY);
    if (cancelled(p)) return;
    c.targetX = static_cast<Int>(std::min(column, p.screen.screenWidth - p.screen.screenMode));
    c.targetY = std::min((row - u.originY[mode]) * u.unitScale / c.aspect,
                         static_cast<Real>(p.screen.maxY));
    cursorMove(p);
}

void commandReset(Program& p) {
    LoopState& l = p.loop;
    ToolState& t = p.tools;
    l.commandGroup = 0;
    p.prompt.fkeyPrompt = 0;
    l.toolMode = ToolMode::none;
    t.blockState = t.boxState = t.curveState = t.textureState = 0;
    l.enterAction = 0;
    t.shapeMode = 0;
    t.blockMenuState = 0;
    t.curvePointCount = 0;
    t.sheetLoaded = 0;
    p.prompt.inputMin = p.prompt.inputMax = 0;
    t.keyContext = 0;
    l.lastGroup = 0;
    t.lastLink = -1;
    l.keepQuestionSkip = 0;
    t.shapesKey.clear();
    t.listingPath.clear();

    // A cursor pushed off the screen (a negative step, a wrap) comes back inside it.
    CursorState& c = p.cursor;
    c.cursorX = intMod(std::abs(static_cast<int>(c.cursorX)), p.screen.screenWidth);
    c.cursorY = intMod(cint(std::fabs(c.cursorY)), 192);
    setGraphicsMode(p);
    p.machine.files.close(1);
}

}  // namespace korv
