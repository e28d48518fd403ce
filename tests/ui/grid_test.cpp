#include "ui/grid.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "cursor_fixture.h"
#include "ui/overlays.h"

namespace korv {
namespace {

using testing::CursorBench;
using Pixels = std::set<std::pair<int, int>>;

// A grid drawn on an empty screen of `mode` with unit scale 1 and aspect 1 unless set.
struct Grid : ::testing::Test {
    CursorBench b;

    void draw(int mode, int gridMode, float size, float aspect = 1, float scale = 1) {
        b.enterMode(mode);
        b.p.units.unitScale = scale;
        b.p.units.gridSize = size;
        b.p.cursor.aspect = aspect;
        b.p.interact.gridMode = static_cast<Int>(gridMode);
        b.p.interact.gridColour = 1;
        overlayDisplay(b.p);
    }

    Pixels lit(int colour) const {
        Pixels s;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < b.machine.video.width(); ++x)
                if (b.px(x, y) == colour) s.insert({x, y});
        return s;
    }
};

TEST_F(Grid, DotsFallOnEveryFifthColumnAndEveryRoundedRowStep) {
    // Aspect 0.8: rows step round(5 / 0.8) = round(6.25) = 6, from row 0 to 186.
    draw(1, 1, 5, 0.8f);
    Pixels want;
    for (int x = 0; x <= 315; x += 5)
        for (int y = 0; y <= 186; y += 6) want.insert({x, y});
    EXPECT_EQ(lit(1), want);
    EXPECT_EQ(b.p.loop.overlayShown, 1);
}

TEST_F(Grid, SolidLinesInModeTwoCoverTheDrawingArea) {
    // 640 columns: vertical lines at 0, 10, ..., 630 and rows 0, 10, ..., 190.
    draw(2, 2, 10);
    Pixels want;
    for (int x = 0; x < 640; x += 10)
        for (int y = 0; y <= 191; ++y) want.insert({x, y});
    for (int y = 0; y <= 191; y += 10)
        for (int x = 0; x < 640; ++x) want.insert({x, y});
    EXPECT_EQ(lit(1), want);
}

TEST_F(Grid, XorLinesInvertAtTheirCrossings) {
    for (int mode : {1, 2}) {
        const int on = mode == 1 ? 3 : 1, width = 320 * mode;
        draw(mode, 3, 40);
        Pixels want;  // on the lines but not on both
        for (int y = 0; y <= 191; ++y)
            for (int x = 0; x < width; ++x)
                if ((x % 40 == 0) != (y % 40 == 0)) want.insert({x, y});
        EXPECT_EQ(lit(on), want) << mode;
        EXPECT_EQ(b.px(40, 40), 0) << mode;
        EXPECT_EQ(b.px(40, 195), 0) << mode;  // the bottom strip is not touched
    }
}

TEST_F(Grid, AGridFinerThanTwoPixelsIsWidenedToTwo) {
    // A unit of half a pixel: the grid of 1 unit becomes 4 units, 2 pixels.
    draw(1, 1, 1, 1, 0.5f);
    EXPECT_FLOAT_EQ(b.p.units.gridSize, 4);
    EXPECT_EQ(b.px(0, 0), 1);
    EXPECT_EQ(b.px(2, 2), 1);
    EXPECT_EQ(b.px(1, 0), 0);
    EXPECT_EQ(b.px(0, 1), 0);
}

TEST_F(Grid, TheGridContinuesAcrossThePagesOfABigPicture) {
    // A page is 160 x screenMode columns across and 96 rows down.  Grid 7 on page (1, 1):
    // columns (7 - 160 MOD 7) MOD 7 = 1, rows (7 - 96 MOD 7) MOD 7 = 2.
    b.p.screen.viewColumn = 1;
    b.p.screen.viewRow = 1;
    draw(1, 1, 7);
    EXPECT_FLOAT_EQ(b.p.interact.gridOffsetX, 1);
    EXPECT_FLOAT_EQ(b.p.interact.gridOffsetY, 2);
    EXPECT_EQ(b.px(1, 2), 1);
    EXPECT_EQ(b.px(8, 9), 1);
    EXPECT_EQ(b.px(0, 0), 0);
}

TEST_F(Grid, JumpsGoToTheNextLineAndToTheOneBeforeTheLineAtTheCursor) {
    struct Case {
        int from, scan, to;
    } cases[] = {{7, 116, 10}, {7, 115, 0}, {10, 116, 15}, {10, 115, 5}, {0, 116, 5}};
    for (const Case& c : cases) {
        b.enterMode(1);
        b.p.units.gridSize = 5;
        b.placeCursor(c.from, 50);
        b.p.key.scanCode = static_cast<Int>(c.scan);
        gridLineJump(b.p);
        EXPECT_EQ(b.p.cursor.cursorX, c.to) << c.from << " " << c.scan;
    }
}

TEST_F(Grid, NoGridDrawsNothing) {
    draw(1, 0, 5);
    EXPECT_TRUE(lit(1).empty());
    EXPECT_EQ(b.p.loop.overlayShown, 0);
}

}  // namespace
}  // namespace korv
