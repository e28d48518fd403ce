/*
 * Checks the sine wave, rose, spiral and spline, and the key handling that starts the curve
 * commands. Expected pictures come from the reference interpreter, which either joins points
 * worked out by hand or computes the same formula in BASIC; curves that shrink to a point are
 * checked by listing their pixels. Roses and spirals ask for their values while running, so the
 * answers are queued in onWait before the call. A spline is first recorded point by point into the
 * program state and then drawn from it.
 */
#include "tools/curves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/curve_reference.h"
#include "tools/group_entries.h"
#include "ui/cursor.h"

namespace korv {
namespace {

using testing::basicNumber;
using testing::CurveBench;
using testing::expectSameDrawingArea;
using testing::referenceScreen;

const std::string enter = "\r";

// A curve key pressed at the anchor, the cursor then at (x, y), `radius` and `angle`
// measured from the anchor.
void armed(CurveBench& b, int ax, Real ay, int x, Real y, int radius = 0, Real angle = 0) {
    b.placeCursor(ax, ay);
    b.p.cursor.cursorX = b.p.cursor.targetX = static_cast<Int>(x);
    b.p.cursor.cursorY = b.p.cursor.targetY = y;
    b.p.cursor.polarRadius = static_cast<Int>(radius);
    b.p.cursor.polarAngle = angle;
}

// ---- sine wave -------------------------------------------------------------------------

// Anchor (10, 50), cursor (14, 40): DX 4, DY -10.  By hand, y = round(-10 sin(2 pi i /
// 4.001) + 50) gives 50, 40, 50, 60, 50 for i = 0..4.
TEST(SineWave, OnePeriodFromTheAnchorToTheCursorColumn) {
    CurveBench b(1);
    armed(b, 10, 50, 14, 40);
    EXPECT_EQ(sineWave(b.p), Stage::commandEnd);
    expectSameDrawingArea(
        b, referenceScreen(1, {"PSET (10,50),1", "LINE -(10,50),1", "LINE -(11,40),1",
                               "LINE -(12,50),1", "LINE -(13,60),1", "LINE -(14,50),1"}));
}

TEST(SineWave, LeftOfTheAnchorIsMirrored) {
    // The cursor column lies left of the anchor, so the steps run from column 100 down to 96.
    CurveBench b(2);
    armed(b, 100, 50, 96, 40);
    sineWave(b.p);
    // DX -4: sin(2 pi i / -3.999) changes sign, so the wave goes down first.
    expectSameDrawingArea(
        b, referenceScreen(2, {"PSET (100,50),1", "LINE -(99,60),1", "LINE -(98,50),1",
                               "LINE -(97,40),1", "LINE -(96,50),1"}));
}

// With DX 0 the divisor is 0.001 and not 0, and the single step i = 0 gives sin 0, so only row
// round(50.4) = 50 is set.
TEST(SineWave, CursorInTheAnchorColumnDrawsOnlyTheAnchor) {
    CurveBench b(1);
    armed(b, 100, 50.4f, 100, 20);
    sineWave(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), std::vector<std::string>{"100,50"});
}

// ---- rose and spiral -------------------------------------------------------------------

// The same curve computed and drawn by the reference interpreter: a polyline through
// the points at distance RR(T) from the anchor, rows scaled by the aspect Q.
std::vector<std::string> polarCurve(int ax, int ay, float q, float a, const std::string& first,
                                    int last, const std::string& radius) {
    // D counts degrees and T is the same angle in radians. The statement in first decides where
    // the polyline begins: a PSET on the rim starts it there, while REM leaves it at the anchor.
    return {"DR = 180 / 3.141592: Q = " + basicNumber(q) + ": A = " + basicNumber(a),
            "PSET (" + std::to_string(ax) + "," + std::to_string(ay) + "),1", first,
            "FOR D = 0 TO " + std::to_string(last) + ": T = D / DR: RR = " + radius +
                ": LINE -(CINT(" + std::to_string(ax) + " + RR * COS(A + T)), CINT(" +
                std::to_string(ay) + " + RR * SIN(A + T) / Q)),1: NEXT"};
}

// At T = 0 the radius is the full 30 at angle 0.3, so the curve begins at (160 + 28.7, 100 + 8.9 /
// 1.2), rounded to (189, 107). Without a PSET there, the reference would draw a line out from the
// centre.
TEST(Rose, CosineRoseStartsInTheCursorDirection) {
    CurveBench b(1);
    b.p.cursor.aspect = 1.2f;
    armed(b, 160, 100, 190, 100, 30, 0.3f);
    b.host.onWait.push_back({"2", enter, "c"});
    EXPECT_EQ(rose(b.p), Stage::commandEnd);
    EXPECT_EQ(b.p.figure.roseFactor, 2);
    expectSameDrawingArea(
        b, referenceScreen(
               1, polarCurve(160, 100, 1.2f, 0.3f,
                             "PSET (CINT(160 + 30 * COS(A)), CINT(100 + 30 * SIN(A) / Q)),1", 360,
                             "30 * COS(2 * T)")));
}

TEST(Rose, SineRoseStartsAtTheCentre) {
    CurveBench b(2);
    armed(b, 320, 100, 360, 100, 40, 0);
    b.host.onWait.push_back({"3", enter, "s"});
    rose(b.p);
    expectSameDrawingArea(
        b, referenceScreen(2, polarCurve(320, 100, 1, 0, "REM", 360, "40 * SIN(3 * T)")));
}

// SIN(0 * T) is 0 at each step, so the whole turn stays on the anchor whatever the radius.
TEST(Rose, FactorZeroSineRoseIsOnePoint) {
    CurveBench b(1);
    armed(b, 100, 100, 130, 100, 30, 0);
    b.host.onWait.push_back({"0", enter, "s"});
    rose(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), std::vector<std::string>{"100,100"});
}

