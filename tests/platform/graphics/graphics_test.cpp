// Hand-worked checks: the image-array layout, the error 5 cases, colour handling and the
// STEP rule of LINE.  Pixel-for-pixel agreement of the figures is in reference_test.cpp.
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace korv {
namespace {

struct GraphicsTest : ::testing::Test {
    VideoMemory video;
    ErrorContext errors;
    Graphics g{video, errors};
    void screen(int mode) {
        video.setMode(mode);
        g.clear();
    }
    int errorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            return e.code;
        }
        return 0;
    }
};

TEST_F(GraphicsTest, GetPacksMode1RowsToWholeBytes) {
    screen(1);
    video.setPixel(1, 0, 3);
    video.setPixel(2, 0, 1);
    video.setPixel(4, 0, 2);
    video.setPixel(4, 1, 1);
    std::vector<int16_t> image(4, 0x7777);
    g.get({0, 0}, {4, 1}, image);
    // 5 pixels x 2 bits = 10 bits, 2 bytes a row: 00 11 01 00 | 10 000000, then 0 | 01 000000.
    EXPECT_EQ(image[0], 10);
    EXPECT_EQ(image[1], 2);
    EXPECT_EQ(static_cast<uint16_t>(image[2]), 0x8034);
    EXPECT_EQ(static_cast<uint16_t>(image[3]), 0x4000);
    EXPECT_EQ(g.lastPoint(), (Point{4, 1}));
    std::vector<int16_t> small(3);
    EXPECT_EQ(errorOf([&] { g.get({0, 0}, {4, 1}, small); }), 5);
}

TEST_F(GraphicsTest, GetPacksMode2OneBitAPixelAndKeepsTheByteAfterAnOddLength) {
    screen(2);
    for (int x : {3, 5, 12}) video.setPixel(x, 7, 1);
    std::vector<int16_t> image(4, 0x7777);
    // The STEP corner counts from the first corner, as LINE's second STEP does in the
    // manuals (the reference interpreter counts it from the last point).
    g.get({3, 7}, step(9, 0), image);  // (3,7)-(12,7): 10 pixels, 2 bytes
    EXPECT_EQ(image[0], 10);
    EXPECT_EQ(image[1], 1);
    EXPECT_EQ(static_cast<uint16_t>(image[2]), 0x40A0);  // 1010 0000, 01 000000
    EXPECT_EQ(static_cast<uint16_t>(image[3]), 0x7777);  // 6 bytes used: word 3 untouched
}

TEST_F(GraphicsTest, PutActionsOnOnePixelPair) {
    screen(1);
    // A 2 x 1 image holding colours 1 and 2, put on screen pixels 3 and 1.
    const std::vector<int16_t> image{4, 1, 0x0060};
    struct Row {
        PutAction action;
        int left, right;
    };
    for (Row r :
         {Row{PutAction::pset, 1, 2}, Row{PutAction::preset, 2, 1}, Row{PutAction::orPixels, 3, 3},
          Row{PutAction::andPixels, 1, 0}, Row{PutAction::xorPixels, 2, 3}}) {
        video.setPixel(318, 199, 3);
        video.setPixel(319, 199, 1);
        g.put({318, 199}, image, r.action);
        EXPECT_EQ(g.point(318, 199), r.left) << int(r.action);
        EXPECT_EQ(g.point(319, 199), r.right) << int(r.action);
    }
}

TEST_F(GraphicsTest, PutThatDoesNotFitIsError5AndLeavesTheScreen) {
    screen(1);
    const std::vector<int16_t> image{8, 2, -1, -1};  // 4 x 2, all colour 3
    for (Coord at : {Coord{317, 0}, Coord{0, 199}, Coord{-1, 0}, Coord{0, -1}, Coord{400, 300}})
        EXPECT_EQ(errorOf([&] { g.put(at, image, PutAction::pset); }), 5) << at.x << "," << at.y;
    const std::vector<int16_t> truncated{8, 5, -1, -1};  // claims 5 one-byte rows, holds 4
    EXPECT_EQ(errorOf([&] { g.put({0, 0}, truncated); }), 5);
    for (int b : video.bytes) ASSERT_EQ(b, 0);
    g.put({316, 198}, image, PutAction::pset);  // exactly in the corner
    EXPECT_EQ(g.point(319, 199), 3);
}

