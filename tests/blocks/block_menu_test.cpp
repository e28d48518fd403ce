#include "blocks/block_menu.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "block_bench.h"
#include "program/key_reader.h"
#include "store/block_image.h"
#include "store/reference_copy.h"
#include "ui/preview.h"

namespace korv {
namespace {

using testing::BlockBench;
using testing::Bytes;

// A background of crossing lines in all colours, the same statements here and in the
// reference interpreter.
const std::vector<std::string> background = {"LINE (0,0)-(319,191),1", "LINE (0,191)-(319,0),2",
                                             "LINE (5,10)-(60,30),3,BF",
                                             "LINE (90,40)-(140,70),2,B", "CIRCLE (120,60),20,1"};

void drawBackground(BlockBench& b) {
    Graphics& g = b.machine.graphics;
    g.line({0, 0}, {319, 191}, 1);
    g.line({0, 191}, {319, 0}, 2);
    g.line({5, 10}, {60, 30}, 3, LineKind::filledBox);
    g.line({90, 40}, {140, 70}, 2, LineKind::box);
    g.circle({120, 60}, 20, 1);
}

Bytes referenceRun(const std::vector<std::string>& statements, const std::string& tail) {
    std::string program = "10 SCREEN 1\n15 DIM A%(2000)\n";
    int line = 20;
    for (const std::string& s : statements) program += std::to_string(line++) + " " + s + "\n";
    program += tail;
    auto files = testing::runPcbasic(program);
    return files.count("OUT.PIC") ? testing::videoFromBsave(files["OUT.PIC"]) : files["OUT.TXT"];
}

// The rectangle (x0, y0)-(x1, y1) captured as the current block.
void capture(BlockBench& b, int x0, int y0, int x1, int y1) {
    CursorState& c = b.p.cursor;
    c.anchorX = static_cast<Int>(x0);
    c.anchorY = static_cast<Real>(y0);
    c.blockRight = static_cast<Int>(x1);
    c.blockBottom = static_cast<Real>(y1);
    blockCapture(b.p);
}

TEST(BlockCapture, TheImageIsTheReferenceInterpretersGet) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    BlockBench b;
    drawBackground(b);
    capture(b, 3, 7, 57, 44);
    const int words = b.p.imageWords();
    Bytes text = referenceRun(
        background, "100 GET (3,7)-(57,44),A%\n110 OPEN \"O\",1,\"OUT.TXT\"\n120 FOR I=0 TO " +
                        std::to_string(words - 5) + ": PRINT #1, A%(I): NEXT\n130 CLOSE 1\n");
    ASSERT_FALSE(text.empty());
    std::istringstream in(std::string(text.begin(), text.end()));
    int v, i = 0;
    while (in >> v) {
        EXPECT_EQ(b.p.images.blockImage[static_cast<size_t>(i)], v) << "word " << i;
        ++i;
    }
    EXPECT_EQ(i, words - 4);
}

// Each combining action of m, M, Enter and Alt-M is the interpreter's PUT.
TEST(BlockMenu, PlacingOnceCombinesAsThePutActions) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    struct Case {
        std::string key;
        const char* action;
    };
    const std::vector<Case> cases = {
        {std::string{'\0', 50}, "PSET"}, {"M", "OR"}, {"\r", "AND"}, {"m", "XOR"}};
    for (const Case& c : cases) {
        BlockBench b;
        drawBackground(b);
        takeReferenceCopy(b.p);
        capture(b, 3, 7, 57, 44);
        b.placeCursor(100, 50);
        b.key(c.key);
        EXPECT_EQ(blockMenuGroup(b.p), Stage::keep) << c.action;
        Bytes want = referenceRun(
            background, "100 GET (3,7)-(57,44),A%\n110 PUT (100,50),A%," + std::string(c.action) +
                            "\n120 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
        ASSERT_EQ(want.size(), 16384u);
        // The bottom line carries the menu: the drawing area is compared.
        const Bytes got(b.machine.video.bytes.begin(), b.machine.video.bytes.end());
        int differing = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 320; ++x)
                if (b.px(x, y) !=
                    ((want[static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + x / 4)] >>
                      (6 - 2 * (x % 4))) &
                     3))
                    ++differing;
        EXPECT_EQ(differing, 0) << c.action;
    }
}

