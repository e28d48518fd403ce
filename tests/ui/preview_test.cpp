#include "ui/preview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "support/pcbasic.h"
#include "ui/cursor.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using testing::Bytes;
using testing::CursorBench;

constexpr float pi = 3.141592f, twoPi = 2 * 3.141592f;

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

// A tool waits with its anchor (and the mark) at (x, y): the old figure is drawn in
// colour 2, the new one in colour 1.
struct ToolBench : CursorBench {
    ToolBench(int mode, int toolMode, int x, Real y) : CursorBench(mode) {
        placeCursor(x, y);
        p.loop.toolMode = static_cast<ToolMode>(toolMode);
        p.pen.drawColour = 1;
        p.pen.secondColour = 2;
        p.units.coordinatesOff = 1;  // row 25 stays empty for the comparisons
    }
};

// A number as BASIC text that reads back as the same single.
std::string basicNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Video memory after the statements ran in SCREEN `mode` of the reference interpreter.
Bytes referenceScreen(int mode, const std::vector<std::string>& statements) {
    std::string program = "10 SCREEN " + std::to_string(mode) + "\n";
    int line = 20;
    for (const std::string& s : statements) program += std::to_string(line++) + " " + s + "\n";
    program += std::to_string(line) + " DEF SEG=&HB800: BSAVE \"OUT.PIC\",0,16384\n";
    auto files = testing::runPcbasic(program);
    return files.count("OUT.PIC") ? testing::videoFromBsave(files["OUT.PIC"]) : Bytes{};
}

void expectScreen(const CursorBench& b, const Bytes& want) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "no reference interpreter";
    ASSERT_EQ(want.size(), 16384u) << "the reference interpreter gave no screen";
    int differing = 0, first = -1;
    for (size_t i = 0; i < want.size(); ++i) {
        if (b.machine.video.bytes[i] == want[i]) continue;
        if (first < 0) first = static_cast<int>(i);
        ++differing;
    }
    EXPECT_EQ(differing, 0) << "first differing byte at offset " << first;
}

// ---- State 0 ----

TEST(PlainCursorPreview, MovesTheCursorAndReadsTheColourUnderIt) {
    CursorBench b(1);
    b.placeCursor(100, 50);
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
    b.p.cursor.colourUnderCursor = 4;
    b.p.loop.toolMode = ToolMode::rectangle;
    moveTo(b, 120, 60);
    EXPECT_EQ(b.p.cursor.colourUnderCursor, 0);
}

TEST(OverviewBoxMarker, ShownOnlyWhileTheTargetPointsIntoTheBox) {
    struct Case {
        int menuLevel, group, x;
        Real y;
        bool marker;
    };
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
    EXPECT_TRUE(squareIs(b, 20, 1));
}

// ---- State 8, the rectangle ----

// The pixels of the outline of (x0, y0)-(x1, y1).
std::vector<std::pair<int, int>> outline(int x0, int y0, int x1, int y1) {
    std::vector<std::pair<int, int>> v;
    for (int x = x0; x <= x1; ++x) v.insert(v.end(), {{x, y0}, {x, y1}});
    for (int y = y0; y <= y1; ++y) v.insert(v.end(), {{x0, y}, {x1, y}});
    return v;
}

TEST(RectanglePreview, OldOutlineInSecondColourNewInDrawColour) {
    ToolBench b(1, 8, 10, 10);
    moveTo(b, 20, 15);
    moveTo(b, 25, 18);
    // Painted by hand: first the old outline (10,10)-(20,15) in colour 2, then the new
    // one (10,10)-(25,18) in colour 1 over it; nothing else.
    int want[200][320] = {};
    for (auto [x, y] : outline(10, 10, 20, 15)) want[y][x] = 2;
    for (auto [x, y] : outline(10, 10, 25, 18)) want[y][x] = 1;
    int wrong = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (b.px(x, y) != want[y][x]) ++wrong;
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(b.px(20, 12), 2);
    EXPECT_EQ(b.px(15, 15), 2);
    EXPECT_EQ(b.px(25, 12), 1);
    EXPECT_EQ(b.p.cursor.cursorX, 25);
}

