#include "tools/fills.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "store/reference_copy.h"
#include "support/pcbasic.h"
#include "ui/cursor.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;
namespace fs = std::filesystem;

const fs::path dataDir = fs::path(__FILE__).parent_path().parent_path().parent_path() / "data";

// A picture kept as the reference copy with the cursor shown on it, as the main loop
// leaves it when a fill starts.
struct FillBench : CursorBench {
    explicit FillBench(int mode = 1) : CursorBench(mode) {
        machine.dos.mapDrive('B', dataDir);
        machine.dos.mapDrive('C', dataDir);
        machine.dos.selectDrive('C');
        p.msg.extraText[4] = "TILES1.TIL";
        p.msg.extraText[5] = "PATTERNS.IMG";
    }
    void keepAndShowCursorAt(int x, int y) {
        takeReferenceCopy(p);
        placeCursor(x, static_cast<Real>(y));
        drawCursor(p);
    }
    void frame(int x0, int y0, int x1, int y1, int colour) {
        machine.graphics.line({x0, y0}, {x1, y1}, colour, LineKind::box);
    }
    void patternFill(int pattern, Real mode, int border) {
        p.fill.patternNumber = static_cast<Int>(pattern);
        p.fill.patternMode = mode;
        p.fill.borderColour = static_cast<Int>(border);
        patternFillAtCursor(p);
    }
    testing::Bytes screen() const {
        return testing::Bytes(machine.video.bytes.begin(), machine.video.bytes.end());
    }
};

TEST(FloodFill, FillsUpToTheBorderColourAndClearsTheBorderLine) {
    FillBench b;
    b.frame(10, 10, 20, 20, 2);
    b.keepAndShowCursorAt(15, 15);
    b.p.fill.fillColour = 1;
    b.p.fill.borderColour = 2;
    floodFillAtCursor(b.p);
    EXPECT_EQ(b.setPixels(11, 11, 19, 19).size(), 81u);
    for (int x = 11; x <= 19; ++x) EXPECT_EQ(b.px(x, 15), 1);
    EXPECT_EQ(b.px(10, 15), 2);
    EXPECT_TRUE(b.setPixels(21, 0, 319, 199).empty());
    EXPECT_TRUE(b.setPixels(0, 21, 319, 199).empty());
}

TEST(FloodFill, OutsideAFrameTheFillStopsAtTheBottomOfTheDrawingArea) {
    FillBench b;
    b.frame(10, 10, 20, 20, 2);
    b.keepAndShowCursorAt(100, 100);
    b.p.fill.fillColour = 3;
    b.p.fill.borderColour = 2;
    floodFillAtCursor(b.p);
    EXPECT_EQ(b.px(0, 0), 3);
    EXPECT_EQ(b.px(319, 191), 3);
    EXPECT_EQ(b.px(15, 15), 0);
    // The closing line at row 192 is gone again; the bottom line stays clear.
    EXPECT_TRUE(b.setPixels(0, 192, 319, 199).empty());
}

TEST(FloodFill, TheEnterRepeatUsesTheLastColours) {
    FillBench b;
    b.frame(10, 10, 20, 20, 2);
    b.frame(30, 10, 40, 20, 2);
    b.keepAndShowCursorAt(15, 15);
    b.p.fill.fillColour = 1;
    b.p.fill.borderColour = 2;
    floodFillAtCursor(b.p);
    b.keepAndShowCursorAt(35, 15);
    floodFillAtCursor(b.p);
    EXPECT_EQ(b.px(15, 15), 1);
    EXPECT_EQ(b.px(35, 15), 1);
    EXPECT_EQ(b.px(25, 15), 0);
}

// Every pixel of the frame's inside (11..39, 11..29) against colour(x, y).
template <class Colour>
void expectInside(const FillBench& b, Colour colour) {
    for (int y = 11; y <= 29; ++y)
        for (int x = 11; x <= 39; ++x) ASSERT_EQ(b.px(x, y), colour(x, y)) << x << "," << y;
}

