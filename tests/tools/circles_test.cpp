/*
 * Checks the circle, ellipse, centre line, arc and fillet handlers by the pixels they leave in
 * video memory. Figures with a BASIC equivalent are compared with the screen that the reference
 * interpreter draws from CIRCLE and LINE statements; the centre lines and zero-width pens are
 * checked pixel by pixel. The handlers read the program state, so each test fills in the cursor,
 * tool mode and preview results by hand before the call. An arc takes two calls in order:
 * circleCentre fixes the radius and start, then arcEnd draws.
 */
#include "tools/circles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/curve_reference.h"

namespace korv {
namespace {

using testing::basicNumber;
using testing::CurveBench;
using testing::expectSameDrawingArea;
using testing::referenceScreen;

constexpr float twoPi = 2 * 3.141592f;

// The aspect is written out in each statement, so the interpreter's own default for the mode plays
// no part. A negative start or end angle makes CIRCLE join that end of the arc to the centre as
// well.
std::string circleStatement(int x, int y, int r, float start, float end, float aspect) {
    return "CIRCLE (" + std::to_string(x) + "," + std::to_string(y) + ")," + std::to_string(r) +
           ",1," + basicNumber(start) + "," + basicNumber(end) + "," + basicNumber(aspect);
}

// The centre key pressed at (cx, cy), the cursor then at (x, y) measured `radius` away.
void armed(CurveBench& b, const std::string& key, int cx, Real cy, int x, Real y, int radius) {
    // The cursor is moved off the centre only after placeCursor has put it there. The radius is
    // passed in and not worked out from the two points, so a caller keeps them consistent: (160,
    // 100) to (200, 80) is 44.7 and is given as 44.
    b.placeCursor(cx, cy);
    b.p.tools.groupKey = key;
    b.p.tools.curveState = 1;
    b.p.loop.toolMode = ToolMode::circle;
    b.p.cursor.cursorX = b.p.cursor.targetX = static_cast<Int>(x);
    b.p.cursor.cursorY = b.p.cursor.targetY = y;
    b.p.cursor.polarRadius = static_cast<Int>(radius);
}

struct CircleCase {
    int mode;
    Int yStepDivisor;
    Real aspect;
    Int pen;
};

class CircleInBothModes : public ::testing::TestWithParam<CircleCase> {};

TEST_P(CircleInBothModes, RingsGrowOutwardsWithTheRoundAspect) {
    const CircleCase c = GetParam();
    CurveBench b(c.mode);
    b.p.cursor.aspect = c.aspect;
    b.p.cursor.yStepDivisor = c.yStepDivisor;
    b.p.pen.penWidth = c.pen;
    armed(b, "c", 150, 90.4f, 180, 90, 30);
    EXPECT_EQ(circleCentre(b.p), Stage::commandEnd);
    EXPECT_EQ(b.p.cursor.lastAnchorX, 150);
    // The aspect as CIRCLE takes it: divisor 1 with aspect 2.4 gives 0.4167, divisor 2 with aspect
    // 0.5 gives exactly 1.
    const float k = 1 / (c.yStepDivisor * c.aspect);
    std::vector<std::string> want;
    // The pen thickens the line outwards only: width 3 gives radii 30, 31 and 32.
    for (int i = 1; i <= c.pen; ++i) want.push_back(circleStatement(150, 90, 29 + i, 0, twoPi, k));
    expectSameDrawingArea(b, referenceScreen(c.mode, want));
}

INSTANTIATE_TEST_SUITE_P(Modes, CircleInBothModes,
                         ::testing::Values(CircleCase{1, 1, 1.2f, 2}, CircleCase{2, 1, 2.4f, 3},
                                           CircleCase{2, 2, 0.5f, 1}, CircleCase{1, 1, 1.0f, 1}));

TEST(Ellipse, TakesTheAspectAndRadiusTheEllipsePreviewKept) {
    for (int mode : {1, 2}) {
        CurveBench b(mode);
        b.p.pen.penWidth = 2;
        armed(b, "e", 160, 100, 200, 80, 44);
        b.p.loop.toolMode = ToolMode::ellipse;
        b.p.preview.ellipseAspect = 0.5f;  // dx 40, dy -20
        // The polar radius is 44, so rings at 40 and 41 show that this radius is the one used.
        b.p.figure.arcRadius = 40;
        EXPECT_EQ(circleCentre(b.p), Stage::commandEnd);
        expectSameDrawingArea(
            b, referenceScreen(mode, {circleStatement(160, 100, 40, 0, twoPi, 0.5f),
                                      circleStatement(160, 100, 41, 0, twoPi, 0.5f)}));
    }
}

// CIRCLE applies its radius to the longer axis, so with an aspect above 1 it counts rows: 30 rows
// down and 30 / 3 = 10 columns across, the cursor's own offset.
TEST(Ellipse, TallEllipseUsesTheVerticalRadius) {
    CurveBench b(1);
    armed(b, "e", 100, 100, 110, 130, 31);
    b.p.loop.toolMode = ToolMode::ellipse;
    b.p.preview.ellipseAspect = 3;  // dx 10, dy 30
    b.p.figure.arcRadius = 30;
    circleCentre(b.p);
    expectSameDrawingArea(b, referenceScreen(1, {circleStatement(100, 100, 30, 0, twoPi, 3)}));
}

TEST(Circle, PenWidthZeroDrawsNothing) {
    CurveBench b(1);
    b.p.pen.penWidth = 0;
    armed(b, "c", 100, 100, 120, 100, 20);
    circleCentre(b.p);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 191).empty());
}

