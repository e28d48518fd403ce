/*
 * Draws four kinds of curve as chains of short lines in the pen's drawing colour. The sine wave,
 * rose and spiral are computed and drawn in one call: the reference copy goes back on the screen,
 * a pset fixes the starting point, and each lineTo carries on from the last. The spline is built
 * over several calls, which collect or drop control points in the shared point arrays. drawSpline
 * then has splineCurve write the computed curve behind those points and draws it once per pen
 * offset.
 */
#include "tools/curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/numeric.h"
#include "program/abort_check.h"
#include "store/reference_copy.h"
#include "tools/boxes.h"
#include "tools/pen_copies.h"
#include "ui/cursor.h"
#include "ui/prompt.h"

namespace korv {

namespace {

// The working message N on the bottom line.
void working(Program& p, int n) {
    p.prompt.promptMsg = static_cast<Int>(n);
    workingMessage(p);
}

// A point of a curve around the anchor: distance r in direction a, rows scaled by aspect.
Coord polarPoint(const Program& p, Real r, Real a) {
    const CursorState& c = p.cursor;
    // A negative r is valid and lands on the opposite side of the anchor; the rose relies on this
    // where its sine or cosine drops below zero.
    return {cint(c.anchorX + r * std::cos(a)), cint(c.anchorY + r * std::sin(a) / c.aspect)};
}

// The dot that marks a recorded point: a disc of the pen's width.
void pointMarker(Program& p, int x, int y) {
    Graphics& g = p.machine.graphics;
    const int colour = p.pen.drawColour;
    // Width 1 gives radius 0 and width 5 gives radius 2; the floor of 0 covers thinner pens.
    const int radius = cint(std::max(0.0f, p.pen.penWidth * 0.5f - 0.5f));
    g.circle({x, y}, static_cast<float>(radius), colour, 0.0f, p.start.twoPi, 1 / p.cursor.aspect);
    g.paint({x, y}, colour, colour);
}

}  // namespace

Stage sineWave(Program& p) {
    const CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const int colour = p.pen.drawColour;
    restoreReferenceCopy(p);
    g.pset({c.anchorX, cint(c.anchorY)}, colour);
    const int dx = c.cursorX - c.anchorX;
    const Real dy = c.cursorY - c.anchorY;
    const int s = (dx > 0) - (dx < 0);
    // The 0.001 keeps the period finite when the cursor is in the anchor's column.
    const Real period = dx + 0.001f;
    // One full period spans dx, with dy as its height. A leftward drag makes the period negative
    // and flips the wave: with dy 20, step 25 is at anchorY + 20 for dx 100 but at anchorY - 20
    // for dx -100. With dx 0 the single pass stays on the anchor.
    for (int i = 0; i <= std::abs(dx); ++i) {
        const int y = cint(dy * std::sin(p.start.twoPi * i / period) + c.anchorY);
        g.lineTo({c.anchorX + i * s, y}, colour);
    }
    return Stage::commandEnd;
}

Stage rose(Program& p) {
    CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const int colour = p.pen.drawColour;
    // Rounding to a whole factor makes the curve close after the loop's 360 degrees.
    p.figure.roseFactor = cint(askNumber(p, 70, p.figure.roseFactor));
    p.status.promptLine = p.msg.promptText[66];
    p.prompt.promptDefault = "sc";
    choicePrompt(p);
    const bool cosine = p.prompt.keyChoice == 2;
    restoreReferenceCopy(p);
    // The message comes first: the bottom line's swatches move the graphics' last point,
    // which the curve's first line starts from.
    working(p, 38);
    g.pset({c.anchorX, cint(c.anchorY)}, colour);
    const Real radius = c.polarRadius, start = c.polarAngle, k = p.figure.roseFactor;
    // At angle 0 the cosine form is already at full radius, so the start moves there; otherwise
    // the first line would run out from the anchor. The sine form starts at radius 0, on the
    // anchor itself.
    if (cosine) g.pset(polarPoint(p, radius, start), colour);
    c.lastAnchorX = c.anchorX;
    c.lastAnchorY = c.anchorY;
    for (int d = 0; d <= 360; ++d) {
        const Real a = d / p.start.degPerRad;
        const Real r = radius * (cosine ? std::cos(k * a) : std::sin(k * a));
        g.lineTo(polarPoint(p, r, start + a), colour);
    }
    return Stage::commandEnd;
}

Stage spiral(Program& p) {
    CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const int colour = p.pen.drawColour;
    restoreReferenceCopy(p);
    c.lastAnchorX = c.anchorX;
    c.lastAnchorY = c.anchorY;
    p.figure.spiralTurns = askNumberOr(p, 4, 1, p.figure.spiralTurns);
    working(p, 39);
    g.pset({c.anchorX, cint(c.anchorY)}, colour);
    // The cursor's distance is the growth per radian, not per turn: a distance of 10 puts the
    // curve about 63 away after one turn.
    const Real growth = c.polarRadius, start = c.polarAngle;
    const int n = cint(360 * p.figure.spiralTurns);
    for (int d = 0; d <= n; ++d) {
        const Real a = d / p.start.degPerRad;
        g.lineTo(polarPoint(p, growth * a, start + a), colour);
        abortCheck(p);
    }
    return Stage::commandEnd;
}

void startSpline(Program& p) {
    // Zeroing the count is enough to drop an earlier spline; its old entries are overwritten as
    // new points arrive.
    p.tools.curvePointCount = 0;
    addSplinePoint(p);
}

void addSplinePoint(Program& p) {
    ToolState& t = p.tools;
    const CursorState& c = p.cursor;
    if (t.curvePointCount >= maxSplinePoints) {
        p.machine.sound.beep();
        return;
    }
    const int n = t.curvePointCount;
    p.figure.pointX[n] = c.cursorX;
    p.figure.pointY[n] = cint(c.cursorY);
    ++t.curvePointCount;
    // From playback state 2 upwards the point is recorded but no marker is drawn.
    if (p.loop.playbackState >= 2) return;
    drawCursor(p);
    pointMarker(p, p.figure.pointX[n], p.figure.pointY[n]);
    drawCursor(p);
}

Stage removeSplinePoint(Program& p) {
    ToolState& t = p.tools;
    CursorState& c = p.cursor;
    // At least one point must be held, because the lowered count is the index of the point
    // dropped: with 3 held, point 2 goes.
    --t.curvePointCount;
    c.targetX = p.figure.pointX[t.curvePointCount];
    c.targetY = p.figure.pointY[t.curvePointCount];
    p.machine.graphics.pset({c.targetX, cint(c.targetY)}, p.pen.secondColour);
    cursorMove(p);
    return Stage::loopHead;
}

int splineCurve(Program& p, int n) {
    auto& x = p.figure.pointX;
    auto& y = p.figure.pointY;
    // The last point is doubled at index n, so the final segment has its fourth control point. n
    // must be at least 1.
    x[n] = x[n - 1];
    y[n] = y[n - 1];
    // The step widens with n so that the curve fits the arrays: 34 points give h of about 0.225, 5
    // samples for each of 32 segments, and a last index of 34 + 2 + 160 = 196. The floor of 0.05
    // applies up to 8 points.
    Real h = static_cast<Real>(n) / static_cast<Real>(185 - n);
    if (h < 0.05f) h = 0.05f;
    const Real sixth = 1.0f / 6, twoThirds = 2.0f / 3;
    int m = 0;
    for (int j = 1; j <= n - 2; ++j) {
        for (Real u = 0; u <= 1; u += h) {
            const Real u2 = u * u, u3 = u2 * u;
            // The four weights add up to 1. At u = 0 they are 1/6, 2/3, 1/6 and 0, so rows 0, 60,
            // 0 give 40: the curve passes near its control points, not through them.
            const Real b0 = -u3 / 6 + u2 / 2 - u / 2 + sixth;
            const Real b1 = u3 / 2 - u2 + twoThirds;
            const Real b2 = -u3 / 2 + u2 / 2 + u / 2 + sixth;
            const Real b3 = u3 / 6;
            // Reads reach index n at most and writes start at n + 2, so the results do not disturb
            // the control points.
            x[n + 2 + m] = cint(b0 * x[j - 1] + b1 * x[j] + b2 * x[j + 1] + b3 * x[j + 2]);
            y[n + 2 + m] = cint(b0 * y[j - 1] + b1 * y[j] + b2 * y[j + 1] + b3 * y[j + 2]);
            ++m;
        }
    }
    // The computed samples stop short of the last control point, so it is appended. With 1 or 2
    // points the loop does not run, m is 0 and this is the only entry.
    x[n + 2 + m] = x[n - 1];
    y[n + 2 + m] = y[n - 1];
    return m;
}

Stage drawSpline(Program& p) {
    const ToolState& t = p.tools;
    Graphics& g = p.machine.graphics;
    const int colour = p.pen.drawColour;
    const int n = std::max<int>(t.curvePointCount, 1);
    p.loop.toolMode = ToolMode::none;
    restoreReferenceCopy(p);
    working(p, 41);
    const int m = splineCurve(p, n);
    const PenOffsets o = penOffsets(p);
    // The curve's extent, for the copies that cannot reach the screen.
    int left = p.figure.pointX[0], right = left, top = p.figure.pointY[0], bottom = top;
    for (int i = 0; i <= m; ++i) {
        left = std::min<int>(left, p.figure.pointX[n + 2 + i]);
        right = std::max<int>(right, p.figure.pointX[n + 2 + i]);
        top = std::min<int>(top, p.figure.pointY[n + 2 + i]);
        bottom = std::max<int>(bottom, p.figure.pointY[n + 2 + i]);
    }
    // One entry per offset, in rising order from the low end, matching the ranges handed to
    // forEachCopy.
    std::vector<uint8_t> columns, rows;
    for (int ox = o.low; ox <= o.high; ++ox)
        columns.push_back(pen::axisFlags(left + ox, right + ox, p.machine.video.width()));
    for (int oy = o.lowY; oy <= o.highY; ++oy)
        rows.push_back(pen::axisFlags(top + oy, bottom + oy, 200));
    pen::forEachCopy(o.low, o.high, columns, o.lowY, o.highY, rows, [&](int ox, int oy) {
        // Each copy sets its own starting point; without this its first line would come from the
        // end of the copy before.
        g.pset({ox + p.figure.pointX[0], oy + p.figure.pointY[0]}, colour);
        for (int i = 0; i <= m; ++i)
            g.lineTo({p.figure.pointX[n + 2 + i] + ox, p.figure.pointY[n + 2 + i] + oy}, colour);
    });
    return Stage::commandEnd;
}

}  // namespace korv
