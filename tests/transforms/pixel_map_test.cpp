// The table-driven one-pixel copies against the per-pixel loop: same video memory after
// each, on random pictures and blocks, both modes, over turns, scales, aspects, pivots
// near and past the edges, blocks of odd widths, the drawing-colour filter and the
// overflow error.
#include "transforms/pixel_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "base/numeric.h"

namespace korv {
namespace {

struct Case {
    int mode;
    int width, height;  // pixels of the block
    float angle, sx, sy, aspect;
    int offsetX, pivotX;
    float offsetY, pivotY;
    bool onlyDrawColour;
};

ImageArray randomBlock(std::mt19937& rng, int mode, int width, int height, int density) {
    const int bits = 2 / mode;
    ImageArray a(2 + static_cast<size_t>((((width * bits + 7) / 8) * height + 1) / 2), 0);
    a[0] = static_cast<int16_t>(width * bits);
    a[1] = static_cast<int16_t>(height);
    ImagePixels px(a, bits);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (static_cast<int>(rng() % 100) < density)
                px.set(x, y, static_cast<int>(rng() % (1u << bits)));
    return a;
}

TEST(TurnedPixels, TheTableDrawsWhatTheLoopDraws) {
    const float pi = 3.141592f;
    const std::vector<Case> cases{
        // the quarter turn of the drawing area, both modes
        {1, 320, 192, 0.5f * pi, 1, 1, 1, -96, 96, -96, 96, false},
        {2, 640, 192, 0.5f * pi, 1, 1, 0.5f, -192, 192, -96, 96, false},
        // the whole area by 180 degrees about the centre, drawing colour only
        {1, 320, 192, pi, 1, 1, 1, -160, 160, -96, 96, true},
        {2, 640, 192, pi, 1, 1, 1, -320, 320, -96, 96, true},
        // odd angles, scales and aspects; blocks whose rows end inside a byte
        {1, 37, 23, 0.52f, 1, 1, 1, -3, 100, -4, 60, false},
        {1, 1, 1, 1.0f, 1, 1, 1, 0, 5, 0, 5, false},
        {2, 13, 7, -2.2f, 0.7f, 1.3f, 0.8333f, 10, 300, 2.5f, 100, false},
        {1, 61, 45, 3.9f, 0.5f, 0.5f, 1.2f, -30, 150, -20, 90, true},
        {2, 201, 90, 0.25f * pi, 1, 1, 0.41666f, -100, 320, -45, 96, false},
        // pivots at and past the edges: many places off the screen
        {1, 120, 80, 0.5f * pi, 1, 1, 1, 0, 0, 0, 0, false},
        {1, 120, 80, 1.7f, 1, 1, 1, -60, 318, -40, 198, false},
        {2, 300, 100, -0.5f * pi, 1, 1, 1, 50, 639, 30, 199, false},
        // quarter turns one way and the other, of blocks whose rows land on columns
        // that start and end inside a screen byte, partly off the screen
        {1, 37, 50, 0.5f * pi, 1, 1, 1, -5, 201, -7, 100, true},
        {1, 38, 41, 0.5f * pi, 1, 1, 1, -30, 6, -3, 180, false},
        {1, 64, 33, -0.5f * pi, 1, 1, 1, -2, 318, -9, 40, false},
        {1, 33, 47, -0.5f * pi, 1, 1, 1, 20, 3, 10, 190, false},
        {1, 2, 2, 0.5f * pi, 1, 1, 1, 0, 50, 0, 50, false},
        {1, 319, 6, 0.5f * pi, 1, 1, 1, -100, 100, 0, 100, false},
        // half turns and plain copies, row by row, starting and ending inside a screen
        // byte, partly off the screen
        {1, 37, 50, pi, 1, 1, 1, -5, 201, -7, 100, true},
        {1, 38, 41, pi, 1, 1, 1, -30, 6, -3, 180, false},
        {1, 57, 13, 0.0f, 1, 1, 1, -2, 301, -9, 3, false},
        {1, 9, 5, 0.0f, 1, 1, 1, 0, -3, 0, 50, true},
        {1, 320, 192, 0.0f, 1, 1, 1, 0, 0, 0, 0, false},
        // places beyond 16 bits: the overflow error part way through
        {1, 40, 30, 0.3f, 900, 900, 1, 0, 100, 0, 100, false},
        {2, 33, 9, 0.0f, 1, 4000, 1, 0, 10, 0, 10, false},
    };
    std::mt19937 rng(31);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        for (int density : {3, 50, 100}) {
            ImageArray block = randomBlock(rng, c.mode, c.width, c.height, density);
            ImagePixels image(block, 2 / c.mode);
            const TurnGeometry g{std::cos(c.angle),
                                 std::sin(c.angle),
                                 c.sx,
                                 c.sy,
                                 c.aspect,
                                 static_cast<Int>(c.offsetX),
                                 static_cast<Int>(c.pivotX),
                                 c.offsetY,
                                 c.pivotY};
            VideoMemory start;
            start.setMode(c.mode);
            for (uint8_t& b : start.bytes) b = static_cast<uint8_t>(rng());
            const int drawColour = c.mode == 1 ? 2 : 1;
            VideoMemory expected = start;
            bool expectedThrew = false;
            try {
                drawTurnedPixels(expected, g, image, c.onlyDrawColour, drawColour);
            } catch (const RuntimeError& e) {
                expectedThrew = true;
                EXPECT_EQ(e.code, err::overflow);
            }
            // Twice: once building the table, once taking it as it is kept.
            for (int pass = 0; pass < 2; ++pass) {
                VideoMemory got = start;
                bool threw = false;
                try {
                    drawTurnedPixelsMapped(got, g, image, c.onlyDrawColour, drawColour);
                } catch (const RuntimeError&) {
                    threw = true;
                }
                EXPECT_EQ(threw, expectedThrew) << "case " << i << " density " << density;
                EXPECT_TRUE(got.bytes == expected.bytes)
                    << "case " << i << " density " << density << " pass " << pass;
            }
        }
    }
}

// Quarter turns, half turns and plain copies of small blocks, worked out by hand.  With
// offsets 0 a quarter turn (cosine -4e-8, sine 1) puts pixel (k, r) at
// (pivotX - r, pivotY + k), a half turn (cosine -1, sine 7e-7) at (pivotX - k, pivotY - r)
// and a copy at (pivotX + k, pivotY + r); pixels of colour 0, of another colour than the
// drawing colour when only that one is drawn, and places off the screen set nothing.
struct Pixel {
    int x, y, colour;
};
struct HandCase {
    float turns;  // of pi
    int pivotX, pivotY;
    std::vector<std::string> rows;  // the block's colours, a digit a pixel
    bool onlyDrawColour;
    int drawColour;
    std::vector<Pixel> set;
};

TEST(TurnedPixels, SmallBlocksTurnedAQuarterAndAHalfLandWhereWorkedOut) {
    const float pi = 3.141592f;
    const std::vector<HandCase> cases{
        {0.5f,
         10,
         20,
         {"123", "301"},
         false,
         0,
         {{10, 20, 1}, {10, 21, 2}, {10, 22, 3}, {9, 20, 3}, {9, 22, 1}}},
        {0.5f, 10, 20, {"123", "301"}, true, 3, {{10, 22, 3}, {9, 20, 3}}},
        // the rows land on columns 1 and 0, and -1 off the screen; columns past row 199
        {0.5f,
         1,
         197,
         {"1231", "2312", "3123"},
         false,
         0,
         {{1, 197, 1}, {1, 198, 2}, {1, 199, 3}, {0, 197, 2}, {0, 198, 3}, {0, 199, 1}}},
        {1.0f,
         100,
         50,
         {"12312", "03001"},
         false,
         0,
         {{100, 50, 1},
          {99, 50, 2},
          {98, 50, 3},
          {97, 50, 1},
          {96, 50, 2},
          {99, 49, 3},
          {96, 49, 1}}},
        // a half turn at the left edge: x 1 and 0 of row 0 only
        {1.0f, 1, 0, {"2131", "3333"}, false, 0, {{1, 0, 2}, {0, 0, 1}}},
        {1.0f, 319, 199, {"12", "31"}, true, 1, {{319, 199, 1}, {318, 198, 1}}},
        {0.0f,
         5,
         7,
         {"321002", "010000"},
         false,
         0,
         {{5, 7, 3}, {6, 7, 2}, {7, 7, 1}, {10, 7, 2}, {6, 8, 1}}},
        // the last pixels of a row past the right edge
        {0.0f, 317, 3, {"12312", "20000"}, true, 2, {{318, 3, 2}, {317, 4, 2}}},
        // the drawing colour 0: no pixel of the block is drawn
        {1.0f, 100, 50, {"12312", "03001"}, true, 0, {}},
    };
    std::mt19937 rng(7);
    for (size_t i = 0; i < cases.size(); ++i) {
        const HandCase& c = cases[i];
        const int width = static_cast<int>(c.rows[0].size());
        const int height = static_cast<int>(c.rows.size());
        ImageArray block = randomBlock(rng, 1, width, height, 0);
        ImagePixels image(block, 2);
        for (int r = 0; r < height; ++r)
            for (int k = 0; k < width; ++k)
                image.set(k, r, c.rows[static_cast<size_t>(r)][static_cast<size_t>(k)] - '0');
        const float a = c.turns * pi;
        const TurnGeometry g{std::cos(a),
                             std::sin(a),
                             1,
                             1,
                             1,
                             0,
                             static_cast<Int>(c.pivotX),
                             0,
                             static_cast<Real>(c.pivotY)};
        VideoMemory start;
        start.setMode(1);
        for (uint8_t& b : start.bytes) b = static_cast<uint8_t>(rng());
        VideoMemory expected = start;
        for (const Pixel& px : c.set) expected.setPixel(px.x, px.y, px.colour);
        // Twice: once building the table, once taking it as it is kept.
        for (int pass = 0; pass < 2; ++pass) {
            VideoMemory got = start;
            drawTurnedPixelsMapped(got, g, image, c.onlyDrawColour, c.drawColour);
            EXPECT_TRUE(got.bytes == expected.bytes) << "case " << i << " pass " << pass;
        }
    }
}

// Quarter turns either way, half turns and plain copies, and turns a little off them, of
// blocks of every width and height up to a few bytes, anywhere on the screen and partly
// off it, rows half way between two (places that round half away from zero), every
// drawing colour: the same video memory as the per-pixel loop.
TEST(TurnedPixels, TurnsByQuartersDrawWhatTheLoopDrawsAnywhere) {
    const float pi = 3.141592f;
    // and a little off them: the first places still follow a quarter or a half turn
    const float turns[] = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 1.5f, 0.5007f, 0.9993f, 0.0011f};
    std::mt19937 rng(2027);
    for (int i = 0; i < 800; ++i) {
        const float a = turns[static_cast<size_t>(rng() % 9)] * pi;
        const int width = 1 + static_cast<int>(rng() % (i % 4 == 0 ? 320 : 70));
        const int height = 1 + static_cast<int>(rng() % 50);
        ImageArray block = randomBlock(rng, 1, width, height, i % 3 == 0 ? 100 : 40);
        // Whatever the bits past the width in a row's last byte hold, they are no pixels.
        if (width % 4 != 0) {
            uint8_t* bytes = reinterpret_cast<uint8_t*>(block.data()) + 4;
            const int rowBytes = (width + 3) / 4;
            for (int r = 0; r < height; ++r)
                bytes[r * rowBytes + rowBytes - 1] |=
                    static_cast<uint8_t>(rng() & (0xFFu >> (2 * (width % 4))));
        }
        ImagePixels image(block, 2);
        const int pivotX = static_cast<int>(rng() % 400) - 40;
        const int pivotY = static_cast<int>(rng() % 280) - 40;
        const int offsetX = -static_cast<int>(rng() % static_cast<unsigned>(width + 1));
        const int offsetY = -static_cast<int>(rng() % static_cast<unsigned>(height + 1));
        const TurnGeometry g{std::cos(a),
                             std::sin(a),
                             1,
                             1,
                             1,
                             static_cast<Int>(offsetX),
                             static_cast<Int>(pivotX),
                             static_cast<Real>(offsetY) + (i % 3 == 1 ? 0.5f : 0.0f),
                             static_cast<Real>(pivotY) + (i % 3 == 2 ? -0.5f : 0.0f)};
        const bool onlyDrawColour = rng() % 2 == 0;
        const int drawColour = static_cast<int>(rng() % 4);
        VideoMemory start;
        start.setMode(1);
        for (uint8_t& b : start.bytes) b = static_cast<uint8_t>(rng());
        VideoMemory expected = start;
        drawTurnedPixels(expected, g, image, onlyDrawColour, drawColour);
        VideoMemory got = start;
        drawTurnedPixelsMapped(got, g, image, onlyDrawColour, drawColour);
        ASSERT_TRUE(got.bytes == expected.bytes)
            << "case " << i << ": " << width << " x " << height << " turned " << a << " about ("
            << pivotX << ", " << pivotY << ") from (" << offsetX << ", " << offsetY << "), colour "
            << drawColour << (onlyDrawColour ? " only" : "");
    }
}

}  // namespace
}  // namespace korv