// A quarter turn is 90 steps of one degree. The distance is 20 * T with T in radians, so the curve
// ends 20 * 1.571 = 31.4 pixels from the centre.
TEST(Spiral, QuarterTurnGrowsByTheRadiusPerRadian) {
    CurveBench b(1);
    armed(b, 160, 100, 180, 100, 20, 1.0f);
    b.host.onWait.push_back({".", "2", "5", enter});
    EXPECT_EQ(spiral(b.p), Stage::commandEnd);
    EXPECT_FLOAT_EQ(b.p.figure.spiralTurns, 0.25f);
    expectSameDrawingArea(b,
                          referenceScreen(1, polarCurve(160, 100, 1, 1.0f, "REM", 90, "20 * T")));
}

TEST(Spiral, ZeroTurnsDrawOnlyTheCentre) {
    CurveBench b(1);
    armed(b, 100, 100, 130, 100, 30, 0);
    b.host.onWait.push_back({"0", enter});
    spiral(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), std::vector<std::string>{"100,100"});
}

// ---- spline ----------------------------------------------------------------------------

// Records the points as b and the Enters do, the cursor moving from one to the next.
void recordSpline(CurveBench& b, const std::vector<std::pair<int, int>>& points) {
    drawCursor(b.p);
    b.p.tools.curveState = 7;
    bool first = true;
    for (auto [x, y] : points) {
        b.p.cursor.targetX = static_cast<Int>(x);
        b.p.cursor.targetY = static_cast<Real>(y);
        // The move comes before the recording call because the point is taken from where the
        // cursor then stands.
        cursorMove(b.p);
        if (first)
            startSpline(b.p);
        else
            addSplinePoint(b.p);
        first = false;
    }
}

