#include "ui/cursor.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/numeric.h"
#include "program/key_reader.h"
#include "store/reference_copy.h"
#include "ui/coordinates.h"
#include "ui/preview.h"

namespace korv {

namespace {

// The third line of the built-in defaults: the two arrow images dealt in pairs, the first
// word of each pair to image A (tip at its top-right pixel), the second to image B (tip
// at its top-left pixel).  The first two pairs are the headers.
constexpr int16_t arrowWords[16] = {12,    12,  6,     6,   -3841, -3841,  -4096, 240,
                                    12291, 204, 12300, 195, 12336, -16192, 12480, 12480};

constexpr int crossHairRows = 192;

void buildDot(CursorState& c) {
    c.cursorImageA = {2, 2, static_cast<int16_t>(0xC0C0), 0};
    c.cursorImageB.clear();
}

void buildArrow(CursorState& c) {
    c.cursorImageA.resize(8);
    c.cursorImageB.resize(8);
    for (int i = 0; i < 8; ++i) {
        c.cursorImageA[static_cast<size_t>(i)] = arrowWords[2 * i];
        c.cursorImageB[static_cast<size_t>(i)] = arrowWords[2 * i + 1];
    }
}

// A: one pixel wide and 192 rows high, a row a byte; B: one row of 640 bits.
void buildCrossHair(CursorState& c, int screenMode) {
    const int16_t rowPair = static_cast<int16_t>(screenMode == 1 ? 0xC0C0 : 0x8080);
    c.cursorImageA.assign(2 + crossHairRows / 2, rowPair);
    c.cursorImageA[0] = static_cast<int16_t>(2 / screenMode);
    c.cursorImageA[1] = crossHairRows;
    c.cursorImageB.assign(2 + 640 / 16, static_cast<int16_t>(0xFFFF));
    c.cursorImageB[0] = 640;
    c.cursorImageB[1] = 1;
}

void put(Program& p, int x, int y, const ImageArray& image) {
    p.machine.graphics.put({x, y}, image, PutAction::xorPixels);
}

bool fastPlayback(const Program& p) {
    return p.loop.playbackState >= 3;
}

// The waiting key repeats the extended key being handled (NUL + scanCode).
bool sameExtendedKey(const std::string& waiting, int scanCode) {
    return waiting.size() == 2 && waiting[0] == '\0' &&
           static_cast<uint8_t>(waiting[1]) == scanCode;
}

void holdTargetInScreen(Program& p) {
    CursorState& c = p.cursor;
    if (c.targetY > p.screen.maxY)
        c.targetY = c.edgeBottomTo;
    else if (c.targetY < 0)
        c.targetY = c.edgeTopTo;
    if (c.targetX > p.screen.screenWidth - c.rightMargin)
        c.targetX = c.edgeRightTo;
    else if (c.targetX < 0)
        c.targetX = c.edgeLeftTo;
}

// Steps 1 to 3 of a move: edges, then each waiting repeat of the same key doubles the
// distance and the edges are checked again.  Any other waiting key is dropped, so that
// keys typed ahead during a held cursor key do not run as commands.
void validateTarget(Program& p) {
    CursorState& c = p.cursor;
    const bool accelerate = p.loop.playbackState < 1 && c.steadyMode == 0 && p.macro.recording == 0;
    for (;;) {
        holdTargetInScreen(p);
        if (!accelerate) return;
        std::string waiting = pollKey(p);
        if (!sameExtendedKey(waiting, p.key.scanCode)) return;
        c.targetX = checkedInt(2 * c.targetX - c.cursorX);
        c.targetY = 2 * c.targetY - c.cursorY;
    }
}

void commitMove(Program& p) {
    CursorState& c = p.cursor;
    c.cursorX = c.targetX;
    c.cursorY = c.targetY;
    c.anchorX = c.pendingAnchorX;
    c.anchorY = c.pendingAnchorY;
    c.direction = c.polarAngle;
    p.key.padIndex = 0;
}

}  // namespace

void buildCursorImages(Program& p) {
    CursorState& c = p.cursor;
    const Int mode = p.screen.screenMode;
    // The images depend only on the shape and the mode; the cross hair is big, so an
    // unchanged one is kept rather than built again at every draw.
    if (c.builtShape == c.cursorShape && c.builtMode == mode && !c.cursorImageA.empty()) return;
    switch (c.cursorShape) {
        case 1:
            buildArrow(c);
            break;
        case 2:
            buildCrossHair(c, mode);
            break;
        default:
            buildDot(c);
            break;
    }
    c.builtShape = c.cursorShape;
    c.builtMode = mode;
}

void putCursorImages(Program& p) {
    const CursorState& c = p.cursor;
    const int mode = p.screen.screenMode, row = cint(c.cursorY);
    switch (c.cursorShape) {
        case 1:
            if (c.cursorX < p.screen.screenWidth - 7 * mode)
                put(p, c.cursorX, row, c.cursorImageB);
            else
                put(p, c.cursorX - 5 * mode, row, c.cursorImageA);
            break;
        case 2:
            put(p, 0, row, c.cursorImageB);
            put(p, c.cursorX, 0, c.cursorImageA);
            break;
        default:
            put(p, c.cursorX, row, c.cursorImageA);
            break;
    }
}

void drawCursor(Program& p) {
    CursorState& c = p.cursor;
    buildCursorImages(p);
    if (!fastPlayback(p)) putCursorImages(p);
    c.rightMargin = (p.screen.screenMode == 2 && c.cursorShape != 2) ? Int{2} : Int{1};
    const Int lastColumn = static_cast<Int>(p.screen.screenWidth - c.rightMargin);
    if (c.edgeRightTo != 0) {
        c.edgeRightTo = lastColumn;
        c.edgeLeftTo = 0;
    }
    if (c.edgeLeftTo != 0) {
        c.edgeLeftTo = lastColumn;
        c.edgeRightTo = 0;
    }
}

void measureFromMark(Program& p) {
    CursorState& c = p.cursor;
    const Real pi = p.start.piValue;
    const Real dx = static_cast<Real>(c.targetX - c.markX);
    const Real dy = (c.targetY - c.markY) * c.aspect;
    c.polarRadius = cint(std::sqrt(std::fabs(dx * dx + dy * dy)));
    if (dx != 0) {
        Real a = std::atan(dy / dx);
        if (dx < 0) a += pi;
        if (dy < 0 && dx > 0) a += p.start.twoPi;
        c.polarAngle = a;
    } else {
        c.polarAngle = dy == 0 ? 0 : dy > 0 ? pi / 2 : 3 * pi / 2;
    }
}

void cursorMove(Program& p) {
    validateTarget(p);
    measureFromMark(p);
    runPreview(p);
    commitAndShow(p);
}

void pointerMove(Program& p) {
    holdTargetInScreen(p);
    measureFromMark(p);
    runPreview(p);
    commitAndShow(p);
}

void commitAndShow(Program& p) {
    commitMove(p);
    if (p.loop.playbackState <= 1 && !p.units.coordinatesOff) showCoordinates(p);
}

void toggleEdges(Program& p) {
    CursorState& c = p.cursor;
    std::swap(c.edgeRightTo, c.edgeLeftTo);
    std::swap(c.edgeBottomTo, c.edgeTopTo);
}

void polarMove(Program& p) {
    CursorState& c = p.cursor;
    const Real r = c.polarRadius;
    c.targetY = r * std::sin(c.polarAngle) / c.aspect + c.markY;
    c.targetX = cint(c.markX + r * std::cos(c.polarAngle));
    cursorMove(p);
}

void restorePicture(Program& p) {
    if (p.loop.overlayShown || p.loop.toolMode != ToolMode::none) {
        p.loop.toolMode = ToolMode::none;
        restoreReferenceCopy(p);
    } else {
        drawCursor(p);
    }
    p.block.blockShown = 0;
}

}  // namespace korv
