#include "transforms/row_transforms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errors/error_handler.h"
#include "transforms/transform_bench.h"

namespace korv {
namespace {

using testing::enter;
using testing::TransformBench;

// A row y lands on 2 x 50 - y with its columns unchanged, so 52 goes to 48 and 54 to 46. Row 50
// falls on itself, which is why three dots give five pixels and not six.
TEST(Mirror, HorizontalReflectsTheRowsAcrossTheAnchorRowAndKeepsTheSource) {
    TransformBench b;
    b.dot(10, 50, 1);
    b.dot(12, 52, 2);
    b.dot(14, 54, 3);
    b.keep();
    b.block(5, 50, 20, 54);  // anchor row 50, cursor row 54
    b.type({"h"});
    EXPECT_EQ(mirror(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"14,46", "12,48", "10,50", "12,52", "14,54"}));
}

// Column x lands on 2 x 30 - x, so the dot at 27 is repeated at 33 and the one at 30 stays single.
// A negative width must be walked from the anchor outwards.
TEST(Mirror, VerticalWithTheCursorLeftOfTheAnchor) {
    TransformBench b;
    b.dot(30, 40, 1);
    b.dot(27, 41, 2);
    b.keep();
    b.block(30, 40, 25, 45);  // n = -5: columns 30, 29, ..., 25 copied to 30, 31, ..., 35
    b.type({"v"});
    mirror(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"30,40", "27,41", "33,41"}));
}

// With the cursor on the anchor row the block is one row high. Row 51 lies outside it and must not
// be reflected to 49.
TEST(Mirror, OnTheAnchorRowTheRowIsCopiedOntoItselfOnly) {
    TransformBench b;
    b.dot(10, 50, 1);
    b.dot(10, 51, 2);
    b.keep();
    b.block(5, 50, 20, 50);
    b.type({"h"});
    mirror(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"10,50", "10,51"}));
}

TEST(Mirror, ARowReflectedAboveTheTopEndsTheCommand) {
    TransformBench b;
    b.dot(10, 2, 1);
    b.dot(10, 3, 2);
    b.dot(10, 6, 1);
    b.keep();
    b.block(0, 2, 20, 6);
    b.type({"h"});
    // Rows 2, 3 and 4 go to 2, 1 and 0; row 5 would go to -1: error 5 at the mirror's
    // location, which the error handler resumes at the keep question.
    try {
        mirror(b.p);
        ADD_FAILURE() << "the mirror went on past the top";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, err::illegalFunctionCall);
        EXPECT_EQ(e.location, static_cast<int>(Location::mirrorTransform));
        const Outcome o = errorOutcome(b.p, e);
        EXPECT_EQ(o.resume, Resume::atStage);
        EXPECT_EQ(o.stage, Stage::commandEnd);
    }
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"10,1", "10,2", "10,3", "10,6"}));
}

TEST(Tilt, RowsMoveTowardsTheTopEdgeByTheCosine) {
    TransformBench b;
    // Rows 20, 22, 24, 26 of a 60-degree tilt land on 20, 21, 22, 23.
    for (int y : {20, 22, 24, 26}) b.dot(40 + y, y, 1);
    b.keep();
    b.block(30, 20, 90, 26);
    // The first answer tilts the rows and the second the columns. An angle of 0 has cosine 1 and
    // leaves its direction alone.
    b.type({"60", enter, "0", enter});
    EXPECT_EQ(tilt(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"60,20", "62,21", "64,22", "66,23"}));
}

// Column 34 is 4 from the left edge at 30; the cosine of 60 degrees halves that to 2, giving
// column 32. The rows keep their places.
TEST(Tilt, ColumnsMoveTowardsTheLeftEdge) {
    TransformBench b;
    b.dot(30, 10, 2);
    b.dot(34, 11, 3);
    b.keep();
    b.block(30, 10, 40, 12);
    b.type({"0", enter, "60", enter});
    tilt(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"30,10", "32,11"}));
}

TEST(Tilt, BothAnglesZeroChangeNothing) {
    TransformBench b;
    b.scribble(7);
    b.keep();
    const auto before = b.drawingArea();
    b.block(10, 10, 100, 100);
    b.type({"0", enter, "0", enter});
    tilt(b.p);
    EXPECT_EQ(b.drawingArea(), before);
}

// The shift is the amount times the distance to the bottom edge over the height, rounded: row 30
// gives 10 x 30 / 60 = 5. The final count of three proves that the old places were cleared.
TEST(Bend, RowsShiftLeftByTheAmountFallingOffTowardsTheBottom) {
    TransformBench b;
    b.dot(50, 0, 1);   // d = round(10 x 60 / 60) = 10
    b.dot(50, 30, 2);  // d = 5
    b.dot(50, 59, 3);  // d = round(0.17) = 0: the bend stops above this row
    b.keep();
    b.block(0, 0, 100, 60);
    b.type({"10", enter, "h", "l"});
    EXPECT_EQ(bend(b.p, false), Stage::commandEnd);
    EXPECT_EQ(b.px(40, 0), 1);
    EXPECT_EQ(b.px(45, 30), 2);
    EXPECT_EQ(b.px(50, 59), 3);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191).size(), 3u);
}

