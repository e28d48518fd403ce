// The circle group run headless: F3, a key of its menu, cursor moves, Enter and the keep
// question, checked in the dumped video memory against the reference interpreter's
// CIRCLE with the same centre, radius and aspect.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "run_app.h"
#include "support/pcbasic.h"

namespace korv::e2e {
namespace {

fs::path programDir(const std::string& name) {
    return programHome("curves-" + name);
}

Pixels lit(const std::vector<uint8_t>& bytes, int c = -1) {
    return litPixels(bytes, c);
}

std::vector<uint8_t> run(const std::string& name, const std::string& keys) {
    return videoAfter(programDir(name), keys);
}

TEST(CurveGroup, CircleDrawnKeptAndStillThereAfterTheCopyIsPutBack) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // Aspect 1: the cursor 20 columns right of the centre (150, 100) measures radius 20,
    // and the round-circle aspect is 1.
    auto files = testing::runPcbasic(
        "10 SCREEN 1: CIRCLE (150,100),20,1,0,6.283184,1\n"
        "20 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
    Pixels want = lit(testing::videoFromBsave(files["OUT.PIC"]));
    ASSERT_FALSE(want.empty());
    want.insert({{170, 100}, {170, 101}});  // the dot cursor at the radius end, with XOR

    const std::string draw = "$ \"1\" Enter F3 c Right*20 Enter";
    EXPECT_EQ(lit(run("kept", draw + " y r")), want);
    EXPECT_EQ(lit(run("dropped", draw + " n")), (Pixels{{170, 100}, {170, 101}}));
}

// The reference interpreter's drawing area after `statements` in SCREEN 1.
Pixels reference(const std::string& statements) {
    auto files = testing::runPcbasic("10 SCREEN 1: " + statements +
                                     "\n20 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
    return lit(testing::videoFromBsave(files["OUT.PIC"]));
}

// "$ 1" and "+ -": aspect 1 and one row per vertical step.
const std::string squarePixels = "$ \"1\" Enter + - ";

TEST(CurveGroup, ArcFromTheFirstDirectionCounterClockwiseToTheSecond) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // First Enter at (170, 100): angle 0, so the arc starts at 2 pi.  Then to (170, 80):
    // 315 degrees clockwise, the arc ends at 2 pi - 7 pi / 4 = pi / 4.
    Pixels want = reference("CIRCLE (150,100),20,1,6.283184,.7853982,1");
    ASSERT_FALSE(want.empty());
    want.insert({{170, 80}, {170, 81}});
    EXPECT_EQ(lit(run("arc", squarePixels + "F3 a Right*20 Enter Up*20 Enter y")), want);
}

TEST(CurveGroup, SplineOfTwoPointsIsTheStrokeBetweenThem) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    Pixels want = reference("LINE (150,100)-(170,110),1");
    ASSERT_FALSE(want.empty());
    want.insert({{170, 110}, {170, 111}});
    EXPECT_EQ(lit(run("spline", squarePixels + "F3 b Right*20 Down*10 Enter F3 y")), want);
}

TEST(CurveGroup, EllipseTouchesTheLinesThroughTheCursor) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // The cursor 40 right and 20 up: aspect |dy / dx| = .5 below 1, so the radius is |dx|.
    Pixels want = reference("CIRCLE (150,100),40,1,0,6.283184,.5");
    ASSERT_FALSE(want.empty());
    want.insert({{190, 80}, {190, 81}});
    EXPECT_EQ(lit(run("ellipse", squarePixels + "F3 e Right*40 Up*20 Enter y")), want);
}

TEST(CurveGroup, EllipseWithTheCursorStraightAboveIsARoundCircle) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // dx 0: aspect 1 and radius |dy|, a circle through the cursor.
    Pixels want = reference("CIRCLE (150,100),20,1,0,6.283184,1");
    ASSERT_FALSE(want.empty());
    want.insert({{150, 80}, {150, 81}});
    EXPECT_EQ(lit(run("upright", squarePixels + "F3 e Up*20 Enter y")), want);
}

TEST(CurveGroup, BackspaceDropsTheLastSplinePointAndSendsTheCursorThere) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    // Points (150, 100), (170, 100), (190, 110); Backspace drops the third and the cursor
    // goes back to it; the curve of two points is the stroke between them.
    Pixels want = reference("LINE (150,100)-(170,100),1");
    ASSERT_FALSE(want.empty());
    want.insert({{190, 110}, {190, 111}});
    EXPECT_EQ(
        lit(run("backspace",
                squarePixels + "F3 b Right*20 Enter Right*20 Down*10 Enter Left*5 Backspace F3 y")),
        want);
}

}  // namespace
}  // namespace korv::e2e