// Ctrl-C at (100, 100) with radius 20 in mode 1: the cross reaches 5 past the circle
// (75..125) and is cleared 5..8 pixels from the centre; the circle is not drawn.
TEST(CentreLines, CrossWithGapsAndNoCircle) {
    CurveBench b(1);
    armed(b, "\x03", 100, 100, 120, 100, 20);
    EXPECT_EQ(circleCentre(b.p), Stage::commandEnd);
    std::vector<std::string> want;
    // Rows form the outer loop because the two lists are compared in order and setPixels reports
    // row by row.
    for (int y = 75; y <= 125; ++y)
        for (int x = 75; x <= 125; ++x) {
            const bool onCross = x == 100 || y == 100;
            // Distance along the arm the pixel is on. At the crossing it is 0, so the centre stays
            // set.
            const int d = x == 100 ? std::abs(y - 100) : std::abs(x - 100);
            if (onCross && !(d >= 5 && d <= 8))
                want.push_back(std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), want);
}

TEST(CentreLines, GapsTakeTheSecondColourAndRowsScaleWithTheAspect) {
    CurveBench b(2);
    b.p.cursor.aspect = 2;  // half as many rows: vertical reach k R + B / aspect
    b.p.cursor.yStepDivisor = 1;
    b.p.pen.secondColour = 1;
    armed(b, "\x05", 300, 100, 340, 100, 40);
    b.p.preview.ellipseAspect = 0.5f;
    b.p.figure.arcRadius = 40;
    circleCentre(b.p);
    // Mode 2: A = 16, B = 10.  Across: 250..350 on row 100; down: 100 -+ (20 + 5) rows.
    EXPECT_EQ(b.px(250, 100), 1);
    EXPECT_EQ(b.px(249, 100), 0);
    EXPECT_EQ(b.px(350, 100), 1);
    EXPECT_EQ(b.px(300, 75), 1);
    EXPECT_EQ(b.px(300, 74), 0);
    EXPECT_EQ(b.px(300, 125), 1);
    EXPECT_EQ(b.px(287, 100), 1);  // the gaps are drawn in the second colour, here 1
    EXPECT_EQ(b.px(300, 93), 1);
}

TEST(Arc, FirstEnterFixesRadiusAndStartDirection) {
    CurveBench b(1);
    armed(b, "a", 100, 100, 120, 110, 25);
    b.p.loop.toolMode = ToolMode::arc;
    b.p.cursor.polarAngle = 0.5f;
    EXPECT_EQ(circleCentre(b.p), Stage::screenRefresh);
    const ToolState& t = b.p.tools;
    EXPECT_EQ(t.curveState, 2);
    EXPECT_EQ(b.p.figure.arcRadius, 25);
    // Rows count downwards, so the polar angle runs clockwise on the screen while CIRCLE counts
    // counterclockwise: 0.5 becomes 6.283 - 0.5 = 5.783.
    EXPECT_FLOAT_EQ(b.p.figure.arcEnd, twoPi - 0.5f);
    EXPECT_FLOAT_EQ(b.p.figure.arcStart, b.p.figure.arcEnd);
}

// The second Enter: the arc preview left arcEnd at the direction of the cursor.
void secondArcPoint(CurveBench& b, const std::string& key) {
    armed(b, key, 100, 100, 120, 110, 25);
    b.p.loop.toolMode = ToolMode::arc;
    b.p.cursor.polarAngle = 0.5f;
    circleCentre(b.p);
    // Written after circleCentre, which sets arcEnd to the start direction itself; any earlier and
    // the value would be lost.
    b.p.figure.arcEnd = twoPi - 2.0f;
    EXPECT_EQ(arcEnd(b.p), Stage::commandEnd);
}

