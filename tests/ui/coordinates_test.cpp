/*
 * Drives the coordinate readout of text row 25 and the nudging of the anchor through a
 * CursorBench, then compares text cells and cursor state with values worked out by hand. The
 * readout tests put cursor, mark and anchor on one point, set a new target and let cursorMove do
 * the measuring and printing. The nudge tests set a pending anchor by hand and call nudgeAnchor,
 * which decides from the tool mode whether the mark follows. Each case builds a fresh bench, so no
 * screen text or edge setting carries over.
 */
#include "ui/coordinates.h"

#include <gtest/gtest.h>

#include "ui/cursor.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;

// A move of the cursor to (x, y) with the mark at (markX, markY).
void moveFromMark(CursorBench& b, int markX, Real markY, int x, Real y) {
    // Sets the target as well, so the new target has to be written after this call or it would be
    // lost.
    b.placeCursor(markX, markY);
    b.p.cursor.targetX = static_cast<Int>(x);
    b.p.cursor.targetY = y;
    cursorMove(b.p);
}

TEST(ShowCoordinates, ColumnAndRowInUserUnits) {
    struct Case {
        Real unitScale;
        const char* coordFormat;  // as the bottom line derives it from 320 / unitScale
        const char* shown;
    };
    // 320 / 1 -> " 320": four characters, the point at position 5; 320 / 10 -> " 32".
    for (Case c : {Case{1, "####.#", " 100.0  50.0"}, Case{10, "###.##", " 10.00  5.00"}}) {
        // With scale 10 the position (100, 50) reads 10 and 5. Both formats are six characters
        // wide, so the two numbers fill columns 1 to 12 whichever is in use.
        CursorBench b(1);
        b.p.units.unitScale = c.unitScale;
        b.p.units.coordFormat = c.coordFormat;
        moveFromMark(b, 100, 50, 100, 50);
        EXPECT_EQ(b.row25(1, 12), c.shown) << c.unitScale;
        EXPECT_FLOAT_EQ(b.p.units.shownX, 100 / c.unitScale);
    }
}

TEST(ShowCoordinates, DistanceWithTheUnitAndTheAngleFillColumns13To28) {
    struct Case {
        int markX;
        Real markY;
        const char* label;
        const char* distanceAndAngle;
    };
    // Seven columns of distance, two of unit and seven of angle make the 16 characters. Rows grow
    // downwards, so a cursor below the mark is at 90 degrees and one above it at 270.
    const Case cases[] = {
        {70, 50, "  ", "  30.00     0.00"},    // 30 to the right
        {100, 20, "cm", "  30.00cm  90.00"},   // 30 rows below the mark
        {100, 80, "mm2", "  30.00mm 270.00"},  // above; only two letters of the unit
    };
    for (const Case& c : cases) {
        CursorBench b(1);
        b.p.units.unitLabel = c.label;
        moveFromMark(b, c.markX, c.markY, 100, 50);
        EXPECT_EQ(b.row25(13, 16), c.distanceAndAngle) << c.label;
        // The readout ends at column 28; a third unit letter let through would push the angle into
        // these cells.
        EXPECT_EQ(b.row25(29, 2), "  ");
    }
}

TEST(ShowCoordinates, DistanceIsInUserUnits) {
    CursorBench b(1);
    b.p.units.unitScale = 10;
    b.p.units.coordFormat = "###.##";
    moveFromMark(b, 70, 50, 100, 50);
    // 30 pixels / 10 = 3, shown with one decimal more than the coordinate format has.
    EXPECT_EQ(b.row25(13, 9), "  3.000  ");
}

TEST(ShowCoordinates, OriginsOfTheWorkModeAndTheAspect) {
    CursorBench b(1);
    b.p.screen.workMode = 2;
    // Work mode 2 picks index 2 of both arrays. X is 100 + 5 = 105; Y is 50 x 2 - 10 = 90, so the
    // aspect is applied before the origin is added.
    b.p.units.originX = {0, 1, 5, 3};
    b.p.units.originY = {0, 1, -10, 3};
    b.p.cursor.aspect = 2;
    b.placeCursor(100, 50);
    shownCoordinates(b.p);
    EXPECT_FLOAT_EQ(b.p.units.shownX, 105);
    EXPECT_FLOAT_EQ(b.p.units.shownY, 90);
}

TEST(ShowCoordinates, NothingIsShownWhenSwitchedOffOrDuringFastPlayback) {
    for (int variant = 0; variant < 2; ++variant) {
        CursorBench b(1);
        // Text placed in the readout's own cells beforehand shows whether the move wrote there at
        // all, even blanks.
        b.machine.console.locate(25, 1);
        b.machine.console.print("KEEP THIS");
        if (variant == 0)
            b.p.units.coordinatesOff = -1;
        else
            b.p.loop.playbackState = 2;
        moveFromMark(b, 70, 50, 100, 50);
        EXPECT_EQ(b.row25(1, 12), "KEEP THIS   ") << variant;
        EXPECT_EQ(b.p.cursor.polarRadius, 30) << "still measured";
    }
}