TEST(BlockMenu, AGapOfFourRowsOpensAtRowFifty) {
    BlockBench b;
    Graphics& g = b.machine.graphics;
    // Row y holds one pixel at column y: every row is told apart.
    for (int y = 0; y < 200; ++y) g.pset({y, y}, 1);
    takeReferenceCopy(b.p);
    b.p.pen.secondColour = 2;
    b.p.cursor.stepSize = 4;
    b.placeCursor(10, 50);
    b.key("l");
    EXPECT_EQ(blockMenuGroup(b.p), Stage::keep);
    for (int y = 50; y <= 53; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(b.px(x, y), 2) << x << "," << y;
    // The old rows 50..195 are rows 54..199 now (rows 192..195 came from the picture's
    // bottom strip, which is put back first).
    for (int y = 54; y <= 195; ++y) {
        EXPECT_EQ(b.px(y - 4, y), 1) << y;
        EXPECT_EQ(b.px(y, y), 0) << y;
    }
    EXPECT_EQ(b.px(10, 10), 1);  // above the cursor row nothing moved
}

TEST(BlockCapture, TheSpareIsKeptOnlyWhenBothFit) {
    BlockBench b;
    // A current block of 5000 words: 100 bytes a row would be 800 bits; 96 bits x 824
    // rows is 12 bytes x 824 / 2 + 4 = 4948; take 96 x 832: 4992 + 4 = 4996.
    b.setBlock(96, 832, {77});
    ASSERT_EQ(b.p.imageWords(), 4996);
    // An estimate of about 4000 words: (319 + 8) \ 8 = 40 columns x 199 rows / 2 + 4.
    capture(b, 0, 0, 319, 198);
    EXPECT_NE(b.p.images.blockImage[8190], 77) << "no swap: the old block is lost";
    BlockBench small;
    small.setBlock(16, 2, {77});
    capture(small, 0, 0, 15, 3);
    EXPECT_EQ(small.p.images.blockImage[8190], 77) << "the old block is the spare";
}

TEST(BlockCapture, WorkModeThreeKeepsTheDrawingAsTheBlockAndThePreviousAsTheSpare) {
    BlockBench b;
    b.p.screen.workMode = 3;
    b.setBlock(16, 2, {77});
    b.machine.graphics.pset({101, 50}, 1);
    takeReferenceCopy(b.p);
    // The byte column of pixel 101 is 25 (pixels 100..103): (100, 50)-(107, 51).
    EXPECT_EQ(b.p.pen.blockWidth, 16);
    EXPECT_EQ(b.p.pen.blockHeight, 2);
    EXPECT_EQ(b.p.images.blockImage[8190], 77);
}

TEST(BlockMenu, KeysThatNeedABlockShowTheMenuAgainWithoutOne) {
    BlockBench b;
    b.p.pen.blockWidth = 0;
    b.p.pen.blockHeight = 0;
    b.type("a");
    b.type("c");  // the second key marks a rectangle
    EXPECT_EQ(blockMenuGroup(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.tools.blockMenuState, 1);
    EXPECT_EQ(b.p.block.blockKey, 'c');
}

// The rectangle marked from the cursor at (x0, y0) to (x1, y1) and taken with `key`.
Stage markAndTake(BlockBench& b, const std::string& key, int x0, int y0, int x1, int y1) {
    b.placeCursor(x0, static_cast<Real>(y0));
    b.key(key);
    EXPECT_EQ(blockMenuGroup(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.tools.blockMenuState, 1);
    b.p.cursor.cursorX = static_cast<Int>(x1);
    b.p.cursor.cursorY = static_cast<Real>(y1);
    return blockMenuGroup(b.p);
}

int countColour(const BlockBench& b, int x0, int y0, int x1, int y1, int c) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += b.px(x, y) == c;
    return n;
}

TEST(BlockMenu, CutFillAndCopyOfAMarkedRectangle) {
    {
        BlockBench b;  // e: cut out, the rectangle cleared to colour 0, kept
        b.machine.graphics.line({0, 0}, {99, 99}, 3, LineKind::filledBox);
        takeReferenceCopy(b.p);
        EXPECT_EQ(markAndTake(b, "e", 30, 40, 10, 20), Stage::keep);
        EXPECT_EQ(countColour(b, 10, 20, 30, 40, 0), 21 * 21);
        EXPECT_EQ(b.px(9, 20), 3);
        EXPECT_EQ(b.p.pen.blockWidth, 42);
        EXPECT_EQ(b.p.cursor.cursorX, 10);  // the top left corner
    }
    {
        BlockBench b;  // Alt-E: filled with secondColour, no capture
        takeReferenceCopy(b.p);
        b.p.pen.secondColour = 2;
        b.setBlock(8, 1, {});
        EXPECT_EQ(markAndTake(b, std::string{'\0', 18}, 5, 5, 9, 7), Stage::keep);
        EXPECT_EQ(countColour(b, 5, 5, 9, 7, 2), 15);
        EXPECT_EQ(b.p.pen.blockWidth, 8);
    }
    {
        BlockBench b;  // c: captured, the screen unchanged
        b.machine.graphics.pset({12, 12}, 1);
        takeReferenceCopy(b.p);
        EXPECT_EQ(markAndTake(b, "c", 10, 10, 17, 13), Stage::commandEnd);
        EXPECT_EQ(b.px(12, 12), 1);
        EXPECT_EQ(b.p.pen.blockWidth, 16);
        EXPECT_EQ(b.p.pen.blockHeight, 4);
        EXPECT_EQ(b.p.loop.lastGroup, 7);
    }
}

TEST(BlockMenu, TheCircleEraserLeavesTheDiscColourZero) {
    BlockBench b;
    b.machine.graphics.line({0, 0}, {319, 191}, 1, LineKind::filledBox);
    b.machine.graphics.line({95, 95}, {105, 105}, 2, LineKind::filledBox);
    takeReferenceCopy(b.p);
    b.placeCursor(100, 100);
    b.key(std::string(1, 5));  // Ctrl-E
    blockMenuGroup(b.p);
    EXPECT_EQ(b.p.tools.blockMenuState, 6);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::circle);
    b.p.cursor.polarRadius = 10;
    EXPECT_EQ(blockMenuGroup(b.p), Stage::keep);
    EXPECT_EQ(countColour(b, 97, 97, 103, 103, 0), 49);
    EXPECT_EQ(b.px(100, 100), 0);
    EXPECT_EQ(b.px(100, 115), 1);
}

TEST(BlockMenu, StampingInBlockStepsSetsTheCursorSteps) {
    BlockBench b;
    takeReferenceCopy(b.p);
    b.setBlock(24, 5, {});
    b.placeCursor(50, 50);
    b.key("r");
    EXPECT_EQ(blockMenuGroup(b.p), Stage::screenRefresh);
    EXPECT_EQ(b.p.cursor.stepSize, 12);  // 24 bits are 12 pixels
    EXPECT_EQ(b.p.cursor.stepY, 5);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::stamping);
    EXPECT_EQ(b.p.block.blockShown, 1);
}

