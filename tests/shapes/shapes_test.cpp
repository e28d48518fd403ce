#include "shapes/shapes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "blocks/block_bench.h"
#include "core/group_dispatch.h"
#include "store/reference_copy.h"

namespace korv {
namespace {

using testing::BlockBench;
using Pixels = std::set<std::pair<int, int>>;

// A clean picture kept as the reference copy, pen 1, colour 3, shape files "SHP".
struct ShapeBench : BlockBench {
    ShapeBench() : BlockBench(1) {
        p.msg.fileExt[5] = "SHP";
        p.msg.promptText[23] = "ynbsaclrp";
        p.pen.drawColour = 3;
        p.pen.penWidth = 1;
        p.pen.lineWidth = 0;
        takeReferenceCopy(p);
    }
    // A key of the F6 group with the cursor at (x, y).
    Stage groupKey(int key, int x, Real y) {
        placeCursor(x, y);
        p.key.keyCode = static_cast<Int>(key);
        p.key.scanCode = 0;
        p.loop.commandGroup = 6;
        std::optional<Stage> s = shapeGroupKey(p);
        EXPECT_TRUE(s.has_value()) << key;
        return s.value_or(Stage::loopHead);
    }
    // Enter in the main loop with the cursor at (x, y).
    Stage enterAt(int x, Real y) {
        placeCursor(x, y);
        return addShapePoint(p);
    }
    // The drawing area's lit pixels.
    Pixels lit() const {
        Pixels s;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 320; ++x)
                if (px(x, y) != 0) s.insert({x, y});
        return s;
    }
};

void addRow(Pixels& s, int x0, int x1, int y) {
    for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) s.insert({x, y});
}
void addColumn(Pixels& s, int x, int y0, int y1) {
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) s.insert({x, y});
}

TEST(ShapePoints, TheEncodingHoldsColumnColourDotRowAndPen) {
    const Int x = 37 + 1024 * 2 + 8192, y = 120 + 1024 * 7;
    EXPECT_EQ(pointColumn(x), 37);
    EXPECT_EQ(pointColour(x), 2);
    EXPECT_TRUE(pointIsDot(x));
    EXPECT_FALSE(pointIsDot(37 + 1024 * 3));
    EXPECT_EQ(pointRow(y), 120);
    EXPECT_EQ(pointPen(y), 7);
}

// l at (10, 10), Enter at (50, 10) and (50, 40): a dot and two lines, finished with e.
TEST(ShapeRecording, LinesModeDrawsTheFirstPointAsADotAndJoinsTheRest) {
    ShapeBench b;
    b.p.units.originX[1] = 5;
    b.p.units.originY[1] = 7;
    b.groupKey('l', 10, 10);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::shapeLine);
    b.enterAt(50, 10);
    b.enterAt(50, 40);
    const ToolState& t = b.p.tools;
    EXPECT_EQ(t.curvePointCount, 4);
    EXPECT_EQ(b.p.figure.pointX[1], 5);
    EXPECT_EQ(b.p.figure.pointY[1], 7);
    EXPECT_EQ(b.p.figure.pointX[2], 10 + 3 * 1024 + 8192);
    EXPECT_EQ(b.p.figure.pointY[2], 10);
    EXPECT_EQ(b.p.figure.pointX[3], 50 + 3 * 1024);
    EXPECT_EQ(b.p.figure.pointY[3], 10);
    EXPECT_EQ(b.p.figure.pointX[4], 50 + 3 * 1024);
    EXPECT_EQ(b.p.figure.pointY[4], 40);
    EXPECT_EQ(b.groupKey('e', 50, 40), Stage::commandEnd);
    EXPECT_EQ(b.p.tools.shapeMode, 0);
    EXPECT_EQ(b.p.shape.savedPointCount, 4);
    Pixels want;
    addRow(want, 10, 50, 10);
    addColumn(want, 50, 10, 40);
    EXPECT_EQ(b.lit(), want);
    EXPECT_EQ(b.px(30, 10), 3);
}

// d, then Enter at three places: four discs of the pen width, nothing between them.
TEST(ShapeRecording, DotsModeDrawsADiscAtEveryPoint) {
    ShapeBench b;
    b.p.pen.penWidth = 3;  // discs of radius 1
    b.groupKey('d', 20, 20);
    b.enterAt(60, 20);
    b.enterAt(60, 60);
    b.enterAt(20, 60);
    b.groupKey('e', 20, 60);
    const std::pair<int, int> centres[] = {{20, 20}, {60, 20}, {60, 60}, {20, 60}};
    for (auto [x, y] : centres) {
        EXPECT_EQ(b.px(x, y), 3);
        EXPECT_EQ(b.px(x + 1, y), 3);
        EXPECT_EQ(b.px(x, y + 1), 3);
        EXPECT_EQ(b.px(x - 1, y), 3);
        EXPECT_EQ(b.px(x, y - 1), 3);
    }
    // Every lit pixel belongs to one of the discs of radius 1.
    for (auto [x, y] : b.lit()) {
        bool near = false;
        for (auto [cx, cy] : centres)
            near = near || (std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1);
        EXPECT_TRUE(near) << x << "," << y;
    }
    for (int x = 23; x < 58; ++x) EXPECT_EQ(b.px(x, 20), 0) << x;  // no line
    for (int i = 2; i <= 5; ++i) EXPECT_TRUE(pointIsDot(b.p.figure.pointX[i]));
    EXPECT_EQ(b.p.figure.pointY[3], 20 + 1024 * 2);
}