TEST(RectanglePreview, ALineCrossedByOldOutlinesStaysBrokenInSecondColour) {
    ToolBench b(1, 8, 10, 10);
    b.machine.graphics.line({15, 0}, {15, 40}, 3);
    moveTo(b, 20, 15);
    moveTo(b, 30, 25);
    moveTo(b, 35, 30);
    // The old bottom edges at rows 15 and 25 cut the line; the newest bottom at row 30
    // and the top edge at row 10 lie on it in drawColour.
    EXPECT_EQ(b.px(15, 15), 2);
    EXPECT_EQ(b.px(15, 25), 2);
    EXPECT_EQ(b.px(15, 30), 1);
    EXPECT_EQ(b.px(15, 10), 1);
    for (int y : {0, 9, 11, 14, 16, 24, 26, 29, 31, 40}) EXPECT_EQ(b.px(15, y), 3) << y;
}

TEST(RectanglePreview, TheNudgedAnchorDrawsTheNewOutline) {
    ToolBench b(1, 8, 10, 10);
    moveTo(b, 20, 15);
    b.p.cursor.pendingAnchorX = 12;  // as the digit keys move it
    b.p.cursor.pendingAnchorY = 11;
    moveTo(b, 20, 15);
    EXPECT_EQ(b.px(10, 10), 2);  // the old outline from the committed anchor
    EXPECT_EQ(b.px(12, 11), 1);
    EXPECT_EQ(b.px(12, 14), 1);
    EXPECT_EQ(b.p.cursor.anchorX, 12);
}

// ---- State 1, the regular polygon ----

TEST(PolygonPreview, FirstMoveErasesAPolygonOfRadiusZeroThenTheCornersFollowTheAngle) {
    ToolBench b(1, 1, 100, 100);
    b.p.pen.polygonSides = 4;
    b.p.preview.polygonRadius = 0;
    moveTo(b, 110, 100);           // radius 10, first corner at angle 0: a diamond
    EXPECT_EQ(b.px(100, 100), 2);  // the polygon of radius 0: one point in secondColour
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {110, 100}, {100, 110}, {90, 100}, {100, 90}, {105, 105}, {95, 95}})
        EXPECT_EQ(b.px(x, y), 1) << x << "," << y;
    EXPECT_FLOAT_EQ(b.p.preview.polygonRadius, 10);
    moveTo(b, 100, 120);  // radius 20 at 90 degrees; the diamond of radius 10 is painted over
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{110, 100}, {100, 110}, {105, 105}, {95, 95}})
        EXPECT_EQ(b.px(x, y), 2) << x << "," << y;
    for (auto [x, y] :
         std::vector<std::pair<int, int>>{{100, 120}, {80, 100}, {100, 80}, {120, 100}, {110, 110}})
        EXPECT_EQ(b.px(x, y), 1) << x << "," << y;
}

TEST(PolygonPreview, RowsAreDividedByTheAspect) {
    ToolBench b(1, 1, 100, 100);
    b.p.pen.polygonSides = 4;
    b.p.cursor.aspect = 0.5f;
    moveTo(b, 110, 100);  // the corner at 90 degrees lies 10 / 0.5 rows down
    EXPECT_EQ(b.px(100, 120), 1);
    EXPECT_EQ(b.px(100, 80), 1);
}

// ---- States 2, 3 and 10: the circle service, against the reference interpreter ----

std::string circle(int x, int y, double r, int c, double start, double end, double aspect) {
    return "CIRCLE (" + std::to_string(x) + "," + std::to_string(y) + ")," + basicNumber(r) + "," +
           std::to_string(c) + "," + basicNumber(start) + "," + basicNumber(end) + "," +
           basicNumber(aspect);
}

TEST(CirclePreview, OldCircleInSecondColourNewInDrawColourRoundOnTheScreen) {
    ToolBench b(1, 2, 100, 100);
    b.p.cursor.yStepDivisor = 2;  // round-circle aspect 1 / (2 x 1)
    b.p.figure.arcStart = 0;
    b.p.figure.arcEnd = twoPi;
    moveTo(b, 120, 100);
    moveTo(b, 100, 130);
    EXPECT_EQ(b.p.preview.previewRadius, 30);
    expectScreen(b, referenceScreen(1, {circle(100, 100, 0, 2, 0, twoPi, 0.5),
                                        circle(100, 100, 20, 1, 0, twoPi, 0.5),
                                        circle(100, 100, 20, 2, 0, twoPi, 0.5),
                                        circle(100, 100, 30, 1, 0, twoPi, 0.5)}));
}