// The spline computed by the reference interpreter from the same control points, drawn
// with the pen offsets given.
std::vector<std::string> referenceSpline(const std::vector<std::pair<int, int>>& points,
                                         const std::vector<std::pair<int, int>>& offsets) {
    const int n = static_cast<int>(points.size());
    std::vector<std::string> s{"DIM X%(200), Y%(200)"};
    for (int i = 0; i < n; ++i)
        s.push_back("X%(" + std::to_string(i) + ") = " + std::to_string(points[i].first) + ": Y%(" +
                    std::to_string(i) + ") = " + std::to_string(points[i].second));
    // One pair of arrays holds everything: control points at 0..N - 1, a copy of the last at N,
    // and the curve from N + 2 on. The copy lets the last segment, J = N - 2, read its point J +
    // 2.
    s.push_back("N = " + std::to_string(n) + ": X%(N) = X%(N - 1): Y%(N) = Y%(N - 1)");
    // More control points get a coarser step, so that the curve still fits the arrays. For 3
    // points 3 / 182 = 0.016 is raised to 0.05; from 9 points on, with 9 / 176 = 0.051, the
    // quotient itself is used.
    s.push_back("H = N / (185 - N): IF H < .05 THEN H = .05");
    s.push_back("M = 0: FOR J = 1 TO N - 2: T = 0");
    s.push_back("WHILE T <= 1");
    // The four weights add up to 1. At T = 0 they are 1/6, 2/3, 1/6 and 0, so for (40, 150), (160,
    // 20), (280, 150) the curve begins at (160, 63): it bends towards the middle point without
    // reaching it.
    s.push_back("B0 = -T^3 / 6 + T^2 / 2 - T / 2 + 1 / 6: B1 = T^3 / 2 - T^2 + 2 / 3");
    s.push_back("B2 = -T^3 / 2 + T^2 / 2 + T / 2 + 1 / 6: B3 = T^3 / 6");
    s.push_back(
        "X%(N + 2 + M) = CINT(B0 * X%(J - 1) + B1 * X%(J) + B2 * X%(J + 1) + B3 * X%(J + 2))");
    s.push_back(
        "Y%(N + 2 + M) = CINT(B0 * Y%(J - 1) + B1 * Y%(J) + B2 * Y%(J + 1) + B3 * Y%(J + 2))");
    s.push_back("M = M + 1: T = T + H");
    s.push_back("WEND");
    s.push_back("NEXT J");
    // M has counted the computed points, so this is the slot after them. It makes the curve end
    // exactly on the last control point.
    s.push_back("X%(N + 2 + M) = X%(N - 1): Y%(N + 2 + M) = Y%(N - 1)");
    for (auto [ox, oy] : offsets) {
        const std::string o = std::to_string(ox), q = std::to_string(oy);
        // Starts at the first control point, which a straight line joins to the first computed
        // point. A wide pen is the same polyline drawn again at each offset.
        s.push_back("PSET (X%(0) + " + o + ", Y%(0) + " + q +
                    "),1: FOR I = 0 TO M: LINE -(X%(N + 2 + I) + " + o + ", Y%(N + 2 + I) + " + q +
                    "),1: NEXT");
    }
    return s;
}

TEST(Spline, OnePointDrawsOnePenSquare) {
    CurveBench b(1);
    b.p.pen.penWidth = 3;
    recordSpline(b, {{100, 80}});
    EXPECT_EQ(drawSpline(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"99,79", "100,79", "101,79", "99,80", "100,80", "101,80",
                                        "99,81", "100,81", "101,81"}));
}

TEST(Spline, RecordingMarksEachPointAndBackspaceTakesTheLastAway) {
    CurveBench b(1);
    b.p.pen.secondColour = 0;
    recordSpline(b, {{100, 80}, {120, 60}, {140, 90}});
    EXPECT_EQ(b.p.tools.curvePointCount, 3);
    EXPECT_EQ(b.p.figure.pointX[2], 140);
    EXPECT_EQ(b.px(120, 60), 1);
    // The cursor is moved away first, so that finding it at (140, 90) afterwards shows that
    // removing a point puts it back there.
    b.p.cursor.targetX = 200;
    b.p.cursor.targetY = 150;
    cursorMove(b.p);
    EXPECT_EQ(b.px(140, 90), 1);
    EXPECT_EQ(removeSplinePoint(b.p), Stage::loopHead);
    EXPECT_EQ(b.p.tools.curvePointCount, 2);
    EXPECT_EQ(b.p.cursor.cursorX, 140);
    EXPECT_EQ(b.p.cursor.cursorY, 90);
}

TEST(Spline, ThreePointsInTheReferenceInterpreter) {
    const std::vector<std::pair<int, int>> points{{40, 150}, {160, 20}, {280, 150}};
    CurveBench b(1);
    recordSpline(b, points);
    drawSpline(b.p);
    expectSameDrawingArea(b, referenceScreen(1, referenceSpline(points, {{0, 0}})));
}

