#include "tools/boxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/stages.h"
#include "store/reference_copy.h"
#include "tools/group_entries.h"
#include "ui/cursor.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;

// A program in a graphics mode whose picture (empty unless a test draws first) is kept
// as the reference copy, the cursor drawn as the main loop leaves it.
struct BoxBench : CursorBench {
    explicit BoxBench(int mode = 1) : CursorBench(mode) {}

    void keep() { takeReferenceCopy(p); }

    // The pending rectangle from the anchor (ax, ay) to the cursor (cx, cy), with the
    // rectangle preview running as after the group key.
    void rectangle(int ax, Real ay, int cx, Real cy) {
        placeCursor(cx, cy);
        p.cursor.anchorX = static_cast<Int>(ax);
        p.cursor.anchorY = ay;
        p.loop.toolMode = ToolMode::rectangle;
    }

    Stage enter(int state, const std::string& key) {
        p.tools.boxState = static_cast<Int>(state);
        p.tools.groupKey = key;
        return boxGroup(p);
    }

    // Pixels of colour c inside (x0, y0)-(x1, y1) as "x,y" texts.
    std::vector<std::string> withColour(int c, int x0, int y0, int x1, int y1) const {
        std::vector<std::string> out;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (px(x, y) == c) out.push_back(std::to_string(x) + "," + std::to_string(y));
        return out;
    }
};

// Every pixel inside the outer rectangle and outside the inner one, row by row.
std::vector<std::string> ring(int ox0, int oy0, int ox1, int oy1, int ix0, int iy0, int ix1,
                              int iy1) {
    std::vector<std::string> out;
    for (int y = oy0; y <= oy1; ++y)
        for (int x = ox0; x <= ox1; ++x)
            if (x < ix0 || x > ix1 || y < iy0 || y > iy1)
                out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

TEST(PenOffsets, WidthsOneOneTwoThree) {
    struct Case {
        int mode, width, low, high, lowY, highY;
    };
    // Columns: trunc((1 - w) / 2) .. round((w - 1) / 2); rows the same divided by the mode.
    const Case cases[] = {{1, 0, 0, 0, 0, 0},   {1, 1, 0, 0, 0, 0}, {1, 2, 0, 1, 0, 1},
                          {1, 3, -1, 1, -1, 1}, {2, 2, 0, 1, 0, 1}, {2, 3, -1, 1, -1, 1}};
    for (const Case& c : cases) {
        BoxBench b(c.mode);
        b.p.screen.screenMode = static_cast<Int>(c.mode);
        b.p.pen.penWidth = static_cast<Int>(c.width);
        PenOffsets o = penOffsets(b.p);
        EXPECT_EQ(o.low, c.low) << c.mode << " " << c.width;
        EXPECT_EQ(o.high, c.high) << c.mode << " " << c.width;
        EXPECT_EQ(o.lowY, c.lowY) << c.mode << " " << c.width;
        EXPECT_EQ(o.highY, c.highY) << c.mode << " " << c.width;
    }
}

TEST(Boxes, ThickFrameGrowsOutwardsOnePixelAcrossAndOnePerModeDown) {
    struct Case {
        int mode;
        std::vector<std::string> frame;
    };
    // Pen 3 from (10,10) to (20,15): outlines i = 0..2, rows grown by i \ mode.
    const Case cases[] = {{1, ring(8, 8, 22, 17, 11, 11, 19, 14)},
                          {2, ring(8, 9, 22, 16, 11, 11, 19, 14)}};
    for (const Case& c : cases) {
        BoxBench b(c.mode);
        b.p.pen.penWidth = 3;
        b.keep();
        b.rectangle(20, 15, 10, 10);          // anchor bottom right: normalised first
        b.machine.video.setPixel(40, 40, 1);  // a preview leftover, not in the reference
        EXPECT_EQ(b.enter(1, "r"), Stage::commandEnd);
        EXPECT_EQ(b.withColour(1, 0, 0, 60, 60), c.frame) << "mode " << c.mode;
        EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);
    }
}

TEST(Boxes, PenWidthZeroDrawsNoFrame) {
    for (const char* key : {"r", "R"}) {
        BoxBench b;
        b.p.pen.penWidth = 0;
        b.machine.video.setPixel(15, 12, 2);
        b.keep();
        b.rectangle(10, 10, 20, 15);
        b.enter(1, key);
        EXPECT_EQ(b.setPixels(0, 0, 60, 60), std::vector<std::string>{"15,12"}) << key;
    }
}