TEST(PatternFill, PatternsFiveAndFifteenAreSolidColours) {
    for (int pattern : {5, 15, 0}) {
        FillBench b;
        b.frame(10, 10, 40, 30, 2);
        b.keepAndShowCursorAt(20, 20);
        b.patternFill(pattern, 1, 2);
        const int solid = pattern / 4;  // 5: colour 1 on every pixel; 15: 3; 0: 0
        expectInside(b, [&](int, int) { return solid; });
        EXPECT_EQ(b.px(10, 20), 2) << pattern;
        EXPECT_TRUE(b.setPixels(41, 0, 319, 199).empty()) << pattern;
    }
}

TEST(PatternFill, CheckerboardAndStripesOfPatternSix) {
    // Pattern 6: a = 1, b = 2.  Checkerboard: odd rows a b a b, even rows b a b a.
    FillBench check;
    check.frame(10, 10, 40, 30, 2);
    check.keepAndShowCursorAt(20, 20);
    check.patternFill(6, 1, 2);
    expectInside(check, [](int x, int y) { return (x + y) % 2 ? 1 : 2; });
    // Stripes: a b a b on every row.
    FillBench stripes;
    stripes.frame(10, 10, 40, 30, 2);
    stripes.keepAndShowCursorAt(20, 20);
    stripes.patternFill(6, 0, 2);
    expectInside(stripes, [](int x, int) { return x % 2 ? 2 : 1; });
}

TEST(PatternFill, InTheTwoColourModeTheMaskBitsAreThePixels) {
    FillBench b(2);
    b.frame(10, 10, 40, 30, 1);
    b.keepAndShowCursorAt(20, 20);
    b.patternFill(6, 1, 1);
    // Masks 153 = 10011001 on even rows and 102 = 01100110 on odd rows, bit 7 leftmost.
    expectInside(b, [](int x, int y) { return ((y % 2 ? 102 : 153) >> (7 - x % 8)) & 1; });
    EXPECT_TRUE(b.setPixels(41, 0, 639, 199).empty());
}

TEST(PatternFill, ARegionOfColourThreeGetsThePatternInverted) {
    FillBench b;
    b.frame(10, 10, 40, 30, 2);
    b.machine.graphics.paint({20, 20}, 3, 2);
    b.keepAndShowCursorAt(20, 20);
    b.patternFill(6, 1, 2);
    expectInside(b, [](int x, int y) { return 3 ^ ((x + y) % 2 ? 1 : 2); });
}

TEST(PatternFill, StartedOnTheBorderColourLeavesThePictureUnchanged) {
    FillBench b;
    b.frame(10, 10, 40, 30, 2);
    b.machine.graphics.line({50, 50}, {60, 60}, 1);
    takeReferenceCopy(b.p);
    const testing::Bytes before = b.screen();
    b.placeCursor(10, 20);
    drawCursor(b.p);
    b.patternFill(6, 1, 2);
    EXPECT_EQ(b.screen(), before);
}

// The reference interpreter's PAINT with a tile of the two mask bytes lays the same
// pattern: its tile rows follow the screen row's parity as the masks do.
TEST(PatternFill, MatchesTheInterpretersTilePaint) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    auto files = testing::runPcbasic(
        "10 SCREEN 1: LINE (10,10)-(60,40),2,B: CIRCLE (100,100),40,2\n"
        "20 PAINT (20,20),CHR$(153)+CHR$(102),2: PAINT (100,100),CHR$(238)+CHR$(238),2\n"
        "30 DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n");
    const testing::Bytes expected = testing::videoFromBsave(files["OUT.PIC"]);
    ASSERT_FALSE(expected.empty());

    FillBench b;
    b.frame(10, 10, 60, 40, 2);
    b.machine.graphics.circle({100, 100}, 40, 2);
    b.keepAndShowCursorAt(20, 20);
    b.patternFill(6, 1, 2);  // masks 153 (even rows) and 102 (odd rows)
    b.keepAndShowCursorAt(100, 100);
    b.patternFill(14, 0, 2);  // stripes: 238 on both
    EXPECT_EQ(b.screen(), expected);
}