TEST(Spline, SixPointsWithAWidePenInTheWideMode) {
    const std::vector<std::pair<int, int>> points{{40, 150}, {160, 20},  {280, 150},
                                                  {400, 30}, {520, 170}, {600, 60}};
    CurveBench b(2);
    b.p.pen.penWidth = 2;  // columns 0..1, rows round(0 / 2)..round(1 / 2) = 0..1
    recordSpline(b, points);
    drawSpline(b.p);
    expectSameDrawingArea(
        b, referenceScreen(2, referenceSpline(points, {{0, 0}, {0, 1}, {1, 0}, {1, 1}})));
}

TEST(Spline, TakesNoMorePointsThanItsCurveHasRoomFor) {
    CurveBench b(1);
    std::vector<std::pair<int, int>> points;
    // One point more than allowed, each in its own column, so the last check can tell the accepted
    // final point from the refused one.
    for (int i = 0; i < maxSplinePoints + 1; ++i) points.push_back({5 + 9 * i, 20 + 5 * (i % 7)});
    recordSpline(b, points);
    EXPECT_EQ(b.p.tools.curvePointCount, maxSplinePoints);
    const int n = maxSplinePoints;
    const int m = splineCurve(b.p, n);
    EXPECT_LE(n + 2 + m, 200);  // the last control point's copy is the last entry written
    EXPECT_EQ(b.p.figure.pointX[n + 2 + m], points[n - 1].first);
}

// ---- the group's keys ------------------------------------------------------------------

TEST(CurveGroupKeys, UnknownKeyShowsTheMenuAgainThenCArmsTheCircle) {
    CurveBench b(1);
    b.placeCursor(120, 80);
    drawCursor(b.p);
    b.p.msg.promptText[1] = "Centre ";
    b.p.msg.promptText[92] = "set; move to ";
    b.p.msg.promptText[93] = "radius";
    // The key z starts no command and must only bring the menu back. Both keys are queued together
    // because the second is read within the same call.
    b.host.onWait.push_back({"z", "c"});
    EXPECT_EQ(curveGroup(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.tools.curveState, 1);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::circle);
    EXPECT_EQ(b.p.loop.commandGroup, 3);
    EXPECT_EQ(b.p.tools.groupKey, "c");
    EXPECT_EQ(b.p.status.statusText, "Centre set; move to radius");
    EXPECT_EQ(b.p.cursor.markX, 120);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 191).empty());  // the circle preview has no cursor
}

TEST(CurveGroupKeys, PendingStateRunsItsHandlerWithoutTheMenu) {
    CurveBench b(1);
    b.placeCursor(100, 100);
    // State 1 with key c is what choosing the circle leaves behind, so this call acts as the Enter
    // that draws it. The ring of radius 10 then passes through (110, 100).
    b.p.tools.curveState = 1;
    b.p.tools.groupKey = "c";
    b.p.loop.toolMode = ToolMode::circle;
    b.p.cursor.polarRadius = 10;
    EXPECT_EQ(curveGroup(b.p), Stage::commandEnd);  // no key was waiting: no menu was read
    EXPECT_EQ(b.px(110, 100), 1);
}

TEST(CurveGroupKeys, SplineKeyTakesTheCursorAsTheFirstPoint) {
    CurveBench b(1);
    b.placeCursor(60, 70);
    drawCursor(b.p);
    b.p.msg.promptText[114] = "? ";
    b.p.msg.menuText[2][9] = "b-spline";
    b.host.onWait.push_back({"b"});
    curveGroup(b.p);
    EXPECT_EQ(b.p.tools.curveState, 7);
    EXPECT_EQ(b.p.tools.curvePointCount, 1);
    EXPECT_EQ(b.p.figure.pointX[0], 60);
    EXPECT_EQ(b.p.figure.pointY[0], 70);
    EXPECT_EQ(b.p.status.statusText, "? b-spline");
    // Unlike the circle, the spline arms no tool mode; state 7 marks the recording as under way.
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);
}

}  // namespace
}  // namespace korv
