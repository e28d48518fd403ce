/*
 * Checks how the cursor is drawn, moved, measured and taken off the screen, by reading pixels and
 * cursor state back from a CursorBench. Drawing is exclusive-or, so a second drawCursor at the
 * same place with the same shape erases the first; many tests depend on such pairs. Moves go
 * either through padKeys, which types keys and sets the target from the pad step, or straight to
 * cursorMove with a target set by hand. The edge values that decide between wrapping and stopping
 * start as wrap-around and are swapped by toggleEdges, while drawCursor adapts them to the shape's
 * right margin.
 */
#include "ui/cursor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;
using testing::keyDown;
using testing::keyLeft;
using testing::keyRight;
using testing::keyUp;
using Pixels = std::vector<std::string>;

// ---- shapes, as the image words of the arrow defaults decode by hand ------------------

TEST(CursorShape, DotInModeOneIsOnePixelTwoRowsHigh) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    drawCursor(b.p);
    EXPECT_EQ(b.setPixels(90, 40, 110, 60), (Pixels{"100,50", "100,51"}));
    EXPECT_EQ(b.px(100, 50), 3);
    // Four pixels share a byte in mode 1, so column 100 is in byte 100 / 4 = 25 as its leftmost
    // pixel; colour 3 there sets the top two bits, 0xC0.
    EXPECT_EQ(b.machine.video.bytes[VideoMemory::rowOffset(50) + 25], 0xC0);
    drawCursor(b.p);  // the second draw removes it
    EXPECT_TRUE(b.setPixels(90, 40, 110, 60).empty());
}

TEST(CursorShape, DotInModeTwoIsTwoPixelsWide) {
    CursorBench b(2);
    b.placeCursor(100, 50);
    drawCursor(b.p);
    // Each mode-2 pixel is half as wide, so two side by side keep the dot as wide on the screen as
    // in mode 1.
    EXPECT_EQ(b.setPixels(90, 40, 110, 60), (Pixels{"100,50", "101,50", "100,51", "101,51"}));
}

TEST(CursorShape, DotIsExclusiveOrWithThePicture) {
    CursorBench b(1);
    b.machine.video.setPixel(100, 50, 1);
    b.placeCursor(100, 50);
    drawCursor(b.p);
    EXPECT_EQ(b.px(100, 50), 2);  // 1 XOR 3
    drawCursor(b.p);
    EXPECT_EQ(b.px(100, 50), 1);
}

TEST(CursorShape, ArrowAwayFromTheRightEdgeHasItsTipAtTheCursorPointingLeft) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    b.p.cursor.cursorShape = 1;
    drawCursor(b.p);
    // Six pixels along the top row, five more down the cursor's column and five on the diagonal:
    // 16 in all, with the cursor at the corner where they meet.
    EXPECT_EQ(
        b.setPixels(90, 40, 120, 60),
        (Pixels{"100,50", "101,50", "102,50", "103,50", "104,50", "105,50", "100,51", "101,51",
                "100,52", "102,52", "100,53", "103,53", "100,54", "104,54", "100,55", "105,55"}));
}

TEST(CursorShape, ArrowNearTheRightEdgeTurnsSoItStaysOnTheScreen) {
    // 313 = 320 - 7: image A, put 5 pixels to the left, its tip on the cursor.
    CursorBench b(1);
    b.placeCursor(313, 50);
    b.p.cursor.cursorShape = 1;
    drawCursor(b.p);
    EXPECT_EQ(
        b.setPixels(300, 40, 319, 60),
        (Pixels{"308,50", "309,50", "310,50", "311,50", "312,50", "313,50", "312,51", "313,51",
                "311,52", "313,52", "310,53", "313,53", "309,54", "313,54", "308,55", "313,55"}));
    // Takes the turned arrow away before the cursor is placed elsewhere; placeCursor only changes
    // numbers and would leave the old image on the screen.
    drawCursor(b.p);
    // One column further left the arrow still points left from the cursor.
    b.placeCursor(312, 50);
    drawCursor(b.p);
    EXPECT_EQ(b.px(312, 50), 3);
    EXPECT_EQ(b.px(317, 50), 3);
    EXPECT_EQ(b.px(312, 55), 3);
}

