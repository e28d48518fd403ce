// The copies of a wide-pen figure: only those that cannot reach the screen (and cannot
// fail) are left out, and the figure comes out as drawing every copy gives it.
#include "tools/pen_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "tools/boxes.h"
#include "ui/cursor_fixture.h"

namespace korv {
namespace {

using Copy = std::pair<int, int>;

TEST(PenCopies, LeavesOutExactlyTheCopiesBeyondAnEdgeThatCannotFail) {
    std::mt19937 rng(7);
    const uint8_t kinds[] = {0, pen::inRange, pen::inRange | pen::offScreen};
    for (int round = 0; round < 300; ++round) {
        const int outerFrom = static_cast<int>(rng() % 5) - 2,
                  innerFrom = static_cast<int>(rng() % 5) - 2;
        const int outerTo = outerFrom + static_cast<int>(rng() % 6),
                  innerTo = innerFrom + static_cast<int>(rng() % 6);
        std::vector<uint8_t> outer, inner;
        for (int o = outerFrom; o <= outerTo; ++o) outer.push_back(kinds[rng() % 3]);
        for (int i = innerFrom; i <= innerTo; ++i) inner.push_back(kinds[rng() % 3]);
        // By hand: a copy goes when one axis has it beyond an edge and the other axis keeps
        // it in range; the last copy never goes.
        std::vector<Copy> want;
        for (int o = outerFrom; o <= outerTo; ++o)
            for (int i = innerFrom; i <= innerTo; ++i) {
                const uint8_t fo = outer[static_cast<size_t>(o - outerFrom)];
                const uint8_t fi = inner[static_cast<size_t>(i - innerFrom)];
                const bool beyond = ((fo & pen::offScreen) && (fi & pen::inRange)) ||
                                    ((fi & pen::offScreen) && (fo & pen::inRange));
                if (!beyond || (o == outerTo && i == innerTo)) want.push_back({o, i});
            }
        std::vector<Copy> got;
        pen::forEachCopy(outerFrom, outerTo, outer, innerFrom, innerTo, inner, [&](int o, int i) {
            got.push_back({o, i});
        });
        ASSERT_EQ(got, want) << "round " << round;
    }
}

TEST(PenCopies, AxisFlags) {
    EXPECT_EQ(pen::axisFlags(-40, -1, 320), pen::inRange | pen::offScreen);  // pulled to -1
    EXPECT_EQ(pen::axisFlags(-40, 0, 320), pen::inRange);                    // touches column 0
    EXPECT_EQ(pen::axisFlags(320, 900, 320), pen::inRange | pen::offScreen);
    EXPECT_EQ(pen::axisFlags(319, 900, 320), pen::inRange);
    EXPECT_EQ(pen::axisFlags(-32769, -40, 320), 0);  // would overflow: always drawn
    EXPECT_EQ(pen::axisFlags(0, 32768, 200), 0);
    EXPECT_EQ(pen::axisFlags(std::nan(""), 5, 200), 0);
}

// Every copy of the polygon drawn, as the figure was drawn before copies were left out.
void everyCopy(Program& p) {
    const CursorState& c = p.cursor;
    Graphics& g = p.machine.graphics;
    const PenOffsets o = penOffsets(p);
    const float r = static_cast<float>(c.polarRadius);
    const int n = p.pen.polygonSides;
    for (int oy = o.lowY; oy <= o.highY; ++oy)
        for (int ox = o.low; ox <= o.high; ++ox) {
            auto vertex = [&](float a) -> Coord {
                return {cint(ox + c.anchorX + r * std::cos(a)),
                        cint(oy + r * std::sin(a) / c.aspect + c.anchorY)};
            };
            g.pset(vertex(c.polarAngle), p.pen.drawColour);
            for (int k = 1; k <= n; ++k) {
                const float a = static_cast<float>(k) / n * p.start.twoPi + c.polarAngle;
                g.lineTo(vertex(a), p.pen.drawColour);
            }
        }
}

TEST(PenCopies, WidePenPolygonsAsEveryCopyDrawsThem) {
    std::mt19937 rng(11);
    const float aspects[] = {1.0f, 0.5f, 2.0f, 5.0f / 6.0f, 0.3f};
    for (int round = 0; round < 60; ++round) {
        const int mode = 1 + static_cast<int>(rng() % 2);
        testing::CursorBench mine(mode), every(mode);
        for (Program* p : {&mine.p, &every.p}) {
            std::mt19937 same(static_cast<unsigned>(round));
            p->pen.penWidth = static_cast<Int>(1 + same() % (round < 50 ? 90 : 700));
            p->pen.polygonSides = static_cast<Int>(same() % 9);
            p->pen.drawColour = static_cast<Int>(1 + same() % 3);
            p->cursor.anchorX = static_cast<Int>(static_cast<int>(same() % 800) - 150);
            p->cursor.anchorY = static_cast<Real>(static_cast<int>(same() % 500) - 150);
            p->cursor.polarRadius = static_cast<Int>(same() % 180);
            p->cursor.polarAngle = static_cast<Real>(same() % 628) / 100.0f;
            p->cursor.aspect = aspects[same() % 5];
        }
        regularPolygon(mine.p);
        everyCopy(every.p);
        ASSERT_EQ(mine.machine.video.bytes, every.machine.video.bytes) << "round " << round;
        ASSERT_EQ(mine.machine.graphics.lastPoint(), every.machine.graphics.lastPoint())
            << "round " << round;
    }
}

TEST(PenCopies, AnyPenWidthDrawsOnlyWhatReachesTheScreen) {
    // Width 22773: offsets -11386..11386 across and half that down, 130 million copies,
    // of which those near the screen are drawn.
    testing::CursorBench b(1);
    b.p.pen.penWidth = 22773;
    b.p.pen.polygonSides = 3;
    b.p.pen.drawColour = 3;
    b.p.cursor.anchorX = 100;
    b.p.cursor.anchorY = 100;
    b.p.cursor.polarRadius = 20;
    regularPolygon(b.p);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) ASSERT_EQ(b.machine.video.pixel(x, y), 3) << x << "," << y;
}

}  // namespace
}  // namespace korv