TEST(EllipsePreview, TouchesTheLinesThroughTheTarget) {
    ToolBench b(2, 3, 200, 100);
    b.p.pen.secondColour = 0;  // the mode has two colours
    b.p.figure.arcRadius = 0;
    b.p.preview.ellipseAspect = 0;
    moveTo(b, 230, 110);  // wider than high: radius 30 across, aspect 10 / 30
    EXPECT_FLOAT_EQ(b.p.figure.arcRadius, 30);
    moveTo(b, 210, 140);  // higher than wide: radius 40 down, aspect 4
    EXPECT_FLOAT_EQ(b.p.preview.ellipseAspect, 4);
    EXPECT_FLOAT_EQ(b.p.figure.arcRadius, 40);
    const double third = 10.0f / 30.0f;
    expectScreen(b, referenceScreen(2, {circle(200, 100, 0, 0, 0, twoPi, 0),
                                        circle(200, 100, 30, 1, 0, twoPi, third),
                                        circle(200, 100, 30, 0, 0, twoPi, third),
                                        circle(200, 100, 40, 1, 0, twoPi, 4)}));
}

TEST(ArcPreview, RadiusFollowsUntilTheFirstPointThenTheEnd) {
    ToolBench b(1, 10, 100, 100);
    ToolState& t = b.p.tools;
    t.curveState = 1;
    b.p.figure.arcStart = 0;
    b.p.figure.arcEnd = twoPi;
    b.p.preview.previewArcEnd = twoPi;
    moveTo(b, 120, 100);
    EXPECT_EQ(b.p.preview.previewRadius, 20);
    // The first Enter fixes the first point: the arc starts where it ends now.
    t.curveState = 2;
    b.p.figure.arcStart = b.p.figure.arcEnd = twoPi - 0;
    moveTo(b, 100, 80);  // straight above: 270 degrees on the screen, 90 for the service
    const float end = twoPi - 3 * pi / 2;
    EXPECT_NEAR(b.p.figure.arcEnd, end, 1e-5);
    EXPECT_EQ(b.p.preview.previewRadius, 20);
    EXPECT_EQ(b.px(100, 80), 2);  // the target dot in drawColour + 1
    expectScreen(b,
                 referenceScreen(1, {"PSET (100,100),2", circle(100, 100, 0, 2, 0, twoPi, 1),
                                     circle(100, 100, 20, 1, 0, twoPi, 1), "PSET (120,100),2",
                                     "PSET (120,100),2", circle(100, 100, 20, 2, twoPi, twoPi, 1),
                                     circle(100, 100, 20, 1, twoPi, end, 1), "PSET (100,80),2"}));
}

// ---- State 9, the sine wave ----

TEST(SinePreview, OnePeriodAcrossAndASinglePointStraightBelow) {
    ToolBench b(1, 9, 50, 100);
    moveTo(b, 54, 90);
    // By hand: f = 2 pi / 4.001; -10 sin(i f) + 100 rounds to 100, 90, 100, 110, 100.
    const std::vector<std::string> period = {"LINE -(51,90)", "LINE -(52,100)", "LINE -(53,110)",
                                             "LINE -(54,100)"};
    auto curve = [&](int c) {
        std::vector<std::string> s = {"PSET (50,100)," + std::to_string(c)};
        for (const std::string& l : period) s.push_back(l + "," + std::to_string(c));
        return s;
    };
    std::vector<std::string> want = {"PSET (50,100),2", "LINE -(50,100),2"};
    for (const std::string& s : curve(1)) want.push_back(s);
    moveTo(b, 50, 130);
    for (const std::string& s : curve(2)) want.push_back(s);
    want.insert(want.end(), {"PSET (50,100),1", "LINE -(50,100),1"});
    EXPECT_EQ(b.px(50, 100), 1);
    EXPECT_EQ(b.px(50, 130), 0);
    EXPECT_EQ(b.px(53, 110), 2);
    expectScreen(b, referenceScreen(1, want));
}

// ---- State 4, the shape's rubber band ----