TEST(CursorShape, ArrowAtTheLastColumnOfModeTwoFits) {
    CursorBench b(2);
    b.placeCursor(638, 10);
    b.p.cursor.cursorShape = 1;
    drawCursor(b.p);  // image A at 628: 12 pixels up to 639
    // The arrow's strokes are two pixels wide here, so a tip at 638 also fills 639. That is why
    // the arrow cannot go on to column 639.
    EXPECT_EQ(b.px(628, 10), 1);
    EXPECT_EQ(b.px(639, 10), 1);
    EXPECT_EQ(b.px(638, 15), 1);
    EXPECT_EQ(b.px(628, 15), 1);
    EXPECT_EQ(b.px(627, 10), 0);
}

TEST(CursorShape, CrossHairCoversTheDrawingAreaAndLeavesTheCrossingOpen) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    b.p.cursor.cursorShape = 2;
    drawCursor(b.p);
    int set = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) set += b.px(x, y) != 0;
    // The vertical line has 192 rows and the horizontal one 320 columns; each loses the pixel at
    // the crossing, which leaves 191 + 319 = 510. Rows from 192 down, where text row 25 lies, stay
    // untouched.
    EXPECT_EQ(set, 191 + 319);
    EXPECT_EQ(b.px(100, 0), 3);
    EXPECT_EQ(b.px(100, 191), 3);
    EXPECT_EQ(b.px(100, 192), 0);
    EXPECT_EQ(b.px(0, 50), 3);
    EXPECT_EQ(b.px(319, 50), 3);
    EXPECT_EQ(b.px(100, 50), 0);  // both lines cross it: XOR twice
    drawCursor(b.p);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 199).empty());
}

TEST(CursorShape, CrossHairInModeTwoIsOnePixelWide) {
    CursorBench b(2);
    // Column 639 is usable for this shape because its vertical line is a single pixel wide, unlike
    // the arrow.
    b.placeCursor(639, 50);
    b.p.cursor.cursorShape = 2;
    drawCursor(b.p);
    EXPECT_EQ(b.px(639, 0), 1);
    EXPECT_EQ(b.px(638, 0), 0);
    EXPECT_EQ(b.px(0, 50), 1);
    EXPECT_EQ(b.px(638, 50), 1);
    EXPECT_EQ(b.px(639, 50), 0);
}

TEST(CursorShape, ShapeChangeRebuildsTheImages) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    drawCursor(b.p);
    // Removes the dot while its shape is still selected. After a change of shape the next draw
    // uses the new image and could not cancel the old one.
    drawCursor(b.p);
    b.p.cursor.cursorShape = 2;
    drawCursor(b.p);
    EXPECT_EQ(b.px(100, 10), 3);
    drawCursor(b.p);
    b.p.cursor.cursorShape = 0;
    drawCursor(b.p);
    // Looks at the whole screen, so a remainder of the cross-hair would fail the comparison as
    // well as a wrong dot.
    EXPECT_EQ(b.setPixels(0, 0, 319, 199), (Pixels{"100,50", "100,51"}));
}

TEST(CursorShape, FastCommandFileDrawsNothing) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    b.p.loop.playbackState = 3;
    drawCursor(b.p);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 199).empty());
}

TEST(CursorShape, RightMarginFollowsModeAndShape) {
    struct Case {
        int mode, shape, margin;
    };
    for (Case c : {Case{1, 0, 1}, Case{1, 1, 1}, Case{1, 2, 1}, Case{2, 0, 2}, Case{2, 1, 2},
                   Case{2, 2, 1}}) {
        CursorBench b(c.mode);
        b.placeCursor(10, 10);
        b.p.cursor.cursorShape = static_cast<Int>(c.shape);
        // The bench starts with margin 1, so the value 2 for the dot and the arrow in mode 2 can
        // only come from this draw. It also lowers the wrap target there from 639 to 640 - 2 =
        // 638.
        drawCursor(b.p);
        EXPECT_EQ(b.p.cursor.rightMargin, c.margin) << c.mode << " " << c.shape;
        // Wrap-around: the left edge sends the cursor to the last column.
        EXPECT_EQ(b.p.cursor.edgeLeftTo, 320 * c.mode - c.margin);
        EXPECT_EQ(b.p.cursor.edgeRightTo, 0);
    }
}

