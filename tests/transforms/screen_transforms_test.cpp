/*
 * Checks the operations that work on the picture as a whole: XOR, colour remapping, flipping and
 * zooming. Tests draw a few dots or a pseudo-random picture, queue the answers to any questions,
 * run the operation and compare pixels or raw bytes. Several rely on the operation undoing itself
 * after a known number of runs. The calls change the bench's program state, so keep is called
 * again where a second operation should start from the new picture.
 */
#include "transforms/screen_transforms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/dither.h"
#include "transforms/transform_bench.h"

namespace korv {
namespace {

using testing::enter;
using testing::TransformBench;

// The keep stage after the command puts the saved second colour back.
void afterKeep(TransformBench& b) {
    // xorKey leaves the matching second colour in savedSecondColour, and this step makes it the
    // current one.
    b.p.pen.secondColour = b.p.pen.savedSecondColour;
}

TEST(XorArea, VTwiceGivesThePictureBackAndTheSecondColourToo) {
    TransformBench b;
    b.scribble(11);
    b.keep();
    b.p.pen.secondColour = 2;
    const auto before = b.bytes();
    xorKey(b.p, 1);
    afterKeep(b);
    EXPECT_EQ(b.p.pen.secondColour, 3);  // colour 2 is shown as 3 after the inversion
    EXPECT_NE(b.bytes(), before);
    b.keep();
    xorKey(b.p, 1);
    afterKeep(b);
    EXPECT_EQ(b.bytes(), before);
    EXPECT_EQ(b.p.pen.secondColour, 2);
}

TEST(XorArea, TheThreeValuesExchangeColourPairs) {
    // Each entry is the colour XOR k: for k = 2 the colours 0, 1, 2, 3 become 2, 3, 0, 1.
    const std::vector<std::vector<int>> want{{1, 0, 3, 2}, {2, 3, 0, 1}, {3, 2, 1, 0}};
    for (int k = 1; k <= 3; ++k) {
        TransformBench b;
        // Row 191 is the last row of the drawing area, so this also shows that the XOR reaches its
        // edge.
        for (int c = 0; c < 4; ++c) b.dot(c, 191, c);
        b.keep();
        xorKey(b.p, k);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(b.px(c, 191), want[k - 1][c]) << k << " " << c;
        // The bottom line is not touched.
        EXPECT_EQ(b.px(0, 192), 0);
    }
}

TEST(ColourRemap, CtrlSFourTimesAndSThreeTimesGiveThePictureBack) {
    TransformBench b;
    b.scribble(5);
    const auto before = b.bytes();
    for (int i = 0; i < 4; ++i) {
        // Ctrl-S moves all four colours round one cycle, 0 to 1 to 2 to 3 to 0, so the picture
        // returns at the fourth step and not before.
        rotateColours(b.p, true);
        if (i < 3) {
            EXPECT_NE(b.bytes(), before);
        }
    }
    EXPECT_EQ(b.bytes(), before);
    // S leaves 0 alone and cycles 1, 2 and 3, so three steps are enough.
    for (int i = 0; i < 3; ++i) rotateColours(b.p, false);
    EXPECT_EQ(b.bytes(), before);
}

TEST(ColourRemap, TheMapsOfTheThreeKeys) {
    struct Case {
        int keyCode;
        // map[v] is the colour expected where the picture had colour v.
        std::vector<int> map;
    };
    // s with drawColour 2 and secondColour 1: 2 stays, the others become 1.
    for (const Case& c :
         {Case{'S', {0, 2, 3, 1}}, Case{19, {1, 2, 3, 0}}, Case{'s', {1, 1, 2, 1}}}) {
        TransformBench b;
        for (int v = 0; v < 4; ++v) b.dot(10 + v, 10, v);
        b.keep();
        b.p.pen.drawColour = 2;
        b.p.pen.secondColour = 1;
        b.p.key.keyCode = static_cast<Int>(c.keyCode);
        EXPECT_EQ(colourRemap(b.p), Stage::commandEnd);
        for (int v = 0; v < 4; ++v) EXPECT_EQ(b.px(10 + v, 10), c.map[v]) << c.keyCode << " " << v;
    }
}

TEST(Flip, LeftRightAndTopBottom) {
    TransformBench b;
    b.dot(3, 7, 1);
    b.dot(200, 191, 2);
    b.keep();
    b.type({"v"});
    flipArea(b.p);
    // With v a column x goes to 319 - x: 3 to 316 and 200 to 119. The rows stay.
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"316,7", "119,191"}));
    b.keep();
    b.type({"h"});
    flipArea(b.p);
    // With h a row y goes to 191 - y, so row 191 comes to 0 and row 7 to 184.
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"119,0", "316,184"}));
}