TEST(ShapeLinePreview, TheLastPointFollowsThePendingAnchorKeepingItsFields) {
    ToolBench b(1, 4, 40, 60);
    ToolState& t = b.p.tools;
    t.curvePointCount = 3;
    b.p.figure.pointX[3] = 40 + 1024 * 2 + 8192;  // colour 2, a dot
    b.p.figure.pointY[3] = 60 + 1024 * 4;         // pen width 5
    b.p.cursor.pendingAnchorX = 45;
    b.p.cursor.pendingAnchorY = 62;
    moveTo(b, 70, 80);
    EXPECT_EQ(b.p.figure.pointX[3], 45 + 1024 * 2 + 8192);
    EXPECT_EQ(b.p.figure.pointY[3], 62 + 1024 * 4);
    EXPECT_EQ(b.px(40, 60), 2);  // the old line from the point to the cursor: one pixel
    EXPECT_EQ(b.px(45, 62), 1);
    EXPECT_EQ(b.px(70, 80), 1);
    moveTo(b, 70, 90);  // the old line now runs from the moved point to (70, 80)
    EXPECT_EQ(b.px(70, 80), 2);
    EXPECT_EQ(b.px(45, 62), 1);  // both lines start at the point: the new one wins
    EXPECT_EQ(b.px(70, 90), 1);
}

TEST(ShapeLinePreview, NothingDuringTheFastestPlayback) {
    ToolBench b(1, 4, 40, 60);
    b.p.tools.curvePointCount = 2;
    b.p.figure.pointX[2] = 40;
    b.p.figure.pointY[2] = 60;
    b.p.loop.playbackState = 5;
    moveTo(b, 70, 80);
    EXPECT_EQ(b.px(40, 60), 0);
    EXPECT_EQ(b.px(70, 80), 0);
    EXPECT_EQ(b.p.cursor.cursorX, 70);
}

// ---- State 5, the brush ----

TEST(BrushPreview, ThePenWidthSpreadsTheLine) {
    struct Case {
        int mode, width;
        int x0, x1, y0, y1;  // the painted rectangle
    };
    // Width 3: column and row offsets -1..1.  Width 2 in mode 2: columns 0..1, rows
    // round(0 / 2) = 0 to round(1 / 2) = 1 (halves away from zero).
    const Case cases[] = {{1, 1, 10, 20, 50, 50}, {1, 3, 9, 21, 49, 51}, {2, 2, 10, 21, 50, 51}};
    for (const Case& c : cases) {
        ToolBench b(c.mode, 5, 10, 50);
        b.p.pen.penWidth = static_cast<Int>(c.width);
        moveTo(b, 20, 50);
        EXPECT_EQ(b.setPixels(0, 40, 40, 60).size(),
                  static_cast<size_t>((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1)))
            << c.width;
        EXPECT_EQ(b.px(c.x0, c.y0), 1) << c.width;
        EXPECT_EQ(b.px(c.x1, c.y1), 1) << c.width;
        moveTo(b, 20, 55);  // the first line stays
        EXPECT_EQ(b.px(c.x0, c.y0), 1) << c.width;
        EXPECT_EQ(b.px(20, 55), 1) << c.width;
        EXPECT_EQ(b.p.cursor.cursorY, 55) << c.width;
    }
}

// ---- States 6, 7 and 11, the block ----

// A block of two pixels side by side in mode 1: colours 2 and 3.
void twoPixelBlock(Program& p) {
    p.images.blockImage.assign(8193, 0);
    p.images.blockImage[0] = 4;
    p.images.blockImage[1] = 1;
    p.images.blockImage[2] = 0xB0;  // 10 11 0000
    p.pen.blockWidth = 4;
    p.pen.blockHeight = 1;
}

TEST(StampPreview, TheBlockKeyChoosesTheAction) {
    struct Case {
        int blockKey, left, right;
    };
    // Block 2, 3 over a background of 1, 1.
    const Case cases[] = {{-50, 2, 3}, {13, 0, 1}, {77, 3, 3}, {109, 3, 2}};
    for (const Case& c : cases) {
        ToolBench b(1, 6, 10, 10);
        twoPixelBlock(b.p);
        b.p.block.blockKey = static_cast<Int>(c.blockKey);
        b.machine.graphics.line({40, 20}, {41, 20}, 1);
        moveTo(b, 40, 20);
        EXPECT_EQ(b.px(40, 20), c.left) << c.blockKey;
        EXPECT_EQ(b.px(41, 20), c.right) << c.blockKey;
        EXPECT_EQ(b.p.cursor.cursorX, 40);
    }
}