TEST_F(GraphicsTest, GetOffScreenIsError5) {
    screen(2);
    std::vector<int16_t> image(200);
    EXPECT_EQ(errorOf([&] { g.get({0, 0}, {640, 1}, image); }), 5);
    EXPECT_EQ(errorOf([&] { g.get({-1, 0}, {10, 1}, image); }), 5);
    EXPECT_EQ(errorOf([&] { g.get({0, 190}, step(0, 10), image); }), 5);
    EXPECT_EQ(errorOf([&] { g.get({0, 190}, step(0, 9), image); }), 0);
}

TEST_F(GraphicsTest, XorPutTwiceRestoresTheScreen) {
    screen(1);
    for (int i = 0; i < VideoMemory::size; ++i) video.bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    auto before = video.bytes;
    std::vector<int16_t> image(2000);
    g.get({3, 5}, {41, 60}, image);
    g.put({101, 77}, image);
    EXPECT_NE(video.bytes, before);
    g.put({101, 77}, image);
    EXPECT_EQ(video.bytes, before);
}

TEST_F(GraphicsTest, CircleErrors) {
    screen(1);
    const float twoPi = static_cast<float>(2 * std::numbers::pi);
    EXPECT_EQ(errorOf([&] { g.circle({100, 100}, 10, 1, 0.0f, twoPi); }), 0);
    EXPECT_EQ(errorOf([&] { g.circle({100, 100}, 10, 1, -twoPi, 1.0f); }), 0);
    EXPECT_EQ(errorOf([&] { g.circle({100, 100}, 10, 1, 0.0f, 6.3f); }), 5);
    EXPECT_EQ(errorOf([&] { g.circle({100, 100}, 10, 1, -6.3f, 1.0f); }), 5);
    EXPECT_EQ(errorOf([&] { g.circle({100, 100}, -1, 1); }), 5);
    EXPECT_EQ(g.lastPoint(), (Point{100, 100}));
}

TEST_F(GraphicsTest, ColoursBeyondTheModeDrawInTheLastColourAndDrawMasks) {
    screen(1);
    g.pset({0, 0}, 5);
    EXPECT_EQ(g.point(0, 0), 3);
    g.line({0, 1}, {3, 1}, 4);
    EXPECT_EQ(g.point(3, 1), 3);
    g.draw("BM10,10 C5 R2 C6 R2");  // DRAW keeps the low bits: 5 -> 1, 6 -> 2
    EXPECT_EQ(g.point(11, 10), 1);
    EXPECT_EQ(g.point(14, 10), 2);
    screen(2);
    g.pset({0, 0}, 2);
    EXPECT_EQ(g.point(0, 0), 1);
    g.circle({50, 50}, 10, 3);
    EXPECT_EQ(g.point(60, 50), 1);
    EXPECT_EQ(errorOf([&] { g.pset({0, 0}, 256); }), 5);
    EXPECT_EQ(errorOf([&] { g.pset({0, 0}, -1); }), 5);
}

// PSET's checks at their limits: coordinates (absolute or STEP from the last point) must
// lie in -32768..32767 (else error 6), colours in 0..255 (else error 5); a failing PSET
// leaves the last point where it was; an accepted one off the screen draws nothing.
TEST_F(GraphicsTest, PsetLimits) {
    struct Row {
        Point last;
        Coord at;
        int colour, error;
        Point lastAfter;
    };
    const Row rows[] = {
        {{10, 10}, {-32768, 0}, 1, 0, {-32768, 0}},
        {{10, 10}, {32767, 32767}, 1, 0, {32767, 32767}},
        {{10, 10}, {-32769, 0}, 1, 6, {10, 10}},
        {{10, 10}, {0, 32768}, 1, 6, {10, 10}},
        {{10, 10}, {0, -32769}, 1, 6, {10, 10}},
        {{32000, -32000}, step(767, -768), 1, 0, {32767, -32768}},
        {{32000, 0}, step(768, 0), 1, 6, {32000, 0}},
        {{0, -32000}, step(0, -769), 1, 6, {0, -32000}},
        {{10, 10}, {3, 4}, 255, 0, {3, 4}},
        {{10, 10}, {3, 4}, 256, 5, {10, 10}},
        {{10, 10}, {3, 4}, -1, 5, {10, 10}},
    };
    for (int mode : {1, 2}) {
        for (const Row& r : rows) {
            screen(mode);
            g.pset({r.last.x, r.last.y}, 0);
            const auto before = video.bytes;
            EXPECT_EQ(errorOf([&] { g.pset(r.at, r.colour); }), r.error) << r.at.x << "," << r.at.y;
            EXPECT_EQ(g.lastPoint(), r.lastAfter) << r.at.x << "," << r.at.y;
            if (r.error == 0 && video.inside(r.lastAfter.x, r.lastAfter.y)) {
                EXPECT_EQ(g.point(r.lastAfter.x, r.lastAfter.y), video.colours() - 1);
            } else {
                EXPECT_EQ(video.bytes, before) << r.at.x << "," << r.at.y;
            }
        }
    }
}

