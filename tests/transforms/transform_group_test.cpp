#include "transforms/transform_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/stages.h"
#include "transforms/transform_bench.h"
#include "ui/cursor.h"

namespace korv {
namespace {

using testing::enter;
using testing::esc;
using testing::TransformBench;

const std::string altA{'\0', 30}, altS{'\0', 31}, altZ{'\0', 44}, ctrlA{'\x01'};

// The cursor as the main loop shows it before a key.
void cursorAt(TransformBench& b, int x, int y) {
    b.placeCursor(x, static_cast<Real>(y));
    drawCursor(b.p);
}

// What the loop's commandEnd clears.
void commandEnd(TransformBench& b) {
    b.p.tools.blockState = 0;
    b.p.tools.groupKey.clear();
    b.keep();
}

Stage runKeys(TransformBench& b, const std::vector<std::string>& keys) {
    b.type(keys);
    return blockTransformGroup(b.p);
}

TEST(TransformGroup, TransformAgainBeforeAnyRotateOrZoomShowsTheMenuAgain) {
    TransformBench b;
    b.keep();
    EXPECT_THROW(runKeys(b, {"a", esc}), ContinueAt);
    EXPECT_EQ(b.p.transform.transformMode, 0);
}

TEST(TransformGroup, AltATwiceAndCtrlATwiceGiveTheModeBack) {
    TransformBench b;
    b.keep();
    b.p.transform.transformMode = 6;
    // 7: the rotate questions (count 0, angle 0); then 6: the zoom questions (count 0, factor 1).
    EXPECT_EQ(runKeys(b, {altA, "0", enter, "0", enter}), Stage::commandEnd);
    EXPECT_EQ(b.p.transform.transformMode, 7);
    runKeys(b, {altA, "0", enter, "1", enter});
    EXPECT_EQ(b.p.transform.transformMode, 6);
    runKeys(b, {ctrlA, "0", enter, "1", enter});
    EXPECT_EQ(b.p.transform.transformMode, 2);
    runKeys(b, {ctrlA, "0", enter, "1", enter});
    EXPECT_EQ(b.p.transform.transformMode, 6);
}

TEST(TransformGroup, PivotAnchorAndCornerThenTheQuestionsDrawTheCopy) {
    TransformBench b;
    b.dot(20, 20, 1);
    b.dot(22, 20, 2);
    b.keep();
    cursorAt(b, 100, 100);
    EXPECT_EQ(runKeys(b, {altZ}), Stage::lineRefresh);  // the pivot at (100, 100), all colours
    EXPECT_EQ(b.p.transform.transformMode, 2);
    EXPECT_EQ(b.p.tools.blockState, 1);
    drawCursor(b.p);
    cursorAt(b, 20, 20);
    blockTransformGroup(b.p);  // the anchor
    EXPECT_EQ(b.p.tools.blockState, 2);
    b.p.cursor.cursorX = 22;
    // One copy at twice the size: about the pivot, (20, 20) -> (-60, -60) is off the
    // screen; the source is erased.
    b.type({"1", enter, "0.5", enter});
    EXPECT_EQ(blockTransformGroup(b.p), Stage::commandEnd);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 191).empty());
    // Again with A (the zoom questions and the angle): a half turn at half size puts
    // (20, 20) at (140, 140) and (22, 20) at (139, 140).
    commandEnd(b);
    b.type({"A", "1", enter, "2", enter, "180", enter});
    EXPECT_EQ(blockTransformGroup(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"139,140", "140,140"}));
    EXPECT_EQ(b.px(139, 140), 2);
    EXPECT_EQ(b.p.transform.transformMode, 2);  // the one-time angle flag is gone
}

TEST(TransformGroup, DragStretchDoublesTheBlockToTheDraggedSize) {
    TransformBench b;
    // z draws only the drawing colour (1): the colour-2 pixel is erased with the source.
    b.dot(10, 10, 1);
    b.dot(13, 11, 1);
    b.dot(12, 12, 2);
    b.keep();
    cursorAt(b, 10, 10);
    runKeys(b, {"z"});
    blockTransformGroup(b.p);
    b.p.cursor.cursorX = 14;  // the block is (10, 10)-(14, 12)
    b.p.cursor.cursorY = 12;
    b.type({"0", enter, "f", enter});
    EXPECT_EQ(blockTransformGroup(b.p), Stage::lineRefresh);
    EXPECT_EQ(b.p.tools.blockState, 9);
    // Dragged to twice the offsets from the mark.
    b.p.cursor.cursorX = 18;
    b.p.cursor.cursorY = 14;
    b.p.transform.copyCount = 1;
    EXPECT_EQ(blockTransformGroup(b.p), Stage::commandEnd);

    EXPECT_FLOAT_EQ(b.p.transform.stretchX, 2);
    EXPECT_FLOAT_EQ(b.p.transform.stretchY, 2);
    // Cells of 2 x 2 from the anchor: (10, 10) and (13, 11) -> (16, 12).
    EXPECT_EQ(b.setPixels(0, 0, 319, 191),
              (std::vector<std::string>{"10,10", "11,10", "10,11", "11,11", "16,12", "17,12",
                                        "16,13", "17,13"}));
}

TEST(TransformGroup, BendOfTheBlockAsksTheExponentForAltS) {
    TransformBench b;
    b.dot(5, 0, 1);
    b.keep();
    cursorAt(b, 0, 0);
    runKeys(b, {altS});
    EXPECT_EQ(b.p.tools.blockState, 4);
    b.p.cursor.cursorX = 100;
    b.p.cursor.cursorY = 60;
    // Exponent 2, amount 6: the top row moves by round(6 x 1^2) \ 2 = 3 to the right.
    b.type({"2", enter, "6", enter, "h", "r"});
    EXPECT_EQ(blockTransformGroup(b.p), Stage::commandEnd);
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"8,0"}));
}

}  // namespace
}  // namespace korv