// s at A, Enter at B, C, D: A-B, A-C, A-D.
TEST(ShapeRecording, StarJoinsEveryPointToTheFirst) {
    ShapeBench b;
    b.groupKey('s', 20, 20);
    b.enterAt(60, 20);
    b.enterAt(60, 60);
    b.enterAt(20, 60);
    EXPECT_EQ(b.p.tools.curvePointCount, 7);
    b.groupKey('e', 20, 60);
    Pixels want;
    addRow(want, 20, 60, 20);
    addColumn(want, 20, 20, 60);
    for (int k = 0; k <= 40; ++k) want.insert({20 + k, 20 + k});
    EXPECT_EQ(b.lit(), want);
}

// p at A, Enter at B, then C: the segment after B runs from A + (C - B) to C.
TEST(ShapeRecording, ParallelsDrawTheNextSegmentParallelToTheOneBeforeTheLast) {
    ShapeBench b;
    b.groupKey('p', 20, 20);
    b.enterAt(60, 20);
    b.enterAt(80, 50);
    EXPECT_EQ(pointColumn(b.p.figure.pointX[4]), 40);
    EXPECT_EQ(pointRow(b.p.figure.pointY[4]), 50);
    b.groupKey('e', 80, 50);
    Pixels want;
    addRow(want, 20, 60, 20);
    addRow(want, 40, 80, 50);
    EXPECT_EQ(b.lit(), want);
}

TEST(ShapeRecording, BackspaceRemovesTheLastPointAndDrawsTheRestAgain) {
    ShapeBench b;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    b.enterAt(50, 40);
    removeShapePoint(b.p);
    EXPECT_EQ(b.p.tools.curvePointCount, 3);
    EXPECT_EQ(b.p.cursor.cursorX, 50);
    EXPECT_EQ(b.p.cursor.cursorY, 10);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::shapeLine);
    Pixels want;
    addRow(want, 10, 50, 10);
    EXPECT_EQ(b.lit(), want);
}

TEST(ShapeRecording, SpaceInTheLinesModeStartsANewRun) {
    ShapeBench b;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    shapeLinesPenUp(b.p);
    b.enterAt(50, 40);
    EXPECT_TRUE(pointIsDot(b.p.figure.pointX[4]));
    b.enterAt(80, 40);
    b.groupKey('e', 80, 40);
    Pixels want;
    addRow(want, 10, 50, 10);
    addRow(want, 50, 80, 40);
    EXPECT_EQ(b.lit(), want);
}

TEST(ShapeRecording, APointBeyondTheLimitFinishesTheShape) {
    ShapeBench b;
    b.groupKey('d', 0, 0);
    for (int i = 1; i < 197; ++i) EXPECT_EQ(b.enterAt(i, 0), Stage::screenRefresh);
    EXPECT_EQ(b.p.tools.curvePointCount, 198);
    EXPECT_EQ(b.enterAt(250, 100), Stage::commandEnd);
    EXPECT_EQ(b.p.tools.curvePointCount, 198);
    EXPECT_EQ(b.p.tools.shapeMode, 0);
    EXPECT_EQ(b.p.shape.savedPointCount, 198);
    EXPECT_EQ(b.px(250, 100), 0);
}

TEST(ShapeRecording, ACapitalGoesOnWithTheLastShape) {
    ShapeBench b;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    b.groupKey('e', 50, 10);
    b.p.tools.curvePointCount = 0;  // the loop's command end
    b.groupKey('L', 50, 40);
    EXPECT_EQ(b.p.tools.curvePointCount, 4);
    EXPECT_EQ(b.p.tools.shapeMode, 'l');
}