TEST(BlockMenu, TheAreaUnderTheBlockIsOneColumnAndRowMore) {
    BlockBench b;
    takeReferenceCopy(b.p);
    b.setBlock(16, 4, {});
    b.placeCursor(20, 30);
    b.key(std::string(1, 3));  // Ctrl-C
    EXPECT_EQ(blockMenuGroup(b.p), Stage::commandEnd);
    EXPECT_EQ(b.p.pen.blockWidth, 18);  // (20, 30)-(28, 34): 9 pixels by 5 rows
    EXPECT_EQ(b.p.pen.blockHeight, 5);
}

TEST(BlockPlacing, SpaceSwapsWithTheSpareAndCCentresTheBlock) {
    BlockBench b;
    takeReferenceCopy(b.p);
    b.setBlock(16, 2, {-1, -1});  // 8 pixels by 2 rows, all colour 3
    b.placeCursor(10, 10);
    b.p.loop.toolMode = ToolMode::blockCursor;
    holdBlockInScreen(b.p);
    b.machine.graphics.put({10, 10}, b.p.images.blockImage, PutAction::xorPixels);
    b.key(" ");
    readKey(b.p);
    EXPECT_EQ(blockPlacingKey(b.p), Stage::loopHead);
    // The spare was empty: nothing is shown now.
    EXPECT_EQ(countColour(b, 0, 0, 319, 191, 0), 320 * 192);
    b.key(" ");
    readKey(b.p);
    blockPlacingKey(b.p);
    EXPECT_EQ(countColour(b, 10, 10, 17, 11, 3), 16);
    b.key("C");
    readKey(b.p);
    blockPlacingKey(b.p);
    // (320 - 16 / 2) x 1 / 2 = 156.
    EXPECT_EQ(b.p.cursor.cursorX, 156);
    EXPECT_EQ(countColour(b, 156, 10, 163, 11, 3), 16);
    EXPECT_EQ(countColour(b, 0, 0, 319, 191, 3), 16);
}

}  // namespace
}  // namespace korv