TEST(Boxes, AltRFillsTheRectangleInTheDrawingColour) {
    BoxBench b;
    b.p.pen.drawColour = 2;
    b.keep();
    b.rectangle(14, 12, 11, 10);
    b.enter(1, std::string{'\0', 19});
    EXPECT_EQ(b.withColour(2, 0, 0, 40, 40), ring(11, 10, 14, 12, 1, 1, 0, 0));

    BoxBench one;
    one.keep();
    one.rectangle(30, 40, 30, 40);
    one.enter(1, std::string{'\0', 19});
    EXPECT_EQ(one.setPixels(0, 0, 60, 60), std::vector<std::string>{"30,40"});
}

TEST(Boxes, CapitalRLaysTheFrameOverThePicture) {
    BoxBench b;
    b.p.pen.penWidth = 2;
    b.machine.video.setPixel(10, 10, 2);   // under the frame: 2 OR 1
    b.machine.video.setPixel(15, 12, 2);   // inside: kept
    b.machine.video.setPixel(100, 50, 3);  // elsewhere: kept
    b.keep();
    b.rectangle(10, 10, 20, 15);
    EXPECT_EQ(b.enter(1, "R"), Stage::commandEnd);
    // Pen 2 in mode 1: outlines (10,10)-(20,15) and (9,9)-(21,16).
    std::vector<std::string> frame = ring(9, 9, 21, 16, 11, 11, 19, 14);
    frame.erase(std::find(frame.begin(), frame.end(), "10,10"));
    EXPECT_EQ(b.withColour(1, 0, 0, 60, 60), frame);
    EXPECT_EQ(b.px(10, 10), 3);
    EXPECT_EQ(b.px(15, 12), 2);
    EXPECT_EQ(b.px(100, 50), 3);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::none);
}

TEST(Boxes, CapitalRAtTheScreenEdgesIsCutToTheScreen) {
    BoxBench b;
    b.p.pen.penWidth = 3;
    b.keep();
    b.rectangle(300, 180, 319, 191);
    EXPECT_EQ(b.enter(1, "R"), Stage::commandEnd);
    EXPECT_EQ(b.px(298, 178), 1);  // outer outline's corner
    EXPECT_EQ(b.px(319, 185), 1);  // right edge: the outlines past it are clipped
    EXPECT_EQ(b.px(310, 193), 1);  // outer bottom line below the drawing area
    EXPECT_EQ(b.px(310, 185), 0);
}

TEST(Polygon, SquareOnItsCornerHasItsVerticesOnTheAxes) {
    BoxBench b;
    b.p.pen.polygonSides = 4;
    b.p.pen.drawColour = 3;
    b.keep();
    b.placeCursor(110, 100);
    b.p.cursor.anchorX = 100;
    b.p.cursor.anchorY = 100;
    b.p.cursor.polarRadius = 10;
    b.p.cursor.polarAngle = 0;
    b.p.loop.toolMode = ToolMode::polygon;
    EXPECT_EQ(b.enter(3, "p"), Stage::commandEnd);
    // Four diagonal sides between (110,100), (100,110), (90,100), (100,90).
    std::vector<std::string> diamond;
    for (int y = 90; y <= 110; ++y)
        for (int x = 90; x <= 110; ++x)
            if (std::abs(x - 100) + std::abs(y - 100) == 10)
                diamond.push_back(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(b.withColour(3, 80, 80, 120, 120), diamond);
    EXPECT_EQ(b.setPixels(80, 80, 120, 120).size(), diamond.size());
    EXPECT_EQ(b.p.cursor.lastAnchorX, 100);
}

TEST(Polygon, ThickPenRepeatsTheFigureAtEveryOffset) {
    BoxBench b;
    b.p.pen.polygonSides = 4;
    b.p.pen.penWidth = 2;
    b.keep();
    b.placeCursor(100, 110);
    b.p.cursor.anchorX = 100;
    b.p.cursor.anchorY = 100;
    b.p.cursor.polarRadius = 10;
    b.p.cursor.polarAngle = 3.141592f / 2;  // straight down: the first vertex is (100,110)
    b.p.loop.toolMode = ToolMode::polygon;
    b.enter(3, "p");
    std::vector<std::string> expected;
    for (int y = 80; y <= 120; ++y)
        for (int x = 80; x <= 120; ++x)
            for (int ox = 0; ox <= 1; ++ox) {
                bool hit = false;
                for (int oy = 0; oy <= 1; ++oy)
                    hit = hit || std::abs(x - ox - 100) + std::abs(y - oy - 100) == 10;
                if (hit) {
                    expected.push_back(std::to_string(x) + "," + std::to_string(y));
                    break;
                }
            }
    EXPECT_EQ(b.setPixels(80, 80, 120, 120), expected);
}

TEST(Polygon, NoSidesDrawsOnlyTheFirstVertex) {
    BoxBench b;
    b.p.pen.polygonSides = 0;
    b.keep();
    b.placeCursor(130, 100);
    b.p.cursor.anchorX = 100;
    b.p.cursor.anchorY = 100;
    b.p.cursor.polarRadius = 30;
    b.p.loop.toolMode = ToolMode::polygon;
    b.enter(3, "p");
    EXPECT_EQ(b.setPixels(0, 0, 200, 150), std::vector<std::string>{"130,100"});
}

TEST(DotGrid, DotsEverySpacingPixelsWithThePenSquare) {
    BoxBench b;
    b.p.pen.penWidth = 2;
    b.p.figure.dotSpacing = 4;
    b.p.cursor.anchorX = 10;
    b.p.cursor.anchorY = 10;
    b.p.cursor.blockRight = 20;
    b.p.cursor.blockBottom = 15;
    dotGrid(b.p);
    std::vector<std::string> expected;
    for (int y : {10, 11, 14, 15})
        for (int x : {10, 11, 14, 15, 18, 19})
            expected.push_back(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(b.setPixels(0, 0, 40, 40), expected);
}

// A pen far wider than the spacing: the dots' squares merge into one block, which is drawn
// at once instead of pixel by pixel thousands of times over.  Pen 101 in mode 1 reaches
// 50 either way across and 50 rows up and down (the square of offsets -50..50).
TEST(DotGrid, WidePenOnACloseGridIsOneBlockQuickly) {
    BoxBench b;
    b.p.pen.penWidth = 101;
    b.p.figure.dotSpacing = 2;
    b.p.cursor.anchorX = 100;
    b.p.cursor.anchorY = 60;
    b.p.cursor.blockRight = 200;
    b.p.cursor.blockBottom = 120;
    const auto began = std::chrono::steady_clock::now();
    dotGrid(b.p);
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2));
    int wrong = 0;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 50 && x <= 250 && y >= 10 && y <= 170;
            wrong += (b.machine.video.pixel(x, y) == 1) != inside;
        }
    EXPECT_EQ(wrong, 0);
    // The last point set is the last dot (200, 120) with the last offset (50, 50): a line
    // drawn on from it starts there.
    b.machine.graphics.lineTo({250, 180}, 2);
    EXPECT_EQ(b.machine.video.pixel(250, 175), 2);
}