// The shape of three drawn points with unitScale 1 and aspect 1, as the file layout
// gives it: the count line by WRITE #, then PRINT # lines of points 0..4 with the second
// number in the next 14-column zone, an empty line, and the end-of-file byte.
TEST(ShapeFile, ThreePointsAreWrittenInTheFileLayout) {
    ShapeBench b;
    b.p.units.originX[1] = 5;
    b.p.units.originY[1] = -7;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    b.enterAt(50, 40);
    b.type("TRI\r");
    EXPECT_EQ(b.groupKey('E', 50, 40), Stage::commandEnd);
    // A number prints as its sign or a blank, the digits and a blank; the comma pads
    // the line to the next zone, column 15.
    auto line = [](const std::string& first, const std::string& second) {
        return first + std::string(14 - first.size(), ' ') + second + "\r\n";
    };
    const std::string want = "4,1,1\r\n" + line(" 0 ", " 0 ") + line(" 5 ", "-7 ") +
                             line(" 11274 ", " 10 ") + line(" 3122 ", " 10 ") +
                             line(" 3122 ", " 40 ") + "\r\n\x1a";
    EXPECT_EQ(b.file("TRI.SHP"), testing::bytesOf(want));
}

// With no shape being recorded there is nothing to write: E ends without asking a name.
TEST(ShapeFile, EWithNothingRecordedAsksNoName) {
    ShapeBench b;
    b.type("X\r");
    EXPECT_EQ(b.groupKey('E', 10, 10), Stage::commandEnd);
    EXPECT_EQ(b.host.onWait.size(), 2u);  // both keys still unread
    EXPECT_TRUE(std::filesystem::is_empty(b.dir));
}

TEST(ShapeFile, WrittenAndReadBackTheShapeIsTheSame) {
    ShapeBench b;
    b.p.units.unitScale = 0.5f;
    b.p.cursor.aspect = 1.25f;
    b.p.pen.penWidth = 5;
    b.groupKey('s', 30, 30);
    b.p.pen.drawColour = 2;
    b.enterAt(90, 30);
    b.enterAt(90, 70);
    b.groupKey('e', 90, 70);
    b.p.tools.curvePointCount = 0;  // the loop's command end
    b.type("STAR\r");
    b.groupKey(5, 0, 0);  // Ctrl-E: the last finished shape
    ShapeBench c;
    c.writeFile("STAR.SHP", b.file("STAR.SHP"));
    c.p.start.fileName = "STAR.SHP";
    readShapeFile(c.p);
    EXPECT_EQ(c.p.shape.savedPointCount, 5);
    EXPECT_EQ(c.p.tools.curvePointCount, 5);
    EXPECT_EQ(c.p.shape.shapeUnitScale, 0.5f);
    EXPECT_EQ(c.p.shape.shapeAspect, 1.25f);
    for (int i = 0; i <= 5; ++i) {
        EXPECT_EQ(c.p.figure.pointX[i], b.p.figure.pointX[i]) << i;
        EXPECT_EQ(c.p.figure.pointY[i], b.p.figure.pointY[i]) << i;
    }
}

TEST(ShapeFile, ABadFileIsRefusedAndTheLastShapeStays) {
    struct Case {
        const char* text;
        int error;
    } cases[] = {
        {"200,1,1\r\n", 9},                 // more points than a shape holds
        {"-1,1,1\r\n", 9},                  // a negative count
        {"3,1,1\r\n 0 0\r\n 1 1\r\n", 62},  // cut short
        {"", 62},                           // empty
    };
    for (const Case& k : cases) {
        ShapeBench b;
        b.p.shape.savedPointCount = 2;
        b.p.figure.pointX[2] = 99;
        b.writeFile("BAD.SHP", std::string(k.text));
        b.p.start.fileName = "BAD.SHP";
        try {
            readShapeFile(b.p);
            ADD_FAILURE() << k.text;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.code, k.error) << k.text;
        }
        EXPECT_EQ(b.p.shape.savedPointCount, 2) << k.text;
        EXPECT_EQ(b.p.figure.pointX[2], 99) << k.text;
        EXPECT_FALSE(b.machine.files.isOpen(1));
    }
    ShapeBench b;
    b.p.start.fileName = "NONE.SHP";
    EXPECT_THROW(readShapeFile(b.p), RuntimeError);
}

// The lines shape A(10,10) B(50,10) C(50,40) drawn again at (100, 100) with angle 90 and
// factor 1, then stamped: turned a quarter clockwise about A, which lands on the target.
TEST(ShapeTransform, NinetyDegreesTurnsTheShapeClockwiseAboutItsFirstPoint) {
    ShapeBench b;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    b.enterAt(50, 40);
    b.groupKey('e', 50, 40);
    b.p.tools.curvePointCount = 0;  // the loop's command end and keep
    takeReferenceCopy(b.p);
    b.type("90\r1\rp");
    EXPECT_EQ(b.groupKey('O', 100, 100), Stage::commandEnd);
    Pixels want;
    addRow(want, 10, 50, 10);
    addColumn(want, 50, 10, 40);
    addColumn(want, 100, 100, 140);
    addRow(want, 70, 100, 140);
    EXPECT_EQ(b.lit(), want);
    EXPECT_EQ(b.p.cursor.cursorX, 100);
    EXPECT_EQ(b.p.cursor.cursorY, 100);
}