// ---- the anchor nudge -----------------------------------------------------------------

TEST(NudgeAnchor, DigitFiveMakesTheAnchorTheMark) {
    CursorBench b(1);
    b.placeCursor(100, 50);
    b.p.cursor.anchorX = b.p.cursor.pendingAnchorX = 80;  // digit 5 moves nothing
    // The mark moves from 100 to 80 while the cursor stays, so the distance is measured anew as
    // 100 - 80 = 20.
    nudgeAnchor(b.p);
    EXPECT_EQ(b.p.cursor.markX, 80);
    EXPECT_FLOAT_EQ(b.p.cursor.markY, 50);
    EXPECT_EQ(b.p.cursor.cursorX, 100);
    EXPECT_EQ(b.p.cursor.polarRadius, 20);
    EXPECT_EQ(b.row25(1, 28), " 100.0  50.0  20.00     0.00");
}

TEST(NudgeAnchor, DigitNineMovesTheRectangleCornerRightAndUp) {
    CursorBench b(1);
    b.placeCursor(120, 80);
    b.p.cursor.anchorX = 100;
    b.p.cursor.anchorY = 100;
    b.p.loop.toolMode = ToolMode::rectangle;
    b.p.cursor.pendingAnchorX = 101;  // one step right, one step up
    b.p.cursor.pendingAnchorY = 99;
    nudgeAnchor(b.p);
    EXPECT_EQ(b.p.cursor.anchorX, 101);
    EXPECT_FLOAT_EQ(b.p.cursor.anchorY, 99);
    EXPECT_EQ(b.p.cursor.markX, 101);
    EXPECT_FLOAT_EQ(b.p.cursor.markY, 99);
    EXPECT_EQ(b.p.cursor.cursorX, 120);
    EXPECT_FLOAT_EQ(b.p.cursor.cursorY, 80);
    EXPECT_EQ(b.p.cursor.polarRadius, 27);  // (19, -19): 26.87
}

TEST(NudgeAnchor, AnAnchorPastAnEdgeTakesTheEdgeValue) {
    struct Case {
        bool stop;
        int mode, shape, x;
        Real y;
        int wantX;
        Real wantY;
    };
    const Case cases[] = {
        {false, 1, 0, 320, 50, 0, 50},   {true, 1, 0, 320, 50, 319, 50},
        {false, 1, 0, -1, 50, 319, 50},  {true, 1, 0, -1, 50, 0, 50},
        {false, 1, 0, 10, -1, 10, 191},  {true, 1, 0, 10, 192, 10, 191},
        {false, 2, 1, 639, 50, 639, 50},  // the right margin of the arrow does not apply
    };
    for (const Case& c : cases) {
        CursorBench b(c.mode);
        b.placeCursor(100, 100);
        b.p.cursor.cursorShape = static_cast<Int>(c.shape);
        if (c.stop) toggleEdges(b.p);
        // Drawing first lets the shape set the right margin, so the last case really runs against
        // an arrow margin of 2, which would hold a cursor at 638.
        drawCursor(b.p);
        b.p.loop.toolMode = ToolMode::rectangle;
        b.p.cursor.pendingAnchorX = static_cast<Int>(c.x);
        b.p.cursor.pendingAnchorY = c.y;
        nudgeAnchor(b.p);
        EXPECT_EQ(b.p.cursor.anchorX, c.wantX) << c.stop << " " << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(b.p.cursor.anchorY, c.wantY) << c.stop << " " << c.x << "," << c.y;
    }
}

TEST(NudgeAnchor, CircleCentreMovesAndKeepsItsRadius) {
    CursorBench b(1);
    b.placeCursor(100, 100);
    b.p.cursor.markX = 90;
    b.p.cursor.polarRadius = 10;
    b.p.loop.toolMode = ToolMode::circle;
    b.p.cursor.pendingAnchorX = 101;  // digit 6
    // Unlike the rectangle, the circle leaves the mark at 90. Measuring from the moved anchor
    // would give 1 instead of the radius 10.
    nudgeAnchor(b.p);
    EXPECT_EQ(b.p.cursor.anchorX, 101);
    EXPECT_EQ(b.p.cursor.markX, 90);
    EXPECT_EQ(b.p.cursor.polarRadius, 10);
    EXPECT_EQ(b.row25(13, 9), "  10.00  ");
}

}  // namespace
}  // namespace korv
