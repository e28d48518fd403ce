// The copies of one line over a rectangle of offsets, drawn at once: the same screen as
// one LINE statement for each offset (LINE itself is checked against the interpreter in
// reference_test.cpp), over any picture, at every edge, in both modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "graphics/graphics.h"

namespace korv {
namespace {

struct Screen {
    VideoMemory video;
    ErrorContext errors;
    Graphics g{video, errors};
    explicit Screen(int mode, unsigned seed) {
        video.setMode(mode);
        g.clear();
        // A busy picture underneath, so that a span that spills into a neighbour shows.
        std::mt19937 fill(seed);
        for (auto& b : video.bytes) b = static_cast<uint8_t>(fill());
    }
};

void expectSameAsEachLine(int mode, Point a, Point b, PenRect o, int colour, unsigned seed) {
    Screen mine(mode, seed), each(mode, seed);
    mine.g.lineCopies(a, b, o, colour);
    for (int oy = o.top; oy <= o.bottom; ++oy)
        for (int ox = o.left; ox <= o.right; ++ox)
            each.g.line({a.x + ox, a.y + oy}, {b.x + ox, b.y + oy}, colour);
    ASSERT_EQ(mine.video.bytes, each.video.bytes)
        << "mode " << mode << " line (" << a.x << "," << a.y << ")-(" << b.x << "," << b.y
        << ") offsets " << o.left << ".." << o.right << " x " << o.top << ".." << o.bottom;
}

TEST(LineCopies, SameScreenAsOneLineForEachOffset) {
    std::mt19937 rng(5);
    auto pick = [&](int lo, int hi) { return lo + static_cast<int>(rng() % (hi - lo + 1)); };
    for (int round = 0; round < 1500; ++round) {
        const int mode = 1 + round % 2, w = 320 * mode;
        // Ends on the screen, near its edges and far beyond them.
        const int spread = round % 3 == 0 ? 60 : round % 3 == 1 ? 400 : 1200;
        const Point a{pick(-spread, w + spread), pick(-spread, 200 + spread)};
        const Point b = round % 7 == 0 ? a
                        : round % 5 == 0
                            ? Point{a.x + pick(-3, 3), a.y + pick(-3, 3)}
                            : Point{pick(-spread, w + spread), pick(-spread, 200 + spread)};
        const int across = pick(1, round % 4 == 0 ? 40 : 8), down = pick(1, 40);
        const int left = pick(-30, 10), top = pick(-30, 10);
        expectSameAsEachLine(mode, a, b, {left, left + across - 1, top, top + down - 1}, pick(0, 3),
                             static_cast<unsigned>(round));
    }
}

TEST(LineCopies, EdgeCases) {
    struct Row {
        int mode;
        Point a, b;
        PenRect o;
        int colour;
    };
    const Row rows[] = {
        {1, {0, 0}, {0, 0}, {0, 0, 0, 0}, 3},               // one point, one copy
        {1, {319, 199}, {319, 199}, {-1, 1, -1, 1}, 2},     // a corner, copies on both sides
        {1, {-5, 50}, {10, 60}, {-20, 20, 0, 0}, 1},        // across the left edge
        {1, {310, 50}, {330, 40}, {-5, 30, -2, 2}, 3},      // across the right edge
        {2, {100, -10}, {120, 5}, {0, 31, -20, 20}, 1},     // across the top
        {2, {600, 190}, {650, 260}, {-31, 0, -15, 15}, 1},  // across the bottom and right
        {1, {-40, -40}, {-2, -3}, {0, 31, 0, 31}, 3},       // beyond the corner for most
        {1, {0, 100}, {319, 100}, {-400, 400, 0, 0}, 2},    // offsets wider than the screen
        {2, {0, 0}, {639, 199}, {-3, 3, -250, 250}, 1},     // and taller
        {1, {50, 50}, {52, 150}, {0, 300, 0, 31}, 0},       // colour 0 over the picture
    };
    unsigned seed = 1;
    for (const Row& r : rows) expectSameAsEachLine(r.mode, r.a, r.b, r.o, r.colour, seed++);
}

TEST(LineCopies, ColourIsCheckedAsByLineAndTheLastPointStays) {
    Screen s(1, 3);
    s.g.pset({7, 9}, 1);
    const auto before = s.video.bytes;
    EXPECT_THROW(s.g.lineCopies({0, 0}, {50, 50}, {0, 3, 0, 3}, 256), RuntimeError);
    EXPECT_THROW(s.g.lineCopies({0, 0}, {50, 50}, {0, 3, 0, 3}, -1), RuntimeError);
    EXPECT_EQ(s.video.bytes, before);
    s.g.lineCopies({0, 0}, {50, 50}, {0, 3, 0, 3}, 7);  // above the last colour: drawn in 3
    EXPECT_EQ(s.video.pixel(25, 27), 3);
    EXPECT_EQ(s.g.lastPoint(), (Point{7, 9}));
}

}  // namespace
}  // namespace korv
