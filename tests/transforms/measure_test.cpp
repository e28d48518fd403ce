#include "transforms/measure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transforms/transform_bench.h"

namespace korv {
namespace {

using testing::enter;
using testing::TransformBench;

void measure(TransformBench& b, bool weighted, const std::vector<std::string>& answers) {
    b.keep();
    b.block(0, 0, 39, 39);
    b.type(answers);
    b.type({" "});  // the key that closes the result
    EXPECT_EQ(measureArea(b.p, weighted), Stage::undo);
}

TEST(Area, ABoxOfTheDrawingColourAndItsCentreOfGravity) {
    TransformBench b;
    b.machine.graphics.line({10, 20}, {19, 29}, 1, LineKind::filledBox);
    b.dot(5, 5, 2);  // another colour: not counted by c
    b.p.cursor.aspect = 1.2f;
    b.p.units.unitScale = 2;
    measure(b, false, {});
    // 100 pixels; area 100 / 2^2 x 1.2 = 30; centre (14.5, 24.5), x rounded to 15.
    EXPECT_FLOAT_EQ(b.p.transform.pixelCount, 30);
    EXPECT_EQ(b.p.cursor.lastAnchorX, 15);
    EXPECT_FLOAT_EQ(b.p.cursor.lastAnchorY, 24.5f);
    EXPECT_EQ(b.p.cursor.cursorX, 15);
    EXPECT_EQ(b.p.tools.blockState, 0);
    // The result as text: label, area, the separator text and the user coordinates.
    EXPECT_NE(b.p.key.keyText.find(" 30 "), std::string::npos) << b.p.key.keyText;
}

TEST(Area, NoPixelOfTheColourGivesAreaZeroAtTheTopLeftCorner) {
    TransformBench b;
    b.dot(5, 5, 2);
    measure(b, false, {});
    EXPECT_FLOAT_EQ(b.p.transform.pixelCount, 0);
    EXPECT_EQ(b.p.cursor.lastAnchorX, 0);
    EXPECT_FLOAT_EQ(b.p.cursor.lastAnchorY, 0);
}

TEST(Area, ASinglePixelIsItsOwnCentre) {
    TransformBench b;
    b.dot(7, 9, 1);
    b.p.cursor.aspect = 0.8f;
    measure(b, false, {});
    EXPECT_FLOAT_EQ(b.p.transform.pixelCount, 0.8f);
    EXPECT_EQ(b.p.cursor.lastAnchorX, 7);
    EXPECT_FLOAT_EQ(b.p.cursor.lastAnchorY, 9);
}

TEST(Area, WeightedColoursAndAllWeightsZero) {
    TransformBench b;
    b.dot(0, 0, 2);  // weight 3
    b.dot(8, 0, 3);  // weight 1
    measure(b, true, {"0", enter, "0", enter, "3", enter, "1", enter});
    // W = 4; x = (3 x 0 + 1 x 8) / 4 = 2.
    EXPECT_FLOAT_EQ(b.p.transform.pixelCount, 4);
    EXPECT_EQ(b.p.cursor.lastAnchorX, 2);
    EXPECT_FLOAT_EQ(b.p.cursor.lastAnchorY, 0);
    measure(b, true, {"0", enter, "0", enter, "0", enter, "0", enter});
    EXPECT_FLOAT_EQ(b.p.transform.pixelCount, 0);
}

TEST(Area, ModeTwoAsksTwoWeights) {
    TransformBench b(2);
    b.dot(10, 3, 1);
    // Colour 0 weight 0, colour 1 weight 2; a third answer would be the key that closes.
    measure(b, true, {"0", enter, "2", enter});
    EXPECT_FLOAT_EQ(b.p.transform.pixelCount, 2);
    EXPECT_EQ(b.p.cursor.lastAnchorX, 10);
    EXPECT_FLOAT_EQ(b.p.cursor.lastAnchorY, 3);
}

}  // namespace
}  // namespace korv