// ---- edges ------------------------------------------------------------------------

struct EdgeCase {
    // True switches the bench from its wrap-around edges to stopping ones before the key is typed.
    bool stop;
    int x;
    Real y;
    // Points at one of the fixture's key constants, which outlive the table.
    const std::string* key;
    int wantX;
    Real wantY;
};

TEST(CursorMove, EdgesWrapAroundOrStop) {
    const EdgeCase cases[] = {
        {false, 319, 50, &keyRight, 0, 50}, {true, 319, 50, &keyRight, 319, 50},
        {false, 0, 50, &keyLeft, 319, 50},  {true, 0, 50, &keyLeft, 0, 50},
        {false, 10, 0, &keyUp, 10, 191},    {true, 10, 0, &keyUp, 10, 0},
        {false, 10, 191, &keyDown, 10, 0},  {true, 10, 191, &keyDown, 10, 191},
    };
    for (const EdgeCase& c : cases) {
        CursorBench b(1);
        b.placeCursor(c.x, c.y);
        b.p.units.coordinatesOff = -1;  // only the cursor on the screen
        // Puts the cursor on the screen first, so that the move has an old image to take away and
        // the later count of two pixels proves that it did.
        drawCursor(b.p);
        if (c.stop) toggleEdges(b.p);
        b.padKeys({*c.key});
        EXPECT_EQ(b.p.cursor.cursorX, c.wantX) << c.stop << " " << c.x << "," << c.y;
        EXPECT_EQ(b.p.cursor.cursorY, c.wantY) << c.stop << " " << c.x << "," << c.y;
        // The cursor was taken away from the old place and drawn at the new one.
        EXPECT_EQ(b.setPixels(0, 0, 319, 199).size(), 2u);
        EXPECT_EQ(b.px(c.wantX, static_cast<int>(c.wantY)), 3);
    }
}

TEST(CursorMove, ToggleEdgesSwapsBothPairs) {
    // Each pair holds the column or row taken after crossing an edge. Swapped, the right edge
    // leads to 319 instead of 0 and the top edge to 0 instead of 191; a second call restores the
    // wrap-around.
    CursorBench b(1);
    toggleEdges(b.p);
    EXPECT_EQ(b.p.cursor.edgeRightTo, 319);
    EXPECT_EQ(b.p.cursor.edgeLeftTo, 0);
    EXPECT_EQ(b.p.cursor.edgeBottomTo, 191);
    EXPECT_EQ(b.p.cursor.edgeTopTo, 0);
    toggleEdges(b.p);
    EXPECT_EQ(b.p.cursor.edgeRightTo, 0);
    EXPECT_EQ(b.p.cursor.edgeTopTo, 191);
}

TEST(CursorMove, ModeTwoLastColumnIs638ForTheArrowAnd639ForTheCrossHair) {
    for (int shape : {1, 2}) {
        const int last = shape == 1 ? 638 : 639;
        for (bool stop : {true, false}) {
            CursorBench b(2);
            b.placeCursor(636, 20);
            b.p.cursor.cursorShape = static_cast<Int>(shape);
            if (stop) toggleEdges(b.p);
            // Comes after toggleEdges on purpose: the arrow's margin has to reach the stopping
            // edge too, which must become 638 and not stay at 639.
            drawCursor(b.p);
            // One key at a time, so no repeat is waiting and each call moves a single column: two
            // steps to 638, three to 639.
            for (int i = 0; i < last - 636; ++i) b.padKeys({keyRight});
            EXPECT_EQ(b.p.cursor.cursorX, last) << shape;
            b.padKeys({keyRight});
            EXPECT_EQ(b.p.cursor.cursorX, stop ? last : 0) << shape << " " << stop;
        }
    }
}