TEST(PatternStrip, LoadedOnceAndShownAtRow178) {
    FillBench b;
    showPatternStrip(b.p);
    EXPECT_EQ(b.p.fill.stripHeight, 13);
    // Cell n covers columns 15n..15n+13: pattern 5 is colour 1 throughout; pattern 6
    // (a 1, b 2) has b on even rows at even columns; column 15n + 14 is a gap.
    for (int y = 178; y <= 190; ++y) {
        EXPECT_EQ(b.px(80, y), 1);
        EXPECT_EQ(b.px(90, y), y % 2 ? 1 : 2);
        EXPECT_EQ(b.px(89, y), 0);
        EXPECT_EQ(b.px(225, y), 3);
    }
    EXPECT_EQ(b.p.fill.patternMode, 1);
    // The stripe preview repeats rows 185-186 down to row 190: stripes a b a b.
    stripePreview(b.p);
    EXPECT_EQ(b.p.fill.patternMode, 0);
    for (int y = 186; y <= 190; ++y) EXPECT_EQ(b.px(90, y), 1) << y;
    stripePreview(b.p);
    EXPECT_EQ(b.px(90, 186), 2);
}

TEST(PatternStrip, ATileInTheSharedImageMakesTheStripLoadAgain) {
    FillBench b;
    showPatternStrip(b.p);
    ImageArray& shared = b.p.fill.tileImage;
    std::fill(shared.begin() + 2, shared.end(), int16_t{0});  // while the height matches,
    showPatternStrip(b.p);                                    // the strip is not read again
    EXPECT_EQ(b.px(80, 178), 0);
    shared[1] = 24;  // the height of a picked tile
    showPatternStrip(b.p);
    EXPECT_EQ(b.px(80, 178), 1);
    EXPECT_EQ(b.p.fill.stripHeight, 13);
}

// A tile whose pixel (x, y) is (x + 3 * y) MOD 4, picked into tileImage.
void pickTestTile(FillBench& b) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x) b.machine.video.setPixel(x, y, (x + 3 * y) % 4);
    b.p.fill.tileImage.assign(401, 0);
    b.machine.graphics.get({0, 0}, {39, 23}, b.p.fill.tileImage);
    b.machine.graphics.line({0, 0}, {39, 23}, 0, LineKind::filledBox);
}

TEST(TileFill, LaysTheTileOnTheScreenGridInsideTheRegion) {
    FillBench b;
    pickTestTile(b);
    b.frame(30, 20, 90, 60, 2);
    b.keepAndShowCursorAt(50, 40);
    b.p.fill.borderColour = 2;
    tileFillAtCursor(b.p);
    EXPECT_EQ(b.p.loop.enterAction, 3);
    for (int y = 21; y <= 59; ++y)
        for (int x = 31; x <= 89; ++x)
            ASSERT_EQ(b.px(x, y), (x % 40 + 3 * (y % 24)) % 4) << x << "," << y;
    EXPECT_EQ(b.px(30, 40), 2);
    EXPECT_TRUE(b.setPixels(91, 0, 319, 199).empty());
    EXPECT_TRUE(b.setPixels(0, 0, 29, 199).empty());
}

TEST(TileFill, StartedOnTheBorderColourLeavesThePictureUnchanged) {
    FillBench b;
    pickTestTile(b);
    b.frame(30, 20, 90, 60, 2);
    takeReferenceCopy(b.p);
    const testing::Bytes before = b.screen();
    b.placeCursor(30, 40);
    drawCursor(b.p);
    b.p.fill.borderColour = 2;
    tileFillAtCursor(b.p);
    EXPECT_EQ(b.screen(), before);
}