TEST(DotGrid, SpacingWiderThanTheRectangleLeavesTheCornerDot) {
    BoxBench b;
    b.p.figure.dotSpacing = 8;
    b.p.cursor.anchorX = 50;
    b.p.cursor.anchorY = 60;
    b.p.cursor.blockRight = 55;
    b.p.cursor.blockBottom = 64;
    dotGrid(b.p);
    EXPECT_EQ(b.setPixels(0, 0, 100, 100), std::vector<std::string>{"50,60"});
}

TEST(Outline, MarksTheBorderOfAShapeAgainstTheBackground) {
    BoxBench b;
    b.p.pen.drawColour = 2;
    b.p.pen.secondColour = 0;
    for (int y = 12; y <= 14; ++y)
        for (int x = 12; x <= 14; ++x) b.machine.video.setPixel(x, y, 1);
    b.keep();
    b.rectangle(10, 10, 20, 20);
    EXPECT_EQ(b.enter(4, "o"), Stage::commandEnd);
    EXPECT_EQ(b.withColour(2, 0, 0, 40, 40), ring(12, 12, 14, 14, 13, 13, 13, 13));
    EXPECT_EQ(b.px(13, 13), 1);
}

TEST(Outline, AShapeOnTheLastRowMarksAboveTheNextColumn) {
    BoxBench b;
    b.p.pen.drawColour = 3;
    b.machine.video.setPixel(12, 20, 1);
    b.keep();
    b.rectangle(10, 10, 20, 20);
    b.enter(4, "o");
    // Column pass: (12,20) follows background and is marked; column 13 begins with
    // background while the shape flag is still set, so (13,9) above it is marked.  The
    // row pass marks (12,20) again, where the shape starts and where it ends.
    EXPECT_EQ(b.withColour(3, 0, 0, 40, 40), (std::vector<std::string>{"13,9", "12,20"}));
}

// The group's menu: keys typed one per wait.
struct GroupBench : BoxBench {
    Stage keys(const std::vector<std::string>& typed) {
        for (const std::string& k : typed) host.onWait.push_back({k});
        return boxGroup(p);
    }
};

TEST(BoxGroup, TwoPointKeysSetTheAnchorAndWait) {
    struct Case {
        std::string key;
        int state;
    };
    const Case cases[] = {{"r", 1}, {"R", 1}, {std::string{'\0', 19}, 1},
                          {"s", 2}, {"S", 2}, {"o", 4}};
    for (const Case& c : cases) {
        GroupBench b;
        b.p.msg.promptText[10] = "Enter at 2nd corner";
        b.placeCursor(40, 30);
        b.p.cursor.anchorX = 0;
        drawCursor(b.p);
        b.keys({c.key});
        EXPECT_EQ(b.p.tools.boxState, c.state);
        EXPECT_EQ(b.p.tools.groupKey, c.key);
        EXPECT_EQ(b.p.loop.toolMode, ToolMode::rectangle);
        EXPECT_EQ(b.p.loop.commandGroup, 2);
        EXPECT_EQ(b.p.cursor.anchorX, 40);
        EXPECT_EQ(b.p.cursor.markY, 30);
        EXPECT_EQ(b.p.status.statusText, "Enter at 2nd corner");
        EXPECT_EQ(b.setPixels(0, 0, 100, 100), std::vector<std::string>{}) << "cursor taken off";
    }
}