TEST(ShapeTransform, TheSmallerKeyStopsAtATenth) {
    ShapeBench b;
    b.groupKey('d', 10, 10);
    b.groupKey('e', 10, 10);
    b.type("0\r0.2\rbbn");
    EXPECT_EQ(b.groupKey('O', 100, 100), Stage::undo);
    EXPECT_NEAR(b.p.transform.sizeFactor, 0.1f, 1e-6);
}

// The factor is the answer times the scale the shape was recorded in over the current
// one, so a shape keeps its size in the user's units.
TEST(ShapeTransform, TheFactorFollowsTheUnitScale) {
    ShapeBench b;
    b.p.units.unitScale = 2;
    b.groupKey('d', 10, 10);
    b.groupKey('e', 10, 10);
    b.p.units.unitScale = 4;
    b.type("0\r3\rn");
    b.groupKey('O', 100, 100);
    EXPECT_NEAR(b.p.transform.sizeFactor, 1.5f, 1e-6);
}

TEST(ShapeTransform, TakingTheResultAsABlockStartsThePlacing) {
    ShapeBench b;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    b.groupKey('e', 50, 10);
    b.type("0\r1\ry");
    EXPECT_EQ(b.groupKey('O', 100, 100), Stage::screenRefresh);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::blockCursor);
    EXPECT_EQ(b.p.images.blockImage[0], 2 * 41);  // 41 columns of two bits
    EXPECT_EQ(b.p.images.blockImage[1], 1);
}

TEST(ShapeBrush, FreehandSetsItsModeAndFinishingEndsIt) {
    ShapeBench b;
    EXPECT_EQ(b.groupKey('c', 10, 10), Stage::screenRefresh);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::brush);
    EXPECT_EQ(b.p.tools.shapeMode, -1);
    finishShapeForOtherGroup(b.p);
    EXPECT_EQ(b.p.tools.shapeMode, 0);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);
}

TEST(ShapeRecording, OpeningAnotherGroupFinishesTheShapeWithoutAFile) {
    ShapeBench b;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    b.key(std::string(1, '\x1b'));
    EXPECT_THROW(runGroup(b.p, 2), ContinueAt);
    EXPECT_EQ(b.p.tools.shapeMode, 0);
    EXPECT_EQ(b.p.shape.savedPointCount, 3);
    EXPECT_TRUE(std::filesystem::is_empty(b.dir));
}

// A pen made very wide by a small factor draws what is on the screen; the drawn area's
// edge then leaves the integer range, which is the overflow error, not a hang.
TEST(ShapeRecording, AHugePenCoversTheScreenAndOverflowsTheArea) {
    ShapeBench b;
    b.p.pen.penWidth = 32;
    b.groupKey('l', 10, 10);
    b.enterAt(50, 10);
    b.groupKey('e', 50, 10);
    b.p.transform.sizeFactor = 0.002f;  // pen 31 / 0.002 + 1 = 15501 pixels
    b.p.cursor.targetX = b.p.cursor.cursorX = 100;
    b.p.cursor.targetY = b.p.cursor.cursorY = 100;
    try {
        drawShapeTransformed(b.p, 3, 10, 10);
        ADD_FAILURE() << "no overflow";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.code, 6);
    }
    EXPECT_EQ(b.p.pen.penWidth, 15501);
    EXPECT_EQ(b.px(0, 0), 3);
    EXPECT_EQ(b.px(319, 191), 3);
}

// A negative line width draws dashes of |lineWidth| pixels from the pixel after the
// previous point, one step past the point, alternating drawColour and secondColour.
TEST(ShapeRecording, ANegativeLineWidthDrawsDashes) {
    ShapeBench b;
    b.p.pen.lineWidth = -2;
    b.p.pen.secondColour = 1;
    b.groupKey('l', 10, 10);
    b.enterAt(16, 10);
    b.groupKey('e', 16, 10);
    const int want[] = {3, 3, 3, 1, 1, 3, 3, 1, 0};  // columns 10..18
    for (int x = 10; x <= 18; ++x) EXPECT_EQ(b.px(x, 10), want[x - 10]) << x;
}

TEST(ShapeRecording, WhileRecordingOnlyTheShapeKeysCount) {
    ShapeBench b;
    b.groupKey('d', 10, 10);
    b.p.key.keyCode = 'c';
    EXPECT_FALSE(shapeGroupKey(b.p).has_value());
    b.p.key.keyCode = 'o';
    EXPECT_FALSE(shapeGroupKey(b.p).has_value());
}

}  // namespace
}  // namespace korv
