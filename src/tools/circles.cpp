#include "tools/circles.h"

#include <cmath>

#include "base/numeric.h"
#include "store/reference_copy.h"
#include "ui/anchor.h"
#include "ui/cursor.h"
#include "ui/preview.h"
#include "ui/status_line.h"

namespace korv {

namespace {

constexpr char keyCtrlC = 3, keyCtrlE = 5;

// Centre lines of the figure at the last anchor: a cross reaching 5 pixels (scaled by the
// mode) past the figure, with a gap between 5 and 8 pixels from the centre.
void centreLines(Program& p) {
    const CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const int colour = p.pen.drawColour, gap = p.pen.secondColour;
    const int cx = c.lastAnchorX, cy = cint(c.lastAnchorY);
    const Real ly = c.lastAnchorY, r = p.figure.arcRadius, k = p.figure.circleAspect;
    const Real a = 8.0f * p.screen.screenMode, b = 5.0f * p.screen.screenMode;
    restorePicture(p);
    g.line({cint(cx - b - r), cy}, {cint(cx + b + r), cy}, colour);
    g.line({cx, cint(ly - k * r - b / c.aspect)}, {cx, cint(ly + k * r + b / c.aspect)}, colour);
    g.line({cint(cx - a), cy}, {cint(cx - b), cy}, gap);
    g.line({cint(cx + a), cy}, {cint(cx + b), cy}, gap);
    g.line({cx, cint(ly - a / c.aspect)}, {cx, cint(ly - b / c.aspect)}, gap);
    g.line({cx, cint(ly + a / c.aspect)}, {cx, cint(ly + b / c.aspect)}, gap);
}

Stage fullFigure(Program& p) {
    p.figure.arcStart = 0;
    p.figure.arcEnd = p.start.twoPi;
    restorePicture(p);
    thickFigure(p);
    return Stage::commandEnd;
}

// The first Enter of an arc fixes its radius and the direction it starts from; the arc
// preview then follows the cursor round to the other end.
Stage firstArcPoint(Program& p) {
    ToolState& t = p.tools;
    CursorState& c = p.cursor;
    p.figure.arcRadius = c.polarRadius;
    restoreReferenceCopy(p);
    p.status.statusText = p.msg.promptText[46];
    p.figure.arcEnd = p.start.twoPi - c.polarAngle;
    t.curveState = 2;
    p.figure.arcStart = p.figure.arcEnd;
    c.targetX = c.cursorX;
    c.targetY = c.cursorY;
    c.pendingAnchorX = c.anchorX;
    c.pendingAnchorY = c.anchorY;
    runPreview(p);
    commitAndShow(p);
    return Stage::screenRefresh;
}

}  // namespace

void prepareCircle(Program& p, int slot) {
    p.figure.arcStart = 0;
    p.figure.arcEnd = p.start.twoPi;
    p.figure.arcRadius = 0;
    p.preview.previewRadius = 0;
    p.cursor.polarAngle = 0;
    // A tool with a preview of its own takes the cursor off the screen; the spiral keeps
    // the plain cursor, which goes on moving.
    setAnchorAtCursor(p, p.loop.toolMode != ToolMode::none ? AnchorVariant::redrawAndCopy
                                                           : AnchorVariant::copyOnly);
    p.status.statusText = p.msg.promptText[1] + p.msg.promptText[92] + p.msg.promptText[slot];
}

void thickFigure(Program& p) {
    const CursorState& c = p.cursor;
    for (int i = 1; i <= p.pen.penWidth; ++i)
        p.machine.graphics.circle({c.lastAnchorX, cint(c.lastAnchorY)},
                                  cint(i + p.figure.arcRadius - 1), p.pen.drawColour,
                                  p.figure.arcStart, p.figure.arcEnd, p.figure.circleAspect);
}

Stage circleCentre(Program& p) {
    CursorState& c = p.cursor;
    ToolState& t = p.tools;
    c.lastAnchorX = c.anchorX;
    c.lastAnchorY = c.anchorY;
    showBottomLine(p);
    const char key = t.groupKey.empty() ? '\0' : t.groupKey[0];
    if (key == 'a' || key == 'A') return firstArcPoint(p);
    if (key == 'e' || key == keyCtrlE) {
        // The ellipse preview kept the aspect and radius that touch the cursor's lines.
        p.figure.circleAspect = p.preview.ellipseAspect;
    } else {
        p.figure.arcRadius = c.polarRadius;
        p.figure.circleAspect = roundCircleAspect(p);
    }
    if (key == keyCtrlC || key == keyCtrlE) {
        centreLines(p);
        return Stage::commandEnd;
    }
    return fullFigure(p);
}

Stage arcEnd(Program& p) {
    ToolState& t = p.tools;
    p.figure.circleAspect = roundCircleAspect(p);
    p.figure.arcStart = std::fabs(p.figure.arcStart);
    p.figure.arcEnd = std::fabs(p.figure.arcEnd);
    if (t.groupKey == "A") {  // a pie slice: negative angles draw the radius lines
        p.figure.arcStart = -p.figure.arcStart;
        p.figure.arcEnd = -p.figure.arcEnd;
    }
    restorePicture(p);
    thickFigure(p);
    return Stage::commandEnd;
}

Stage fillet(Program& p) {
    CursorState& c = p.cursor;
    const Real pi = p.start.piValue;
    const int w = p.pen.penWidth;
    restorePicture(p);
    p.figure.arcRadius = static_cast<Real>(std::abs(c.anchorX - c.cursorX));
    p.figure.circleAspect = roundCircleAspect(p);
    c.lastAnchorX = c.cursorX;
    c.lastAnchorY = c.cursorY;
    // The quarter that faces the corner, and the cut's offsets that take the thickness
    // of the corner's lines with it.
    Real start = 1.5f * pi, end = 2 * pi;
    int ox = w - 1, oy = w - 1;
    const bool right = c.cursorX > c.anchorX,
               above = c.cursorY<c.anchorY, below = c.cursorY> c.anchorY,
               left = c.cursorX < c.anchorX;
    if (right && above) {
        start = pi, end = 1.5f * pi, ox = 1 - w;
    } else if (right && below) {
        start = 0.5f * pi, end = pi, ox = 1 - w, oy = 1 - w;
    } else if (left && below) {
        start = 0, end = 0.5f * pi, oy = 1 - w;
    }
    p.figure.arcStart = start;
    p.figure.arcEnd = end;
    p.machine.graphics.line({ox + c.anchorX, cint(oy + c.anchorY)}, {c.cursorX, cint(c.cursorY)}, 0,
                            LineKind::filledBox);
    thickFigure(p);
    return Stage::commandEnd;
}

}  // namespace korv