TEST(BoxGroup, AKeyNotInTheGroupShowsTheMenuAgain) {
    GroupBench b;
    b.keys({"z", "q", "o"});
    EXPECT_EQ(b.p.tools.boxState, 4);
    EXPECT_EQ(b.p.tools.groupKey, "o");
}

TEST(BoxGroup, PolygonKeyAsksTheSides) {
    GroupBench b;
    b.p.msg.promptText[45] = "Move to a corner, Enter";
    b.p.preview.polygonRadius = 7;
    b.placeCursor(60, 70);
    drawCursor(b.p);
    b.keys({"p", "6", "\r"});
    EXPECT_EQ(b.p.tools.boxState, 3);
    EXPECT_EQ(b.p.loop.toolMode, ToolMode::polygon);
    EXPECT_EQ(b.p.pen.polygonSides, 6);
    EXPECT_EQ(b.p.preview.polygonRadius, 0);
    EXPECT_EQ(b.p.cursor.anchorX, 60);
    EXPECT_EQ(b.p.cursor.markX, 60);
    EXPECT_EQ(b.p.status.statusText, "Move to a corner, Enter");
}

TEST(BoxGroup, PendingStateRunsItsHandlerAtOnce) {
    GroupBench b;
    b.keep();
    b.rectangle(10, 10, 12, 12);
    b.p.tools.boxState = 1;
    b.p.tools.groupKey = "r";
    EXPECT_EQ(b.keys({}), Stage::commandEnd);  // no menu: no key is read
    EXPECT_EQ(b.px(11, 10), 1);
}

TEST(DotGrid, SpacingFromTheMenu) {
    struct Case {
        std::vector<std::string> keys;
        int spacing;
    };
    const Case cases[] = {
        {{"d"}, 2},
        {{"m"}, 4},
        {{"l"}, 6},
        {{"\r"}, 6},
        {{"z"}, 6},
        {{"c", "\r"}, 8},
        {{"c", "1", "2", "\r"}, 12},
        {{"c", "0", "\r"}, 1},
    };
    for (const Case& c : cases) {
        GroupBench b;
        b.keep();
        b.rectangle(10, 10, 40, 40);
        b.p.tools.boxState = 2;
        b.p.tools.groupKey = "s";
        EXPECT_EQ(b.keys(c.keys), Stage::commandEnd);
        EXPECT_EQ(b.p.figure.dotSpacing, c.spacing) << c.keys[0];
        EXPECT_EQ(b.px(10, 10), 1);
        EXPECT_EQ(b.px(10 + c.spacing, 10 + c.spacing), 1) << c.keys[0];
        if (c.spacing > 1) {
            EXPECT_EQ(b.px(11, 10), 0) << c.keys[0];
        }
    }
}

TEST(DotGrid, CapitalSWithPenZeroKeepsTheDotsOnTheRectanglesEdges) {
    GroupBench b;
    b.p.pen.penWidth = 0;
    b.keep();
    b.rectangle(10, 10, 14, 12);
    b.p.tools.boxState = 2;
    b.p.tools.groupKey = "S";
    b.keys({"d"});
    EXPECT_EQ(b.setPixels(0, 0, 40, 40),
              (std::vector<std::string>{"10,10", "12,10", "14,10", "10,12", "12,12", "14,12"}));
}

TEST(DotGrid, CapitalSLaysTheDotsOverThePicture) {
    GroupBench b;
    b.p.pen.drawColour = 1;
    b.machine.video.setPixel(14, 10, 2);    // under a dot: 2 OR 1
    b.machine.video.setPixel(200, 100, 2);  // elsewhere: kept
    b.keep();
    b.rectangle(10, 10, 20, 14);
    b.p.tools.boxState = 2;
    b.p.tools.groupKey = "S";
    b.keys({"m"});
    std::vector<std::string> dots;
    for (int y : {10, 14})
        for (int x : {10, 14, 18})
            if (!(x == 14 && y == 10)) dots.push_back(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(b.withColour(1, 0, 0, 60, 60), dots);
    EXPECT_EQ(b.px(14, 10), 3);
    EXPECT_EQ(b.px(200, 100), 2);
}

}  // namespace
}  // namespace korv
