/*
 * Checks what a cursor move leaves on the screen and in the program state. Each test builds its
 * own bench, sets mode, menu or tool state, and then moves the cursor through moveTo. The results
 * are read back as single pixels, as the marker square and as state fields. The first three tests
 * cover the cursor and the colour it reads, the others the marker drawn beside the overview box.
 */
#include "tools/preview.h"

#include <gtest/gtest.h>

#include <utility>

#include "ui/cursor.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;

void moveTo(CursorBench& b, int x, Real y) {
    b.p.cursor.targetX = static_cast<Int>(x);
    b.p.cursor.targetY = y;
    cursorMove(b.p);
}

// Every pixel of the marker square (19, top)-(23, top + 4) has colour c.
bool squareIs(const CursorBench& b, int top, int c) {
    for (int y = top; y <= top + 4; ++y)
        for (int x = 19; x <= 23; ++x)
            if (b.px(x, y) != c) return false;
    return true;
}

TEST(PlainCursorPreview, MovesTheCursorAndReadsTheColourUnderIt) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    // The cursor has to be on screen before the move, so that the 0 expected at (100, 50) shows
    // the old one was taken away.
    drawCursor(b.p);
    b.machine.video.setPixel(120, 60, 2);
    moveTo(b, 120, 60);
    EXPECT_EQ(b.px(100, 50), 0);
    EXPECT_EQ(b.px(120, 60), 1);  // 2 XOR 3
    EXPECT_EQ(b.px(120, 61), 3);
    EXPECT_EQ(b.p.cursor.colourUnderCursor, 3);
}

TEST(PlainCursorPreview, FastCommandFileDrawsNothingAndReadsNoColour) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    b.p.loop.playbackState = 3;
    b.machine.video.setPixel(120, 60, 2);
    moveTo(b, 120, 60);
    EXPECT_EQ(b.p.cursor.cursorX, 120);
    EXPECT_EQ(b.px(120, 60), 2);
    EXPECT_EQ(b.p.cursor.colourUnderCursor, 0);
}

TEST(PlainCursorPreview, OtherToolsReadNoColour) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    // Starts from a nonzero value, so the 0 expected below proves that the move clears it.
    b.p.cursor.colourUnderCursor = 4;
    b.p.loop.toolMode = 8;
    moveTo(b, 120, 60);
    EXPECT_EQ(b.p.cursor.colourUnderCursor, 0);
}

TEST(OverviewBoxMarker, ShownOnlyWhileTheTargetPointsIntoTheBox) {
    struct Case {
        int menuLevel, group, x;
        Real y;
        bool marker;
    };
    // Each refused row differs from an accepted one in a single value: x 121, y 80 or group 3 at
    // level 1, and x 113 at level 2.
    const Case cases[] = {
        {1, 0, 120, 79, true},  {1, 0, 121, 79, false}, {1, 0, 120, 80, false},
        {1, 3, 120, 79, false}, {2, 0, 112, 10, true},  {2, 0, 113, 10, false},
    };
    for (const Case& c : cases) {
        CursorBench b(1);
        b.p.menu.menuLevel = static_cast<Int>(c.menuLevel);
        b.p.loop.commandGroup = static_cast<Int>(c.group);
        b.placeCursor(100, 120);
        drawCursor(b.p);
        moveTo(b, c.x, c.y);
        // Integer division snaps y to its text row of 8 pixels: 79 gives 8 * 9 + 4 = 76, and 10
        // gives 12.
        const int top = 8 * (static_cast<int>(c.y) / 8) + 4;
        EXPECT_EQ(b.p.loop.boxMarkerShown, c.marker ? 1 : 0) << c.x << "," << c.y;
        EXPECT_EQ(squareIs(b, top, 2), c.marker) << c.x << "," << c.y;
    }
}

TEST(OverviewBoxMarker, TheExactSquareAndItsRemoval) {
    CursorBench b(1);
    b.p.menu.menuLevel = 1;
    b.placeCursor(100, 120);
    drawCursor(b.p);
    moveTo(b, 120, 79);  // text row 10 of the box: (19, 76)-(23, 80)
    EXPECT_TRUE(squareIs(b, 76, 2));
    // One pixel beyond the middle of each side: left, right, above and below.
    const std::pair<int, int> outside[] = {{18, 78}, {24, 78}, {21, 75}, {21, 81}};
    for (auto [x, y] : outside) EXPECT_EQ(b.px(x, y), 0) << x << "," << y;
    moveTo(b, 121, 79);  // out of the box: painted over in the box's colour 3
    EXPECT_EQ(b.p.loop.boxMarkerShown, 0);
    EXPECT_TRUE(squareIs(b, 76, 3));
}

TEST(OverviewBoxMarker, ModeTwoAcceptsTheColours) {
    CursorBench b(2);
    b.p.menu.menuLevel = 1;
    b.placeCursor(100, 120);
    moveTo(b, 40, 20);
    EXPECT_TRUE(squareIs(b, 20, 1));
    moveTo(b, 200, 20);
    // Mode 2 has one bit per pixel, so the painted-over square reads 1 just as the marker did.
    EXPECT_TRUE(squareIs(b, 20, 1));
}

}  // namespace
}  // namespace korv
