// The table-driven one-pixel copies against the per-pixel loop: same video memory after
// each, on random pictures and blocks, both modes, over turns, scales, aspects, pivots
// near and past the edges, blocks of odd widths, the drawing-colour filter and the
// overflow error.
#include "transforms/pixel_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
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

}  // namespace
}  // namespace korv