TEST(StampPreview, ABlockAcrossTheBottomEdgeSoundsAndTheCursorStays) {
    ToolBench b(1, 6, 10, 10);
    twoPixelBlock(b.p);
    b.p.images.blockImage[1] = b.p.pen.blockHeight = 10;
    b.p.block.blockKey = 109;
    moveTo(b, 10, 191);  // rows 191..200: past the screen
    EXPECT_EQ(b.p.cursor.cursorX, 10);
    EXPECT_EQ(b.p.cursor.cursorY, 10);
    EXPECT_TRUE(b.setPixels(0, 0, 319, 191).empty());
    EXPECT_TRUE(!b.host.audio.empty() || b.machine.sound.entriesQueued() > 0);
    moveTo(b, 10, 20);  // the stamps go on
    EXPECT_EQ(b.px(10, 20), 2);
}

TEST(BlockCursorPreview, MovesWithExclusiveOrAndKeepsThePictureUnder) {
    ToolBench b(1, 7, 10, 10);
    twoPixelBlock(b.p);
    b.machine.graphics.line({0, 10}, {100, 10}, 1);
    b.machine.graphics.put({10, 10}, b.p.images.blockImage, PutAction::xorPixels);
    moveTo(b, 50, 10);
    EXPECT_EQ(b.px(10, 10), 1);  // put back as it was
    EXPECT_EQ(b.px(11, 10), 1);
    EXPECT_EQ(b.px(50, 10), 3);  // 1 XOR 2
    EXPECT_EQ(b.px(51, 10), 2);  // 1 XOR 3
}

TEST(BlockCursorPreview, CarriedWithCapitalATheBlockAlternatesWithTheSpare) {
    ToolBench b(1, 7, 10, 10);
    twoPixelBlock(b.p);
    ImageArray& img = b.p.images.blockImage;
    img[8192] = 4;  // the spare: one pixel pair of colour 1, 1 (word j at 8192 - j)
    img[8191] = 1;
    img[8190] = 0x50;
    b.p.block.blockKey = 'A';
    b.machine.graphics.put({10, 10}, img, PutAction::xorPixels);
    moveTo(b, 30, 10);
    EXPECT_EQ(b.px(10, 10), 0);
    EXPECT_EQ(b.px(30, 10), 1);
    EXPECT_EQ(b.px(31, 10), 1);
    moveTo(b, 50, 10);
    EXPECT_EQ(b.px(30, 10), 0);
    EXPECT_EQ(b.px(50, 10), 2);
    EXPECT_EQ(b.px(51, 10), 3);
}

TEST(HoldBlockInScreen, NarrowsTheHeaderAtTheRightAndBottomEdges) {
    struct Case {
        int mode, widthBits, height, x;
        Real y;
        int wantWidth, wantHeight;
    };
    const Case cases[] = {
        {1, 80, 4, 300, 50, 40, 4},  // 40 pixels at column 300: 20 pixels are left
        {1, 80, 4, 280, 50, 80, 4},  // the cut at 280 leaves the whole width
        {1, 80, 4, 281, 50, 78, 4},
        {2, 64, 8, 600, 185, 40, 7},  // 40 columns and rows 185..191 are left
        {1, 8, 4, 100, 190, 8, 2},
    };
    for (const Case& c : cases) {
        CursorBench b(c.mode);
        b.p.pen.blockWidth = static_cast<Int>(c.widthBits);
        b.p.pen.blockHeight = static_cast<Int>(c.height);
        b.p.cursor.targetX = static_cast<Int>(c.x);
        b.p.cursor.targetY = c.y;
        holdBlockInScreen(b.p);
        EXPECT_EQ(b.p.images.blockImage[0], c.wantWidth) << c.x;
        EXPECT_EQ(b.p.images.blockImage[1], c.wantHeight) << c.x;
        EXPECT_EQ(b.p.pen.blockWidth, c.widthBits);
    }
}