// Mode 2 keeps a DRAW colour's low bit (2 draws 0, 3 draws 1); every pixel of the byte
// around it keeps its own colour.
TEST_F(GraphicsTest, DrawColoursInMode2KeepTheLowBit) {
    screen(2);
    g.line({0, 10}, {15, 10}, 1);
    g.draw("BM3,10 C2 R1 C3 BM6,10 R0");
    EXPECT_EQ(video.bytes[VideoMemory::rowOffset(10)], 0xE7);  // pixels 3 and 4 cleared
    EXPECT_EQ(video.bytes[VideoMemory::rowOffset(10) + 1], 0xFF);
}

TEST_F(GraphicsTest, PointOutsideTheScreenIsMinusOne) {
    screen(1);
    EXPECT_EQ(g.point(-1, 0), -1);
    EXPECT_EQ(g.point(320, 0), -1);
    EXPECT_EQ(g.point(0, 200), -1);
    screen(2);
    EXPECT_EQ(g.point(639, 199), 0);
    EXPECT_EQ(g.point(640, 0), -1);
}

// The manuals: the second STEP of LINE counts from the first point.  (The reference
// interpreter counts it from the point before the statement and would end at (180,120).)
TEST_F(GraphicsTest, SecondStepCountsFromTheFirstPoint) {
    screen(1);
    g.line({10, 10}, step(20, 20), 2);
    EXPECT_EQ(g.lastPoint(), (Point{30, 30}));
    EXPECT_EQ(g.point(30, 30), 2);
    EXPECT_EQ(g.point(20, 20), 2);
    EXPECT_EQ(g.point(31, 31), 0);
    g.lineTo(step(-5, 0), 1);  // continuation: from the last point
    EXPECT_EQ(g.point(25, 30), 1);
    EXPECT_EQ(g.lastPoint(), (Point{25, 30}));
}

TEST_F(GraphicsTest, ClearResetsTheCentreAndTheDrawState) {
    screen(2);
    EXPECT_EQ(g.lastPoint(), (Point{320, 100}));
    g.draw("S8 A1 C0");
    video.bytes[0x1F50] = 0x55;  // an undisplayed byte
    g.clear();
    EXPECT_EQ(video.bytes[0x1F50], 0);
    g.draw("R2");  // scale 4, angle 0, colour 1 again
    EXPECT_EQ(g.point(322, 100), 1);
    EXPECT_EQ(g.point(323, 100), 0);
    screen(1);
    EXPECT_EQ(g.lastPoint(), (Point{160, 100}));
}

TEST_F(GraphicsTest, BadDrawStringsAreError5) {
    screen(1);
    DrawVariables none;
    for (const char* s : {"Q", "M10", "M10,", "S0", "S256", "A4", "TA361", "T5", "C", "R-", "P1",
                          "R=N;", "XA$;", "U100000"})
        EXPECT_EQ(errorOf([&] { g.draw(s, none); }), 5) << s;
}

TEST_F(GraphicsTest, DrawReadsVariablesThroughTheCallbacks) {
    screen(1);
    DrawVariables vars{
        [](const std::string& n) { return n == "SUB$" ? std::string("R=LEN;") : ""; },
        [](const std::string& n) { return n == "LEN" ? 3.4 : 0.0; }};
    g.draw("BM5,5 Xsub$;", vars);  // names are not case sensitive; 3.4 rounds to 3
    EXPECT_EQ(g.point(8, 5), 3);
    EXPECT_EQ(g.point(9, 5), 0);
    EXPECT_EQ(g.lastPoint(), (Point{8, 5}));
}

TEST_F(GraphicsTest, PaintDefaultsTheBorderToThePaintColour) {
    screen(1);
    g.line({10, 10}, {20, 20}, 2, LineKind::box);
    g.paint({15, 15}, 2);
    EXPECT_EQ(g.point(15, 15), 2);
    EXPECT_EQ(g.point(5, 5), 0);
    g.paint({11, 11}, 1);  // no pixel has colour 1 yet, so nothing bounds the fill
    EXPECT_EQ(g.point(0, 0), 1);
    EXPECT_EQ(g.point(319, 199), 1);
}

}  // namespace
}  // namespace korv