// The start, 5.783, is greater than the end, 4.283, so CIRCLE passes through 0 and draws the long
// way round, 2 pi - 1.5 = 4.783 radians.
TEST(Arc, RunsCounterClockwiseFromTheFirstDirectionToTheSecond) {
    CurveBench b(1);
    b.p.cursor.aspect = 1.2f;
    secondArcPoint(b, "a");
    expectSameDrawingArea(
        b,
        referenceScreen(1, {circleStatement(100, 100, 25, twoPi - 0.5f, twoPi - 2.0f, 1 / 1.2f)}));
}

TEST(Arc, PieSliceDrawsBothRadiusLines) {
    CurveBench b(2);
    b.p.pen.penWidth = 2;
    secondArcPoint(b, "A");
    expectSameDrawingArea(
        b,
        referenceScreen(2, {circleStatement(100, 100, 25, -(twoPi - 0.5f), -(twoPi - 2.0f), 1),
                            circleStatement(100, 100, 26, -(twoPi - 0.5f), -(twoPi - 2.0f), 1)}));
}

struct FilletCase {
    int cursorX, cursorY;  // the centre of the rounding, inside the rectangle
    // In units of pi, counterclockwise from the right: 1.5 to 2.0 is the lower right quarter.
    float start, end;      // the quarter
    int cutX, cutY;        // the cut's corner at the anchor, pen width 2
};

class FilletCorners : public ::testing::TestWithParam<FilletCase> {};

// A rectangle (50, 40)-(150, 120) drawn and kept; the anchor on one of its corners.
TEST_P(FilletCorners, CutsTheCornerAndDrawsTheQuarter) {
    const FilletCase f = GetParam();
    const float pi = 3.141592f;
    CurveBench b(1);
    b.machine.graphics.line({50, 40}, {150, 120}, 1, LineKind::box);
    takeReferenceCopy(b.p);
    b.p.pen.penWidth = 2;
    const int ax = f.cursorX < 100 ? 50 : 150, ay = f.cursorY < 80 ? 40 : 120;
    b.placeCursor(ax, ay);
    b.p.loop.toolMode = ToolMode::rectangle;
    b.p.cursor.cursorX = static_cast<Int>(f.cursorX);
    b.p.cursor.cursorY = static_cast<Real>(f.cursorY);
    EXPECT_EQ(fillet(b.p), Stage::commandEnd);
    // Only the horizontal distance counts. The cursor (130, 120) is 0 rows but 20 columns from its
    // anchor and still gets radius 20.
    const int r = std::abs(ax - f.cursorX);
    // The order of the statements matters: the box in colour 0, which starts one pixel outside the
    // corner for pen width 2, has to erase before the two quarter rings are drawn.
    expectSameDrawingArea(
        b, referenceScreen(
               1, {"LINE (50,40)-(150,120),1,B",
                   "LINE (" + std::to_string(f.cutX) + "," + std::to_string(f.cutY) + ")-(" +
                       std::to_string(f.cursorX) + "," + std::to_string(f.cursorY) + "),0,BF",
                   circleStatement(f.cursorX, f.cursorY, r, f.start * pi, f.end * pi, 1),
                   circleStatement(f.cursorX, f.cursorY, r + 1, f.start * pi, f.end * pi, 1)}));
}

// The anchor is the rectangle corner nearest the cursor; a cursor on the anchor's row
// takes the default quarter.
INSTANTIATE_TEST_SUITE_P(Quarters, FilletCorners,
                         ::testing::Values(FilletCase{130, 100, 1.5f, 2.0f, 151, 121},
                                           FilletCase{70, 100, 1.0f, 1.5f, 49, 121},
                                           FilletCase{70, 60, 0.5f, 1.0f, 49, 39},
                                           FilletCase{130, 60, 0.0f, 0.5f, 151, 39},
                                           FilletCase{130, 120, 1.5f, 2.0f, 151, 121}));

TEST(Fillet, PenWidthZeroStillClearsTheCorner) {
    CurveBench b(1);
    b.machine.graphics.line({50, 40}, {150, 120}, 1, LineKind::box);
    takeReferenceCopy(b.p);
    b.p.pen.penWidth = 0;
    b.placeCursor(150, 120);
    b.p.loop.toolMode = ToolMode::rectangle;
    b.p.cursor.cursorX = 140;
    b.p.cursor.cursorY = 110;
    fillet(b.p);
    // Offsets -1 with pen 0: the cut runs from (149, 119) to (140, 110).
    EXPECT_EQ(b.px(150, 120), 1);
    // The rectangle's lines at column 150 and row 120 lie one pixel outside this cut, so they stay
    // set.
    EXPECT_EQ(b.px(149, 120), 1);
    EXPECT_EQ(b.px(149, 119), 0);
    EXPECT_EQ(b.px(140, 110), 0);
    EXPECT_EQ(b.px(139, 120), 1);
}

}  // namespace
}  // namespace korv