// ---- acceleration ---------------------------------------------------------------------

TEST(CursorMove, EachWaitingRepeatDoublesTheDistance) {
    for (int keys = 1; keys <= 4; ++keys) {
        CursorBench b(1);
        b.placeCursor(100, 50);
        drawCursor(b.p);
        // The first key sets the target and cursorMove uses up the waiting repeats, each doubling
        // the way from the start: 101, 102, 104, 108 for one to four keys.
        b.padKeys(std::vector<std::string>(static_cast<size_t>(keys), keyRight));
        EXPECT_EQ(b.p.cursor.cursorX, 100 + (1 << (keys - 1))) << keys;
        EXPECT_TRUE(b.machine.keyboard.empty()) << "the repeats are consumed";
    }
}

TEST(CursorMove, VerticalRepeatsDoubleTheRowDistance) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    // A step of half a row shows that the doubling works on the fractional row: 50.5, 51, 52.
    b.p.cursor.stepY = 0.5f;
    b.padKeys({keyDown, keyDown, keyDown});
    EXPECT_FLOAT_EQ(b.p.cursor.cursorY, 52.0f);  // 0.5, 1, 2
}

TEST(CursorMove, SteadyModeAndMacrosDoNotAccelerate) {
    for (int variant = 0; variant < 3; ++variant) {
        CursorBench b(1);
        b.placeCursor(100, 50);
        if (variant == 0) b.p.cursor.steadyMode = 1;
        if (variant == 1) b.p.macro.recording = 1;
        if (variant == 2) {
            // A macro plays; its player hands over the keys the test types.
            b.p.loop.playbackState = 1;
            // Stands in for the macro player: during playback the key text comes from this hook,
            // so without it the typed keys would never reach the reader.
            b.hooks.readMacroItemHook = [](Program& q) { q.key.keyText = q.machine.waitKey(); };
        }
        // Only the first key moves the cursor. The other two must stay in the keyboard buffer, to
        // be read later as keys of their own.
        b.padKeys({keyRight, keyRight, keyRight});
        EXPECT_EQ(b.p.cursor.cursorX, 101) << variant;
        EXPECT_FALSE(b.machine.keyboard.empty()) << variant;
    }
}

TEST(CursorMove, AnotherWaitingKeyIsDropped) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    // The "a" is taken from the buffer to be compared, does not match and ends the doubling; the
    // last key is not looked at.
    b.padKeys({keyRight, "a", keyRight});
    EXPECT_EQ(b.p.cursor.cursorX, 101);
    EXPECT_EQ(b.machine.keyboard.pop(), keyRight);  // only the first key after it went
    EXPECT_TRUE(b.machine.keyboard.empty());
}

TEST(CursorMove, DoubledTargetIsHeldByTheEdgesAgain) {
    // From 318 in stop mode: 319, then 320 stops at 319, then 2 x 319 - 318 = 320 again.
    CursorBench b(1);
    b.placeCursor(318, 50);
    toggleEdges(b.p);
    // The edge has to be applied after every doubling, not just once for the first target, or the
    // last repeat would leave the cursor off the screen.
    b.padKeys({keyRight, keyRight, keyRight});
    EXPECT_EQ(b.p.cursor.cursorX, 319);
}

// ---- measurement and the polar move ---------------------------------------------------