TEST(Flip, InModeTwoPixelPairsKeepTheirInnerOrder) {
    TransformBench b(2);
    b.dot(0, 0, 1);
    b.dot(5, 1, 1);
    b.keep();
    b.type({"v"});
    flipArea(b.p);
    // Pair 0 becomes pair 319, its left pixel stays left: 0 -> 638; 5 (pair 2, right) -> 635.
    EXPECT_EQ(b.setPixels(0, 0, 639, 191), (std::vector<std::string>{"638,0", "635,1"}));
}

TEST(Zoom, FactorOneLeavesThePictureAsItWas) {
    TransformBench b;
    b.scribble(9);
    b.keep();
    const auto before = b.drawingArea();
    // The first answer is the factor; the n declines the change of units, and the call then
    // returns the undo stage.
    b.type({"1", enter, "n"});
    EXPECT_EQ(zoomArea(b.p), Stage::undo);
    EXPECT_EQ(b.drawingArea(), before);
}

TEST(Zoom, HalfEnlargesTheTopLeftQuarterAndYesChangesTheUnits) {
    TransformBench b;
    b.dot(10, 20, 1);
    b.dot(0, 0, 2);
    b.dot(200, 150, 3);  // outside the quarter: gone
    b.keep();
    b.p.units.unitScale = 3;
    // At 0.5 the top left 160 x 96 pixels fill the area, each as a 2 x 2 cell: (10, 20) starts at
    // (20, 40).
    b.type({"0.5", enter, "y"});
    EXPECT_EQ(zoomArea(b.p), Stage::keep);
    EXPECT_EQ(
        b.setPixels(0, 0, 319, 191),
        (std::vector<std::string>{"0,0", "1,0", "0,1", "1,1", "20,40", "21,40", "20,41", "21,41"}));
    // The unit scale is divided by the factor: 3 / 0.5 = 6.
    EXPECT_FLOAT_EQ(b.p.units.unitScale, 6);
}

TEST(Zoom, TwoShrinksTowardsTheCentre) {
    TransformBench b;
    b.dot(0, 0, 1);
    b.dot(100, 60, 2);
    b.keep();
    b.type({"2", enter, "n"});
    // The picture shrinks to 160 x 96, and the margins that centre it are 80 columns and 48 rows:
    // (100, 60) goes to (50 + 80, 30 + 48).
    zoomArea(b.p);
    // (x, y) -> (round(x / 2) + 80, round(y / 2) + 48).
    EXPECT_EQ(b.setPixels(0, 0, 319, 191), (std::vector<std::string>{"80,48", "130,78"}));
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

TEST(XorArea, AltVRefusesAValueAboveOneByte) {
    testing::TransformBench b;
    b.keep();
    b.p.pen.secondColour = 2;
    // 256 is refused (the question comes again with the text kept); 3 is taken.
    b.type({"256", testing::enter, testing::backspace, testing::backspace, testing::backspace, "3",
            testing::enter});
    EXPECT_EQ(xorTypedValue(b.p), Stage::commandEnd);
    // The typed value is applied to whole bytes; 3 sets the two lowest bits, which hold the fourth
    // pixel.
    EXPECT_EQ(b.px(3, 0), 3);  // 3 is the last pixel of each byte
    EXPECT_EQ(b.px(0, 0), 0);
    // The second colour stays 2 here, whereas xorKey with 1 turned it into 3.
    EXPECT_EQ(b.p.pen.savedSecondColour, 2);
}

}  // namespace
}  // namespace korv