TEST(BlockCursorPreview, ABlockCarriedToTheRightEdgeIsCutToTheScreen) {
    ToolBench b(1, 7, 100, 50);
    ImageArray& img = b.p.images.blockImage;
    img.assign(8193, 0);
    img[0] = b.p.pen.blockWidth = 80;  // 40 pixels, all of colour 3
    img[1] = b.p.pen.blockHeight = 4;
    for (int i = 2; i < 2 + 20; ++i) img[static_cast<size_t>(i)] = -1;
    b.machine.graphics.put({100, 50}, img, PutAction::xorPixels);
    moveTo(b, 300, 50);
    EXPECT_TRUE(b.setPixels(0, 0, 299, 191).empty());
    EXPECT_EQ(b.setPixels(300, 50, 319, 53).size(), 80u);
    EXPECT_EQ(img[0], 40);
}

TEST(SwapWithSpare, ExchangesTheBlocksAndTheirSizes) {
    CursorBench b(1);
    twoPixelBlock(b.p);
    ImageArray& img = b.p.images.blockImage;
    img[8192] = 8;
    img[8191] = 2;
    img[8190] = 0x1234;
    img[8189] = 0x5678;
    swapWithSpare(b.p);
    EXPECT_EQ(b.p.pen.blockWidth, 8);
    EXPECT_EQ(b.p.pen.blockHeight, 2);
    EXPECT_EQ(img[2], 0x1234);
    EXPECT_EQ(img[3], 0x5678);
    EXPECT_EQ(img[8190], 0xB0);
    swapWithSpare(b.p);
    EXPECT_EQ(b.p.pen.blockWidth, 4);
    EXPECT_EQ(img[2], 0xB0);
    EXPECT_EQ(img[8189], 0x5678);
}

// The opaque carry as Alt-A starts it: the background under the block at the cursor is
// the spare and the block covers it.
void startOpaqueCarry(CursorBench& b, int x, int y) {
    b.p.cursor.anchorX = static_cast<Int>(x);
    b.p.cursor.anchorY = static_cast<Real>(y);
    b.p.cursor.blockRight = static_cast<Int>(x + 1);
    b.p.cursor.blockBottom = static_cast<Real>(y);
    blockCapture(b.p);
    swapWithSpare(b.p);
    b.machine.graphics.put({x, y}, b.p.images.blockImage, PutAction::pset);
}

TEST(OpaqueCarryPreview, PutsTheBackgroundBackAndCoversTheTarget) {
    ToolBench b(1, 11, 50, 50);
    twoPixelBlock(b.p);
    b.machine.graphics.line({0, 50}, {100, 50}, 1);
    startOpaqueCarry(b, 50, 50);
    moveTo(b, 60, 50);
    EXPECT_EQ(b.px(50, 50), 1);
    EXPECT_EQ(b.px(51, 50), 1);
    EXPECT_EQ(b.px(60, 50), 2);
    EXPECT_EQ(b.px(61, 50), 3);
    EXPECT_EQ(b.p.pen.blockWidth, 4);
    moveTo(b, 70, 50);
    EXPECT_EQ(b.px(60, 50), 1);
    EXPECT_EQ(b.px(61, 50), 1);
    EXPECT_EQ(b.px(70, 50), 2);
}

TEST(OpaqueCarryPreview, ATargetWhereTheBlockDoesNotFitPlacesItBackAtTheCursor) {
    ToolBench b(1, 11, 50, 100);
    twoPixelBlock(b.p);
    b.p.images.blockImage[1] = b.p.pen.blockHeight = 10;  // rows 2..9 of colour 0
    b.machine.graphics.line({0, 100}, {100, 100}, 1);
    b.p.cursor.anchorX = 50;
    b.p.cursor.anchorY = 100;
    b.p.cursor.blockRight = 51;
    b.p.cursor.blockBottom = 109;
    blockCapture(b.p);
    swapWithSpare(b.p);
    b.machine.graphics.put({50, 100}, b.p.images.blockImage, PutAction::pset);
    moveTo(b, 50, 191);  // rows 191..200 cannot be taken
    EXPECT_EQ(b.p.cursor.cursorY, 100);
    EXPECT_EQ(b.px(50, 100), 2);
    EXPECT_EQ(b.px(51, 100), 3);
    moveTo(b, 80, 100);  // the carried block is still the block, the background the spare
    EXPECT_EQ(b.px(50, 100), 1);
    EXPECT_EQ(b.px(80, 100), 2);
    EXPECT_EQ(b.px(81, 100), 3);
}

}  // namespace
}  // namespace korv