TEST(TilePicker, ArrowsMoveTheFrameByWholeTilesAndEnterPicksTheTile) {
    FillBench b;
    b.keepAndShowCursorAt(100, 100);
    // Border colour 1, then Right (one tile across), Down (one tile down), Enter.
    b.host.onWait = {{"1"}, {"\r"}, {std::string{'\0', 'M'}}, {std::string{'\0', 'P'}}, {"\r"}};
    ASSERT_TRUE(pickTile(b.p));
    EXPECT_EQ(b.p.fill.borderColour, 1);
    EXPECT_EQ(b.p.loop.overlayShown, 1);
    const ImageArray& tile = b.p.fill.tileImage;
    EXPECT_EQ(tile[0], 80);
    EXPECT_EQ(tile[1], 24);
    // The picked tile is the sheet's tile at (40, 24), still shown: compare pixels.
    ImageArray shown(401, 0);
    b.machine.graphics.get({40, 24}, {79, 47}, shown);
    EXPECT_EQ(std::vector<int16_t>(tile.begin(), tile.begin() + 122),
              std::vector<int16_t>(shown.begin(), shown.begin() + 122));
    EXPECT_EQ(b.p.tools.sheetLoaded, 1);
}

TEST(TilePicker, EscLeavesWithoutATile) {
    FillBench b;
    b.keepAndShowCursorAt(100, 100);
    b.p.loop.commandGroup = 5;
    b.host.onWait = {{"1"}, {"\r"}, {"\x1b"}};
    EXPECT_FALSE(pickTile(b.p));
    EXPECT_EQ(b.p.loop.commandGroup, 0);
}

TEST(TilePicker, ASheetThatIsNoMemoryImageIsRefusedWithABeep) {
    const fs::path dir =
        fs::temp_directory_path() / ("korv-bad-sheet-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    { std::ofstream(dir / "TILES1.TIL") << "not a memory image"; }
    FillBench b;
    b.machine.dos.mapDrive('C', dir);
    b.p.images.blockImage.assign(8193, 0);  // the block held before: 8 x 8, colour 0
    b.machine.graphics.get({0, 0}, {7, 7}, b.p.images.blockImage);
    b.keepAndShowCursorAt(100, 100);
    b.host.onWait = {{"1"}, {"\r"}, {"\x1b"}};
    EXPECT_FALSE(pickTile(b.p));
    EXPECT_FALSE(b.host.audio.empty());
    // blockImage still holds the block, which is what the picker showed: no sheet (the
    // rows above the cursor are empty).
    EXPECT_TRUE(b.setPixels(40, 24, 319, 90).empty());
    fs::remove_all(dir);
}

TEST(FillData, TheCommittedFilesAreTheGeneratorsOutput) {
    const fs::path out =
        fs::temp_directory_path() / ("korv-fill-data-" + std::to_string(::getpid()));
    fs::create_directories(out);
    const std::string cmd =
        "python3 '" + (dataDir / "make_fill_data.py").string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* name : {"PATTERNS.IMG", "TILES1.TIL"})
        EXPECT_EQ(testing::readFileBytes(out / name), testing::readFileBytes(dataDir / name))
            << name;
    fs::remove_all(out);
}

TEST(FloodFill, AWholeAreaFloodThenAPatternFillOverIt) {
    FillBench b;
    b.keepAndShowCursorAt(160, 100);
    b.p.fill.fillColour = 1;
    b.p.fill.borderColour = 2;
    floodFillAtCursor(b.p);
    b.keepAndShowCursorAt(160, 100);
    b.patternFill(6, 1, 2);
    // Colour 1 flooded with 3 is 2 after the XOR; mask 153 keeps 2 at (0, 0) and clears
    // (1, 0); the second XOR gives 3 and 1.
    EXPECT_EQ(b.px(0, 0), 3);
    EXPECT_EQ(b.px(1, 0), 1);
}

}  // namespace
}  // namespace korv