TEST(CursorMove, MeasuresDistanceAndClockwiseAngleFromTheMark) {
    struct Case {
        int dx;
        Real dy, aspect;
        int radius;
        float degrees;
    };
    // The radius is a whole number: 30 and 30 give 42.43, kept as 42. Rows are multiplied by the
    // aspect first, so 10 rows at aspect 2 count as 20. With the cursor on the mark both radius
    // and angle are 0.
    const Case cases[] = {
        {30, 0, 1, 30, 0},      {0, 30, 1, 30, 90},  {0, -30, 1, 30, 270},
        {-30, 0, 1, 30, 180},   {30, 30, 1, 42, 45}, {30, -30, 1, 42, 315},
        {-30, -30, 1, 42, 225}, {0, 10, 2, 20, 90},  {0, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        CursorBench b(1);
        b.placeCursor(100, 100);
        b.p.cursor.aspect = c.aspect;
        b.p.cursor.targetX = static_cast<Int>(100 + c.dx);
        b.p.cursor.targetY = 100 + c.dy;
        cursorMove(b.p);
        EXPECT_EQ(b.p.cursor.polarRadius, c.radius) << c.dx << "," << c.dy;
        // The angle is kept in radians and runs from 0 up to a full turn, so directions above the
        // mark come out as 225 to 315 and not as negative values.
        EXPECT_NEAR(b.p.cursor.polarAngle * b.p.start.degPerRad, c.degrees, 0.01)
            << c.dx << "," << c.dy;
        EXPECT_FLOAT_EQ(b.p.cursor.direction, b.p.cursor.polarAngle);
    }
}

TEST(CursorMove, CommitTakesThePendingAnchorAndClearsThePadIndex) {
    CursorBench b(1);
    b.placeCursor(100, 100);
    // A pending anchor unlike the current one shows that the move itself carries it over, although
    // only the cursor's target was changed.
    b.p.cursor.pendingAnchorX = 7;
    b.p.cursor.pendingAnchorY = 8;
    b.p.key.padIndex = 7;
    b.p.cursor.targetX = 120;
    cursorMove(b.p);
    EXPECT_EQ(b.p.cursor.anchorX, 7);
    EXPECT_FLOAT_EQ(b.p.cursor.anchorY, 8);
    EXPECT_EQ(b.p.key.padIndex, 0);
}

TEST(CursorMove, PolarMoveGoesAroundTheMark) {
    CursorBench b(1);
    b.placeCursor(100, 100);
    b.p.cursor.polarRadius = 30;
    b.p.cursor.aspect = 2;
    b.p.cursor.polarAngle = b.p.start.piValue / 2;  // straight down: 30 / aspect rows
    // The row is 100 + 30 / 2 = 115. Measured back with the aspect, 15 rows count as 30 again, so
    // the radius survives the move.
    polarMove(b.p);
    EXPECT_EQ(b.p.cursor.cursorX, 100);
    EXPECT_NEAR(b.p.cursor.cursorY, 115, 1e-4);
    EXPECT_EQ(b.p.cursor.polarRadius, 30);
    b.p.cursor.polarAngle = b.p.start.piValue;  // to the left
    // Starts from the mark and not from the cursor's last place at (100, 115), which gives column
    // 100 - 30 = 70 and row 100. The tolerance allows for the sine of a rounded pi.
    polarMove(b.p);
    EXPECT_EQ(b.p.cursor.cursorX, 70);
    EXPECT_NEAR(b.p.cursor.cursorY, 100, 1e-4);
}

// ---- restore --------------------------------------------------------------------------

TEST(RestorePicture, WithNothingShownOnlyTheCursorIsDrawnAgain) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    // A pixel missing from the reference copy: it survives only if the picture is not copied back.
    b.machine.video.setPixel(5, 5, 2);
    b.p.block.blockShown = 1;
    restorePicture(b.p);
    EXPECT_EQ(b.px(100, 50), 3);
    EXPECT_EQ(b.px(5, 5), 2);
    EXPECT_EQ(b.p.block.blockShown, 0);
}

TEST(RestorePicture, WithAToolActiveThePictureIsPutBack) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    b.p.loop.toolMode = ToolMode::rectangle;
    b.p.block.blockShown = 1;
    // The same pixel now has to vanish, since an active tool makes the restore copy the whole
    // reference picture over the screen.
    b.machine.video.setPixel(5, 5, 2);  // the reference copy (never taken) is empty
    restorePicture(b.p);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);
    EXPECT_EQ(b.px(5, 5), 0);
    // Here the cursor is not drawn again, in contrast to the restore with no tool active.
    EXPECT_EQ(b.px(100, 50), 0);
    EXPECT_EQ(b.p.block.blockShown, 0);
}

}  // namespace
}  // namespace korv
