// The copies of a wide-pen figure: only those that cannot reach the screen (and cannot
// fail) are left out, and the figure comes out as drawing every copy gives it.
#include "tools/pen_copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/numeric.h"
#include "program/abort_check.h"
#include "support/pcbasic.h"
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

// Every copy of the polygon drawn, as the figure was drawn before copies were left out
// (and before copies were drawn many at once): with `check`, an abort check before each.
void everyCopy(Program& p, bool check = false) {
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
            if (check) abortCheck(p);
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

// One polygon: pen, sides, centre, radius, angle, aspect, colour and mode.
struct Figure {
    int pen, sides, x, y, radius;
    float angle, aspect;
    int colour, mode;
};

void setUp(Program& p, const Figure& f) {
    p.pen.penWidth = static_cast<Int>(f.pen);
    p.pen.polygonSides = static_cast<Int>(f.sides);
    p.pen.drawColour = static_cast<Int>(f.colour);
    p.cursor.anchorX = static_cast<Int>(f.x);
    p.cursor.anchorY = static_cast<Real>(f.y);
    p.cursor.polarRadius = static_cast<Int>(f.radius);
    p.cursor.polarAngle = f.angle;
    p.cursor.aspect = f.aspect;
}

// Pens 1, 2, 16 and 32; figures over each edge and corner and beyond it; many sides.
const Figure figures[] = {
    {1, 5, 160, 100, 30, 0.0f, 5.0f / 6.0f, 3, 1},
    {2, 5, 160, 100, 30, 0.3f, 5.0f / 6.0f, 2, 1},
    {16, 5, 160, 100, 30, 1.0f, 1.0f, 1, 1},
    {32, 5, 160, 96, 30, 3.14f, 5.0f / 6.0f, 3, 1},
    {32, 6, 10, 100, 40, 0.0f, 5.0f / 6.0f, 3, 1},
    {32, 5, 310, 100, 40, 0.5f, 5.0f / 6.0f, 2, 1},
    {32, 7, 160, 4, 50, 0.2f, 0.5f, 1, 1},
    {32, 3, 160, 196, 50, 2.0f, 2.0f, 3, 1},
    {32, 4, 0, 0, 35, 0.7854f, 5.0f / 6.0f, 3, 1},
    {16, 5, 319, 199, 20, 0.1f, 1.0f, 1, 1},
    {32, 5, -30, 100, 20, 0.0f, 1.0f, 3, 1},
    {32, 200, 160, 100, 80, 0.0f, 5.0f / 6.0f, 2, 1},
    {16, 1000, 100, 50, 90, 0.1f, 1.0f, 3, 1},
    {32, 0, 160, 100, 30, 0.0f, 1.0f, 3, 1},
    {32, 1, 160, 100, 30, 0.0f, 1.0f, 3, 1},
    {32, 5, 160, 100, 0, 0.0f, 1.0f, 3, 1},
    {32, 5, 320, 100, 60, 0.0f, 5.0f / 12.0f, 1, 2},
    {16, 9, 630, 190, 45, 1.3f, 5.0f / 12.0f, 1, 2},
    {32, 6, 5, 5, 70, 0.4f, 5.0f / 12.0f, 1, 2},
    {2, 5, 639, 0, 25, 0.0f, 5.0f / 12.0f, 1, 2},
    {32, 5, 160, 100, 30, 0.0f, 5.0f / 6.0f, 7, 1},  // a colour above the last draws in 3
};

TEST(PenCopies, PolygonTableAsEveryCopyDrawsIt) {
    int row = 0;
    for (const Figure& f : figures) {
        testing::CursorBench mine(f.mode), every(f.mode);
        setUp(mine.p, f);
        setUp(every.p, f);
        regularPolygon(mine.p);
        everyCopy(every.p);
        ASSERT_EQ(mine.machine.video.bytes, every.machine.video.bytes) << "row " << row;
        ASSERT_EQ(mine.machine.graphics.lastPoint(), every.machine.graphics.lastPoint())
            << "row " << row;
        ++row;
    }
}

// The copies as LINE statements in the reference interpreter: each copy's vertices
// worked out here as the figure's formula gives them, the pixels drawn by the
// interpreter.
TEST(PenCopies, PolygonAsTheInterpreterDrawsItsCopies) {
    if (!testing::pcbasicAvailable()) GTEST_SKIP() << "python3-pcbasic is not installed";
    const Figure cases[] = {
        {2, 5, 160, 100, 30, 0.3f, 5.0f / 6.0f, 2, 1},
        {16, 6, 8, 6, 25, 0.2f, 5.0f / 6.0f, 3, 1},       // over the left and top edges
        {16, 7, 630, 195, 40, 1.1f, 5.0f / 12.0f, 1, 2},  // over the right and bottom edges
        {3, 40, 160, 100, 60, 0.0f, 1.0f, 1, 1},          // many sides
    };
    for (const Figure& f : cases) {
        testing::CursorBench mine(f.mode);
        setUp(mine.p, f);
        regularPolygon(mine.p);
        const PenOffsets o = penOffsets(mine.p);
        std::ostringstream prog, data;
        prog << "10 KEY OFF: SCREEN " << f.mode << ": CLS: DEF SEG=&HB800\n"
             << "20 READ N: IF N < 0 THEN 50\n"
             << "30 READ X, Y: PSET (X, Y), " << f.colour
             << ": FOR K = 1 TO N: READ X, Y: LINE -(X, Y), " << f.colour << ": NEXT\n"
             << "40 GOTO 20\n50 BSAVE \"P.PIC\", 0, 16384\n";
        int line = 1000, items = 0;
        auto item = [&](int v) {
            if (items % 40 == 0)
                data << (items ? "\n" : "") << line++ << " DATA " << v;
            else
                data << "," << v;
            ++items;
        };
        const float r = static_cast<float>(f.radius);
        for (int oy = o.lowY; oy <= o.highY; ++oy)
            for (int ox = o.low; ox <= o.high; ++ox) {
                item(f.sides);
                for (int k = 0; k <= f.sides; ++k) {
                    const float a =
                        k == 0 ? f.angle
                               : static_cast<float>(k) / f.sides * (2 * 3.141592f) + f.angle;
                    item(cint(ox + f.x + r * std::cos(a)));
                    item(cint(oy + r * std::sin(a) / f.aspect + static_cast<float>(f.y)));
                }
            }
        item(-1);
        const auto files = testing::runPcbasic(prog.str() + data.str() + "\n");
        ASSERT_TRUE(files.count("P.PIC")) << "the interpreter wrote no screen";
        const testing::Bytes ref = testing::videoFromBsave(files.at("P.PIC"));
        const testing::Bytes ours(mine.machine.video.bytes.begin(), mine.machine.video.bytes.end());
        EXPECT_TRUE(ours == ref) << "pen " << f.pen << " sides " << f.sides;
    }
}

// A key already waiting when the figure starts is taken by the check before the first
// copy, and every copy after it gets its own check: keys are taken one a copy, F10
// changes the colour from the next copy on, Esc asks and n goes on while y stops.
TEST(PenCopies, KeysWaitingWhenThePolygonStartsAreTakenOneACopy) {
    const std::string f10{'\0', 'D'}, esc = "\x1b";
    struct Row {
        std::vector<std::string> waiting;
        std::string answer;  // to the question that Esc asks
        size_t left;         // keys still waiting afterwards
        int colour;          // the drawing colour afterwards
        bool stopped;
    };
    // Pen 3 in mode 1: 9 copies, all on the screen.  From colour 1.
    const Row rows[] = {
        {{"x"}, "", 0, 1, false},
        {{"x", f10}, "", 0, 2, false},
        {{f10, f10, f10}, "", 0, 0, false},
        {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"}, "", 3, 1, false},
        {{esc}, "n", 0, 1, false},
        {{"x", esc, "z"}, "n", 0, 1, false},  // Esc empties the buffer
        {{esc}, "y", 0, 1, true},
        {{"x", f10, esc}, "y", 0, 2, true},
    };
    int row = 0;
    for (const Row& k : rows) {
        const Figure f{3, 5, 160, 100, 30, 0.5f, 5.0f / 6.0f, 1, 1};
        testing::CursorBench mine(1), every(1);
        std::vector<bool> stopped;
        for (auto [bench, draw] : {std::pair{&mine, +[](Program& p) { regularPolygon(p); }},
                                   std::pair{&every, +[](Program& p) { everyCopy(p, true); }}}) {
            setUp(bench->p, f);
            for (const std::string& key : k.waiting) bench->machine.keyPressed(key);
            if (!k.answer.empty()) bench->host.onWait.push_back({k.answer});
            bool stop = false;
            try {
                draw(bench->p);
            } catch (const ContinueAt&) {
                stop = true;
            }
            stopped.push_back(stop);
        }
        EXPECT_EQ(stopped[0], k.stopped) << "row " << row;
        EXPECT_EQ(stopped[1], k.stopped) << "row " << row;
        EXPECT_EQ(mine.machine.video.bytes, every.machine.video.bytes) << "row " << row;
        EXPECT_EQ(mine.machine.graphics.lastPoint(), every.machine.graphics.lastPoint())
            << "row " << row;
        EXPECT_EQ(mine.p.pen.drawColour, k.colour) << "row " << row;
        EXPECT_EQ(every.p.pen.drawColour, k.colour) << "row " << row;
        std::vector<std::string> leftMine, leftEvery;
        while (!mine.machine.keyboard.empty()) leftMine.push_back(mine.machine.keyboard.pop());
        while (!every.machine.keyboard.empty()) leftEvery.push_back(every.machine.keyboard.pop());
        EXPECT_EQ(leftMine.size(), k.left) << "row " << row;
        EXPECT_EQ(leftMine, leftEvery) << "row " << row;
        ++row;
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
