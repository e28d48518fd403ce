// The F7 block menu.  blockKey is the menu key as ASCII code, or minus the scan code of
// an Alt key; it also chooses the combining action of a stamp or placement.
#include "blocks/block_menu.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "base/numeric.h"
#include "blocks/block_files.h"
#include "blocks/block_placing.h"
#include "store/block_image.h"
#include "store/reference_copy.h"
#include "store/strip.h"
#include "tools/circles.h"
#include "tools/groups.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/preview.h"
#include "ui/prompt.h"

namespace korv {

namespace {

constexpr int blockGroup = 7;
constexpr int marking = 1, carrying = 3, stamping = 4, circleSetting = 6;
constexpr int altE = -18, altS = -31, altM = -50, altR = -19, altA = -30, altL = -38;
constexpr int ctrlC = 3, ctrlE = 5, ctrlR = 18, ctrlS = 19, keyEnter = 13;
constexpr int carryStatus = 101, stampStatus = 103, stepStampStatus = 104;
constexpr int eraserStatus = 53;

Graphics& gfx(Program& p) {
    return p.machine.graphics;
}

void putBlock(Program& p, int x, Real y, PutAction action) {
    gfx(p).put({x, cint(y)}, blockArray(p), action);
}

void restoreHeader(Program& p) {
    ImageArray& b = blockArray(p);
    b[0] = p.pen.blockWidth;
    b[1] = p.pen.blockHeight;
}

void targetAtCursor(Program& p) {
    p.cursor.targetX = p.cursor.cursorX;
    p.cursor.targetY = p.cursor.cursorY;
}

// "The command ends and the result is kept": the group's bookkeeping of commandEnd,
// then the new reference copy without the keep question.
Stage endAndKeep(Program& p) {
    p.loop.lastGroup = p.loop.commandGroup;
    p.loop.commandGroup = 0;
    p.tools.groupKey.clear();
    p.block.blockShown = 0;
    return Stage::keep;
}

// The block carried over its saved background (opaque carry) steps down: the background
// goes back where the block stands.
void putBackgroundBack(Program& p) {
    swapWithSpare(p);
    putBlock(p, p.cursor.cursorX, p.cursor.cursorY, PutAction::pset);
    swapWithSpare(p);
}

// Removes a carried block from the screen: drawn with exclusive-or (blockCursor) it is
// drawn once more, carried opaquely (opaqueCarry) its background goes back.
void removeCarriedBlock(Program& p) {
    if (p.loop.toolMode == ToolMode::blockCursor)
        putBlock(p, p.cursor.cursorX, p.cursor.cursorY, PutAction::xorPixels);
    if (p.loop.toolMode == ToolMode::opaqueCarry) putBackgroundBack(p);
}

// ---- Taking the marked rectangle ----

Stage takeRectangle(Program& p, bool normalise) {
    ToolState& t = p.tools;
    CursorState& c = p.cursor;
    t.blockMenuState = 0;
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    if (normalise) normaliseBlock(p);
    const int key = p.block.blockKey;
    if (key == altE) {
        gfx(p).line({c.anchorX, cint(c.anchorY)}, {c.blockRight, cint(c.blockBottom)},
                    p.pen.secondColour, LineKind::filledBox);
        c.cursorX = c.targetX = c.anchorX;
        c.cursorY = c.targetY = c.anchorY;
        return endAndKeep(p);
    }
    blockCapture(p);
    c.cursorX = c.targetX = c.anchorX;
    c.cursorY = c.targetY = c.anchorY;
    p.loop.lastGroup = blockGroup;
    if (key == 'C') writeBlockFile(p);
    if (key != 'e' && key != 'E') return Stage::commandEnd;
    // The block put on itself with exclusive-or clears the rectangle to colour 0.
    putBlock(p, c.anchorX, c.anchorY, PutAction::xorPixels);
    restoreHeader(p);
    if (key == 'e') return endAndKeep(p);
    takeReferenceCopy(p);
    return blockPlacingState(p);
}

// ---- The circle eraser: the disc ends up colour 0 whatever it held ----

Stage circleEraser(Program& p) {
    CursorState& c = p.cursor;
    p.tools.blockMenuState = 0;
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    const float aspect = 1.0f / (static_cast<float>(c.yStepDivisor) * c.aspect);
    const Coord centre{c.anchorX, cint(c.anchorY)};
    const auto r = static_cast<float>(c.polarRadius);
    for (int colour : {3, 0}) {
        gfx(p).circle(centre, r, colour, 0.0f, p.start.twoPi, aspect);
        gfx(p).paint(centre, colour, colour);
    }
    return endAndKeep(p);
}

// ---- Carrying ----

// a, A (and o): the block follows the cursor, drawn with exclusive-or.  `cursorShown`:
// the plain cursor is on the screen and is taken off first.
Stage carry(Program& p, bool cursorShown) {
    ToolState& t = p.tools;
    p.status.statusText = p.menuEntry(carryStatus);
    t.blockMenuState = carrying;
    targetAtCursor(p);
    if (p.loop.toolMode == ToolMode::opaqueCarry) {
        putBackgroundBack(p);
        p.loop.toolMode = ToolMode::none;
    }
    // A block already carried with exclusive-or is on the screen as it should be.
    if (p.loop.toolMode != ToolMode::blockCursor) {
        if (cursorShown) drawCursor(p);
        holdBlockInScreen(p);
        putBlock(p, p.cursor.cursorX, p.cursor.cursorY, PutAction::xorPixels);
    }
    p.loop.toolMode = ToolMode::blockCursor;
    return Stage::screenRefresh;
}

// Alt-A: the block covers the picture; the background under it is kept as the spare.
Stage opaqueCarry(Program& p) {
    if (p.loop.toolMode == ToolMode::none) {
        drawCursor(p);
    } else {
        removeCarriedBlock(p);
    }
    p.loop.toolMode = ToolMode::none;
    targetAtCursor(p);
    placeOpaqueBlock(p);
    p.loop.toolMode = ToolMode::opaqueCarry;
    p.status.statusText = p.menuEntry(carryStatus);
    return Stage::screenRefresh;
}

// ---- Stamping and placing ----

bool placesOnce(int key) {
    return key == 'm' || key == 'M' || key == keyEnter || key == altM;
}

Stage stampOrPlace(Program& p) {
    ToolState& t = p.tools;
    CursorState& c = p.cursor;
    if (p.block.blockShown == 0) {
        if (p.loop.overlayShown == 0 && (p.loop.toolMode == ToolMode::blockCursor ||
                                         p.loop.toolMode == ToolMode::opaqueCarry)) {
            removeCarriedBlock(p);
        } else {
            restoreReferenceCopy(p);
        }
    }
    c.anchorX = c.cursorX;
    c.anchorY = c.cursorY;
    targetAtCursor(p);
    holdBlockInScreen(p);
    putBlock(p, c.targetX, c.targetY, stampAction(p.block.blockKey));
    if (placesOnce(p.block.blockKey)) {
        restoreHeader(p);
        p.loop.toolMode = ToolMode::none;
        return endAndKeep(p);
    }
    p.block.blockShown = 1;
    t.blockMenuState = stamping;
    p.loop.toolMode = ToolMode::stamping;
    return Stage::screenRefresh;
}

Stage stampRun(Program& p, bool blockSteps) {
    CursorState& c = p.cursor;
    p.status.statusText = p.menuEntry(blockSteps ? stepStampStatus : stampStatus);
    if (blockSteps) {
        c.stepSize = cint(static_cast<float>(p.screen.screenMode) * p.pen.blockWidth * 0.5f);
        c.stepY = p.pen.blockHeight;
    }
    return stampOrPlace(p);
}

// ---- Ctrl-C: the area under the block (one column and one row more) is the new block ----

Stage takeAreaUnderBlock(Program& p) {
    CursorState& c = p.cursor;
    if (p.loop.toolMode == ToolMode::none) drawCursor(p);
    c.anchorX = c.markX = c.cursorX;
    c.anchorY = c.markY = c.cursorY;
    c.blockRight =
        cint(c.cursorX + static_cast<float>(p.screen.screenMode) * p.pen.blockWidth * 0.5f);
    c.blockBottom = c.cursorY + p.pen.blockHeight;
    return takeRectangle(p, false);
}

// ---- l, Alt-L: a gap of stepSize rows opened or closed at the cursor row ----

Stage rowGap(Program& p, int d) {
    const int s = p.cursor.stepSize;
    const int right = p.screen.screenWidth - 1;
    const Real top = p.cursor.cursorY;
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    putStripBack(p);
    blockCaptureRect(p, 0, top, right, static_cast<Real>(199 - intDiv((d + 1) * s, 2)));
    gfx(p).line({0, cint(top)}, {right, 199}, p.pen.secondColour, LineKind::filledBox);
    putBlock(p, 0, top + static_cast<Real>(d * s), PutAction::pset);
    saveStrip(p);
    return endAndKeep(p);
}

// ---- Reading a block file ----

Stage readAndUse(Program& p) {
    const int key = p.block.blockKey;
    const bool read = readBlockFile(p);
    // The tool ends: the picture comes back without a carried block or the cursor.
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    p.block.blockShown = 0;
    if (!read || !blockHeld(p)) return Stage::statusRefresh;
    if (key == 'o') return carry(p, false);
    p.block.blockKey = altM;  // O places it once with the replace action
    return stampOrPlace(p);
}

// ---- The key table ----

int blockKeyOf(const Program& p) {
    return p.key.keyCode != 0 ? p.key.keyCode : -p.key.scanCode;
}

// c C e E Alt-E: a rectangle is marked; the second entry captures, cuts or fills it.
Stage markRectangle(Program& p) {
    removeCarriedBlock(p);
    setAnchorAtCursor(p);
    p.tools.blockMenuState = marking;
    return Stage::screenRefresh;
}

// Ctrl-E: the circle eraser's centre at the cursor.
Stage startCircleEraser(Program& p) {
    removeCarriedBlock(p);
    p.tools.blockMenuState = circleSetting;
    p.loop.toolMode = ToolMode::circle;
    prepareCircle(p, eraserStatus);
    p.status.statusText = p.msg.promptText[eraserStatus];
    return Stage::screenRefresh;
}

Stage carryKey(Program& p) {
    return carry(p, p.loop.toolMode == ToolMode::none && p.block.blockShown == 0);
}
Stage stampKey(Program& p) {
    return stampRun(p, false);
}
Stage stepStampKey(Program& p) {
    return stampRun(p, true);
}
Stage openGap(Program& p) {
    return rowGap(p, 1);
}
Stage closeGap(Program& p) {
    return rowGap(p, -1);
}

// The F7 keys (blockKeyOf: ASCII code, or minus the scan code of an Alt key), whether a
// key works without a block held, and what it does.
struct BlockMenuEntry {
    int key;
    bool withoutBlock;
    Stage (*run)(Program&);
};
constexpr BlockMenuEntry blockMenuTable[] = {
    {'c', true, markRectangle},
    {'C', true, markRectangle},
    {'e', true, markRectangle},
    {'E', true, markRectangle},
    {altE, true, markRectangle},
    {ctrlE, true, startCircleEraser},
    {'o', true, readAndUse},
    {'O', true, readAndUse},
    {'a', false, carryKey},
    {'A', false, carryKey},
    {altA, false, opaqueCarry},
    {'s', false, stampKey},
    {'S', false, stampKey},
    {ctrlS, false, stampKey},
    {altS, false, stampKey},
    {'r', false, stepStampKey},
    {'R', false, stepStampKey},
    {ctrlR, false, stepStampKey},
    {altR, false, stepStampKey},
    {ctrlC, false, takeAreaUnderBlock},
    {'l', true, openGap},
    {altL, true, closeGap},
    {'m', false, stampOrPlace},
    {'M', false, stampOrPlace},
    {keyEnter, false, stampOrPlace},
    {altM, false, stampOrPlace},
};

std::optional<Stage> blockMenuKey(Program& p) {
    int key = blockKeyOf(p);
    if (p.screen.workMode == 3 && key == 'e') key = altE;
    for (const BlockMenuEntry& e : blockMenuTable) {
        if (e.key != key) continue;
        if (!e.withoutBlock && !blockHeld(p)) return std::nullopt;
        p.block.blockKey = static_cast<Int>(key);
        return e.run(p);
    }
    return std::nullopt;
}

// ---- The keys of a placed block ----

// Space, / and v act on a block drawn with exclusive-or: an opaque carry first puts its
// background back and goes on as an exclusive-or carry.
void toExclusiveOrCarry(Program& p) {
    if (p.loop.toolMode != ToolMode::opaqueCarry) return;
    putBackgroundBack(p);
    p.loop.toolMode = ToolMode::blockCursor;
    holdBlockInScreen(p);
    putBlock(p, p.cursor.cursorX, p.cursor.cursorY, PutAction::xorPixels);
}

// k: the picture with the block is kept, and the block steps one pixel up and left.
Stage keepAndStep(Program& p) {
    CursorState& c = p.cursor;
    takeReferenceCopy(p);
    c.targetX = static_cast<Int>(std::abs(c.cursorX - 1));
    c.targetY = std::fabs(c.cursorY - 1);
    if (p.loop.toolMode == ToolMode::opaqueCarry) {
        // The kept block is now the background under itself.
        const int w = cint(static_cast<float>(p.screen.screenMode) * blockArray(p)[0] * 0.5f);
        swapWithSpare(p);
        gfx(p).get({c.cursorX, cint(c.cursorY)},
                   {c.cursorX + w - 1, cint(c.cursorY) + blockArray(p)[1] - 1}, blockArray(p));
        swapWithSpare(p);
        cursorMove(p);
        return Stage::loopHead;
    }
    holdBlockInScreen(p);
    putBlock(p, c.targetX, c.targetY, PutAction::xorPixels);
    // The block now stands at the target: the next move takes it away from there.
    c.cursorX = c.targetX;
    c.cursorY = c.targetY;
    return Stage::loopHead;
}

// v: the block's colours inverted.
Stage invertBlock(Program& p) {
    CursorState& c = p.cursor;
    toExclusiveOrCarry(p);
    ImageArray& b = blockArray(p);
    putBlock(p, c.cursorX, c.cursorY, PutAction::preset);
    const int w = cint(static_cast<float>(p.screen.screenMode) * b[0] * 0.5f);
    const int y = cint(c.cursorY);
    gfx(p).get({c.cursorX, y}, {c.cursorX + w - 1, y + b[1] - 1}, b);
    p.pen.blockWidth = b[0];
    p.pen.blockHeight = b[1];
    restoreReferenceCopy(p);
    putBlock(p, c.cursorX, c.cursorY, PutAction::xorPixels);
    return Stage::loopHead;
}

Stage swapPlacedBlock(Program& p) {
    CursorState& c = p.cursor;
    toExclusiveOrCarry(p);
    putBlock(p, c.cursorX, c.cursorY, PutAction::xorPixels);
    swapWithSpare(p);
    targetAtCursor(p);
    holdBlockInScreen(p);
    putBlock(p, c.cursorX, c.cursorY, PutAction::xorPixels);
    return Stage::loopHead;
}

}  // namespace

Stage blockMenuGroup(Program& p) {
    ToolState& t = p.tools;
    // A stamping run goes on only while its stamps follow the cursor: one ended by Esc
    // or an error leaves no stamps on the screen that a placement should keep.
    if (p.loop.toolMode != ToolMode::stamping) p.block.blockShown = 0;
    if (t.blockMenuState == marking) return takeRectangle(p, true);
    if (t.blockMenuState == circleSetting) return circleEraser(p);
    return groupProtocol(p, groupWithoutCommands(blockGroup, blockMenuKey));
}

Stage blockPlacingKey(Program& p) {
    CursorState& c = p.cursor;
    switch (p.key.keyCode) {
        case 'k':
            return keepAndStep(p);
        case 'C':
            c.targetX = cint((320.0f - static_cast<float>(p.pen.blockWidth) / 2) *
                             static_cast<float>(p.screen.screenMode) / 2);
            cursorMove(p);
            return Stage::loopHead;
        case 'c':
            c.targetY = static_cast<Real>(p.screen.maxY - p.pen.blockHeight) / 2;
            cursorMove(p);
            return Stage::loopHead;
        case 1:  // Ctrl-A
            p.pen.blockWidth = checkedInt(p.pen.blockWidth + c.stepSize);
            p.pen.blockHeight = checkedInt(p.pen.blockHeight + c.stepSize);
            cursorMove(p);
            return Stage::loopHead;
        // z (stamp zoom) is the transforms' and never reaches here.
        case 'v':
            return invertBlock(p);
        default:  // Space, /
            return swapPlacedBlock(p);
    }
}

}  // namespace korv
