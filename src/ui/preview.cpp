#include "ui/preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "base/numeric.h"
#include "program/helpers.h"
#include "program/locations.h"
#include "ui/cursor.h"

namespace korv {

namespace {

constexpr int errSubscript = 9;

Graphics& gfx(Program& p) {
    return p.machine.graphics;
}

// A row of the picture: rows are reals, rounded whenever a point is drawn.
int row(Real y) {
    return cint(y);
}

// ---- State 0, the plain cursor ----

// The marker square of the group overview box at the text row of `y`.
void markerSquare(Program& p, Real y, int colour) {
    const int top = 8 * (row(y) / 8) + 4;
    gfx(p).line({19, top}, {23, top + 4}, colour, LineKind::filledBox);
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
    c.colourUnderCursor = static_cast<Int>(gfx(p).point(c.cursorX, row(c.cursorY)) + 1);
    putCursorImages(p);
    if (p.menu.menuLevel != 0) overviewBoxMarker(p);
}

// ---- The line figures: the old one in secondColour, the new one in drawColour ----

// A regular polygon of `sides` corners round (cx, cy), the first corner at angle a0.
void polygon(Program& p, int cx, Real cy, Real r, Real a0, int colour) {
    const int sides = p.pen.polygonSides;
    const Real aspect = p.cursor.aspect;
    auto corner = [&](Real a) {
        return Coord{cint(cx + r * std::cos(a)), cint(realDiv(r * std::sin(a), aspect) + cy)};
    };
    gfx(p).pset(corner(a0), colour);
    for (int k = 1; k <= sides; ++k)
        gfx(p).lineTo(corner(a0 + static_cast<Real>(k) / static_cast<Real>(sides) * p.start.twoPi),
                      colour);
}

void polygonPreview(Program& p) {
    CursorState& c = p.cursor;
    polygon(p, c.anchorX, c.anchorY, p.preview.polygonRadius, c.direction, p.pen.secondColour);
    polygon(p, c.pendingAnchorX, c.pendingAnchorY, static_cast<Real>(c.polarRadius), c.polarAngle,
            p.pen.drawColour);
    p.preview.polygonRadius = static_cast<Real>(c.polarRadius);
}

void circlePreview(Program& p) {
    CursorState& c = p.cursor;
    const float aspect = roundCircleAspect(p);
    gfx(p).circle({c.anchorX, row(c.anchorY)}, p.preview.previewRadius, p.pen.secondColour,
                  p.figure.arcStart, p.figure.arcEnd, aspect);
    p.preview.previewRadius = c.polarRadius;
    gfx(p).circle({c.pendingAnchorX, row(c.pendingAnchorY)}, p.preview.previewRadius,
                  p.pen.drawColour, p.figure.arcStart, p.figure.arcEnd, aspect);
}

// The ellipse touches the vertical and the horizontal line through the target.
void ellipsePreview(Program& p) {
    CursorState& c = p.cursor;
    PreviewState& v = p.preview;
    gfx(p).circle({c.anchorX, row(c.anchorY)}, cint(p.figure.arcRadius), p.pen.secondColour, 0.0f,
                  p.start.twoPi, v.ellipseAspect);
    const Real dx = static_cast<Real>(c.targetX - c.anchorX);
    const Real dy = c.targetY - c.anchorY;
    v.ellipseAspect = dx == 0 ? 1.0f : std::fabs(dy / dx);
    p.figure.arcRadius = v.ellipseAspect < 1 ? std::fabs(dx) : std::fabs(dy);
    gfx(p).circle({c.pendingAnchorX, row(c.pendingAnchorY)}, cint(p.figure.arcRadius),
                  p.pen.drawColour, 0.0f, p.start.twoPi, v.ellipseAspect);
}

// The shape's lines mode: the line from the last point follows the cursor, and the last
// point itself follows the pending anchor (its colour, dot and pen fields kept).
void shapeLinePreview(Program& p) {
    if (p.loop.playbackState > 4) return;
    CursorState& c = p.cursor;
    ToolState& t = p.tools;
    const int n = t.curvePointCount;
    if (n < 0 || n >= static_cast<int>(p.figure.pointX.size())) throw RuntimeError(errSubscript);
    const auto i = static_cast<size_t>(n);
    gfx(p).line({intMod(p.figure.pointX[i], 1024), intMod(p.figure.pointY[i], 1024)},
                {c.cursorX, row(c.cursorY)}, p.pen.secondColour);
    gfx(p).line({c.pendingAnchorX, row(c.pendingAnchorY)}, {c.targetX, row(c.targetY)},
                p.pen.drawColour);
    p.figure.pointX[i] = checkedInt((p.figure.pointX[i] & 0x2C00) + c.pendingAnchorX);
    p.figure.pointY[i] = cint((p.figure.pointY[i] & 0x7C00) + c.pendingAnchorY);
}

// Freehand: the line from the cursor to the target stays in the picture.
void brushPreview(Program& p) {
    CursorState& c = p.cursor;
    const int x0 = c.cursorX;
    const Real y0 = c.cursorY;
    c.cursorX = c.targetX;
    c.cursorY = c.targetY;
    brushLine(p, x0, y0, c.cursorX, c.cursorY);
}

void rectanglePreview(Program& p) {
    CursorState& c = p.cursor;
    gfx(p).line({c.anchorX, row(c.anchorY)}, {c.cursorX, row(c.cursorY)}, p.pen.secondColour,
                LineKind::box);
    gfx(p).line({c.pendingAnchorX, row(c.pendingAnchorY)}, {c.targetX, row(c.targetY)},
                p.pen.drawColour, LineKind::box);
}

int sgn(int v) {
    return (v > 0) - (v < 0);
}

// One period of a sine across the columns from x0 to x1, the rows' distance as amplitude.
void sinePeriod(Program& p, int x0, Real y0, int x1, Real y1, int colour) {
    gfx(p).pset({x0, row(y0)}, colour);
    const int w = x1 - x0;
    const float f = p.start.twoPi / (static_cast<float>(w) + 0.001f);
    for (int i = 0; i <= std::abs(w); ++i)
        gfx(p).lineTo({x0 + i * sgn(w), row((y1 - y0) * std::sin(static_cast<float>(i) * f) + y0)},
                      colour);
}

void sinePreview(Program& p) {
    CursorState& c = p.cursor;
    sinePeriod(p, c.anchorX, c.anchorY, c.cursorX, c.cursorY, p.pen.secondColour);
    sinePeriod(p, c.pendingAnchorX, c.pendingAnchorY, c.targetX, c.targetY, p.pen.drawColour);
}

// The arc: until its first point is fixed the radius follows the cursor; afterwards the
// radius stays and the arc's end follows the target.  A dot marks the target.
void arcPreview(Program& p) {
    CursorState& c = p.cursor;
    ToolState& t = p.tools;
    PreviewState& v = p.preview;
    const float aspect = roundCircleAspect(p);
    gfx(p).pset({c.cursorX, row(c.cursorY)}, p.pen.secondColour);
    gfx(p).circle({c.anchorX, row(c.anchorY)}, v.previewRadius, p.pen.secondColour,
                  p.figure.arcStart, v.previewArcEnd, aspect);
    if (t.curveState == 1)
        v.previewRadius = c.polarRadius;
    else
        p.figure.arcEnd = p.start.twoPi - c.polarAngle;
    gfx(p).circle({c.pendingAnchorX, row(c.pendingAnchorY)}, v.previewRadius, p.pen.drawColour,
                  p.figure.arcStart, p.figure.arcEnd, aspect);
    v.previewArcEnd = p.figure.arcEnd;
    gfx(p).pset({c.targetX, row(c.targetY)}, p.pen.drawColour + 1);
}

// ---- The block previews ----

// The stamp's combining action: Alt keys replace, control keys (and Enter) AND, capitals
// OR, small letters exclusive-or.
}  // namespace

PutAction stampAction(int blockKey) {
    if (blockKey < 0) return PutAction::pset;
    if (blockKey < 20) return PutAction::andPixels;
    if (blockKey < 84) return PutAction::orPixels;
    return PutAction::xorPixels;
}

namespace {

void putBlock(Program& p, int x, Real y, PutAction action) {
    gfx(p).put({x, row(y)}, blockArray(p), action);
}

// A stamp that would cross the screen's edge is not made: a low tone, and the cursor
// stays where it is.
void stampPreview(Program& p) {
    CursorState& c = p.cursor;
    try {
        AtLocation at(p.machine.errors, Location::blockPreview);
        putBlock(p, c.targetX, c.targetY, stampAction(p.block.blockKey));
    } catch (const RuntimeError& e) {
        if (e.code != err::illegalFunctionCall) throw;
        p.machine.sound.sound(50, 4);
        c.targetX = c.cursorX;
        c.targetY = c.cursorY;
    }
}

// The carried block, drawn and removed with exclusive-or; carried with A it alternates
// with the spare at every move.
void blockCursorPreview(Program& p) {
    CursorState& c = p.cursor;
    putBlock(p, c.cursorX, c.cursorY, PutAction::xorPixels);
    if (p.block.blockKey == 'A') swapWithSpare(p);
    holdBlockInScreen(p);
    putBlock(p, c.targetX, c.targetY, PutAction::xorPixels);
}

}  // namespace

// The background under the target becomes the spare, and the carried block covers it.
void placeOpaqueBlock(Program& p) {
    CursorState& c = p.cursor;
    c.anchorX = c.targetX;
    c.anchorY = c.targetY;
    c.blockRight = cint(c.targetX + p.screen.screenMode * p.pen.blockWidth * 0.5f - 1);
    c.blockBottom = static_cast<Real>(p.pen.blockHeight - 1) + c.targetY;
    blockCapture(p);
    swapWithSpare(p);
    putBlock(p, c.targetX, c.targetY, PutAction::pset);
}

namespace {

// The saved background goes back where the block stood, then the block is placed at the
// target; a target where it does not fit places it back at the cursor.
void opaqueCarryPreview(Program& p) {
    CursorState& c = p.cursor;
    swapWithSpare(p);
    putBlock(p, c.cursorX, c.cursorY, PutAction::pset);
    swapWithSpare(p);
    AtLocation at(p.machine.errors, Location::blockPlacing);
    try {
        placeOpaqueBlock(p);
    } catch (const RuntimeError& e) {
        if (e.code != err::illegalFunctionCall) throw;
        c.targetX = c.cursorX;
        c.targetY = c.cursorY;
        placeOpaqueBlock(p);
    }
}

}  // namespace

void holdBlockInScreen(Program& p) {
    ImageArray& b = blockArray(p);
    const ScreenState& s = p.screen;
    const CursorState& c = p.cursor;
    b[0] = p.pen.blockWidth;
    b[1] = p.pen.blockHeight;
    if (c.targetX + s.screenMode * b[0] * 0.5f > s.screenWidth - 1)
        b[0] = cint(2.0f * static_cast<float>(s.screenWidth - c.targetX) / s.screenMode);
    if (b[1] + c.targetY > s.maxY) b[1] = cint(s.maxY - c.targetY + 1);
}

void brushLine(Program& p, int x0, Real y0, int x1, Real y1) {
    const int width = p.pen.penWidth;
    const int low = static_cast<int>((1 - width) * 0.5f);
    const int high = cint((width - 1) * 0.5f);
    const int mode = p.screen.screenMode;
    const int rowLow = cint(static_cast<float>(low) / mode),
              rowHigh = cint(static_cast<float>(high) / mode);
    for (int dx = low; dx <= high; ++dx)
        for (int dy = rowLow; dy <= rowHigh; ++dy)
            gfx(p).line({x0 + dx, row(y0 + dy)}, {x1 + dx, row(y1 + dy)}, p.pen.drawColour);
}

Real roundCircleAspect(const Program& p) {
    return 1 / (p.cursor.yStepDivisor * p.cursor.aspect);
}

void runPreview(Program& p) {
    p.cursor.colourUnderCursor = 0;
    switch (p.loop.toolMode) {
        case ToolMode::none:
            plainCursor(p);
            break;
        case ToolMode::polygon:
            polygonPreview(p);
            break;
        case ToolMode::circle:
            circlePreview(p);
            break;
        case ToolMode::ellipse:
            ellipsePreview(p);
            break;
        case ToolMode::shapeLine:
            shapeLinePreview(p);
            break;
        case ToolMode::brush:
            brushPreview(p);
            break;
        case ToolMode::stamping:
            stampPreview(p);
            break;
        case ToolMode::blockCursor:
            blockCursorPreview(p);
            break;
        case ToolMode::rectangle:
            rectanglePreview(p);
            break;
        case ToolMode::sineWave:
            sinePreview(p);
            break;
        case ToolMode::arc:
            arcPreview(p);
            break;
        case ToolMode::opaqueCarry:
            opaqueCarryPreview(p);
            break;
        default:
            break;
    }
}

}  // namespace korv