TEST(Bend, ColumnsDownWithTheExponent) {
    TransformBench b;
    b.dot(0, 10, 1);  // x = 0: d = round(8 x (120 / 120)^2) \ 2 = 4
    b.keep();
    b.block(0, 10, 120, 50);
    // Passing true to bend puts the exponent question before the amount, so 2 is the exponent and
    // 8 the amount.
    b.type({"2", enter, "8", enter, "v", "d"});
    bend(b.p, true);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"0,14"}));
}

TEST(Bend, AmountZeroChangesNothing) {
    TransformBench b;
    b.scribble(3);
    b.keep();
    const auto before = b.drawingArea();
    b.block(0, 0, 319, 191);
    b.type({"0", enter, "h", "r"});
    bend(b.p, false);
    EXPECT_EQ(b.drawingArea(), before);
}

// Row 0 shifts by the full 100 while the rectangle is only 6 columns wide. The dot is pushed out,
// neither wrapped round nor left behind.
TEST(Bend, AShiftWiderThanTheRectangleEmptiesTheRow) {
    TransformBench b;
    b.dot(3, 0, 1);
    b.keep();
    b.block(0, 0, 5, 60);
    b.type({"100", enter, "h", "r"});
    EXPECT_NO_THROW(bend(b.p, false));
    EXPECT_EQ(b.px(3, 0), 0);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 191).empty());
}

// The pivot left of the block: columns turn round a vertical axis.
void revolveSetUp(TransformBench& b) {
    b.dot(110, 50, 1);
    b.dot(120, 52, 2);
    b.keep();
    b.p.transform.pivotX = 100;
    b.p.transform.pivotY = 50;
    b.block(110, 50, 120, 60);
}

// A single position is a whole turn, where the sine is 0, so the elevation of 10 degrees cannot
// move the rows.
TEST(Revolve, OnePositionPutsEachColumnBackAtItsPlace) {
    TransformBench b;
    revolveSetUp(b);
    b.type({"1", enter, "10", enter, "v"});
    EXPECT_EQ(revolve(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"110,50", "120,52"}));
}

TEST(Revolve, ZeroAndTooManyPositionsAreRefused) {
    TransformBench b;
    revolveSetUp(b);
    // 0 would divide by zero, 721 would round the step to 0 and never end: both are
    // refused with a beep and the question comes again.
    using testing::backspace;
    // A refused answer stays in the input field, so it has to be erased first: one backspace for 0
    // and three for 721.
    b.type({"0", enter, backspace, "721", enter, backspace, backspace, backspace, "1", enter, "0",
            enter, "v"});
    EXPECT_EQ(revolve(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"110,50", "120,52"}));
}

TEST(Revolve, ACopyOffTheScreenSkipsTheRestOfThatColumnsCopies) {
    // Column 110 (rows 2-4) about the axis x = 100, seen from 90 degrees (k = 1, ry = 10),
    // four positions: 90 degrees puts it at (100, 12), 180 at (90, 2); 270 would put it
    // at (100, -8), off the top: that copy and the last one (back at its place, 360) are
    // skipped.  Column 111 (rows 2-4, empty) goes the same way; the transform goes on.
    TransformBench b;
    b.dot(110, 2, 1);
    b.dot(112, 4, 2);
    b.keep();
    b.p.transform.pivotX = 100;
    b.p.transform.pivotY = 2;
    b.block(110, 2, 112, 4);
    b.type({"4", enter, "90", enter, "v"});
    EXPECT_EQ(revolve(b.p), Stage::commandEnd);
    // Column 112: rx = 12; 90 degrees at (100, 14) (its row 4 at 16), 180 at (88, 2) (its
    // row 4 at 4); 270 at (100, -10) is off the top.  Neither column comes back at its
    // place.
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"90,2", "88,4", "100,12", "100,16"}));
}

// The column has radius 110 - 100 = 10. The angles 0 and 180 give columns 110 and 90, and the
// other two both give 100, so four positions leave three pixels.
TEST(Revolve, FourPositionsOnAFlatViewPutTheColumnOnBothSides) {
    TransformBench b;
    b.dot(110, 50, 1);
    b.keep();
    b.p.transform.pivotX = 100;
    b.block(110, 50, 110, 50);
    // Elevation 0: k = 0, the ellipse is flat; 90 and 270 degrees land on the axis.
    b.type({"4", enter, "0", enter, "v"});
    revolve(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"90,50", "100,50", "110,50"}));
}

}  // namespace
}  // namespace korv
