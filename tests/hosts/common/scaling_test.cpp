#include "common/scaling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korv {
namespace {

// The frame is 704 x 232 (the 640 x 200 picture in its border); on a 4:3 monitor a row is
// 2.4 hdots tall, so the placed rectangle should be 704 : 556.8.
constexpr int frameW = 704, frameH = 232;

double shapeOf(const Placement& p) {
    return (static_cast<double>(p.height) / frameH) / (static_cast<double>(p.width) / frameW);
}

TEST(PlaceFrame, EveryWindowGetsTheShapeAndTheMostRoomOfIt) {
    for (int w = 200; w <= 4000; w += 37)
        for (int h = 150; h <= 2400; h += 29)
            for (ScaleMode mode : {ScaleMode::automatic, ScaleMode::fit}) {
                const Placement p = placeFrame(frameW, frameH, w, h, true, mode);
                SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
                ASSERT_LE(p.width, w);
                ASSERT_LE(p.height, h);
                ASSERT_LE(std::abs(shapeOf(p) / 2.4 - 1), 0.01 + 1.0 / p.height);
                ASSERT_EQ(p.x, (w - p.width) / 2);
                ASSERT_EQ(p.y, (h - p.height) / 2);
                if (p.smooth) {
                    // As large as it can be: it touches two sides of the window.
                    ASSERT_TRUE(p.width >= w - 1 || p.height >= h - 1);
                } else {
                    // Whole numbers: the next larger well-shaped factors would not fit.
                    ASSERT_EQ(p.width, frameW * p.scaleX);
                    ASSERT_EQ(p.height, frameH * p.scaleY);
                    ASSERT_TRUE(frameW * (p.scaleX + 1) > w || frameH * (p.scaleY + 2) > h);
                }
            }
}

TEST(PlaceFrame, WholeNumbersWhereTheyKeepTheShape) {
    // 5 hdots across and 12 rows down is exactly 2.4.
    Placement p = placeFrame(frameW, frameH, 3600, 2800, true);
    EXPECT_FALSE(p.smooth);
    EXPECT_EQ(p.scaleX, 5);
    EXPECT_EQ(p.scaleY, 12);
    // 1280 x 1024: no whole numbers within 1% fit, so the largest 4:3 area, smooth.
    Placement q = placeFrame(frameW, frameH, 1280, 1024, true);
    EXPECT_TRUE(q.smooth);
    EXPECT_EQ(q.width, 1280);
    EXPECT_EQ(q.height, 1012);  // 1280 / 704 x 232 x 2.4
    // Without aspect correction rows are 2 hdots: 2 x 4 fits 1920 x 1080 exactly.
    Placement r = placeFrame(frameW, frameH, 1920, 1080, false);
    EXPECT_FALSE(r.smooth);
    EXPECT_EQ(r.scaleX, 2);
    EXPECT_EQ(r.scaleY, 4);
}

TEST(PlaceFrame, SharpModeKeepsWholeNumbers) {
    Placement p = placeFrame(frameW, frameH, 1280, 1024, true, ScaleMode::sharp);
    EXPECT_FALSE(p.smooth);
    EXPECT_EQ(p.scaleX, 1);
    EXPECT_EQ(p.scaleY, 2);  // 2 is nearer 2.4 than 3 (and 4 does not fit)
    // A window smaller than the frame still shows all of it, shrunk.
    Placement s = placeFrame(frameW, frameH, 500, 300, true, ScaleMode::sharp);
    EXPECT_LE(s.width, 500);
    EXPECT_LE(s.height, 300);
    EXPECT_EQ(s.height, 300);
    EXPECT_EQ(s.width, 379);  // 704 x 300 / 556.8
}

TEST(PlaceAtScale, WindowForAGivenScaleHasTheShape) {
    Placement p = placeAtScale(frameW, frameH, 2, true);
    EXPECT_EQ(p.width, 1408);
    EXPECT_EQ(p.height, 1114);  // 232 x 2 x 2.4
    Placement q = placeAtScale(frameW, frameH, 1, false);
    EXPECT_EQ(q.width, 704);
    EXPECT_EQ(q.height, 464);
    EXPECT_FALSE(q.smooth);
}

// Pixel motion to mickeys: a mickey is a frame hdot across and half a frame row down.
// The frame placed 2 window pixels a hdot across and 4 a row down, so a pixel is half a
// mickey either way; the fractions add up over later motion.
TEST(MickeyCounter, ScalesByThePlacementAndKeepsTheFractions) {
    Placement twice;
    twice.width = 2 * frameW;
    twice.height = 4 * frameH;
    struct Step {
        double dx, dy;
        bool moved;
        int mx, my;
    };
    const Step steps[] = {
        {1, 0, false, 0, 0},    // half a mickey across, kept
        {1, 0, true, 1, 0},     // and the other half
        {-3, 0, true, -1, 0},   // -1.5: one now, half kept
        {-1, 0, true, -1, 0},   // -0.5 - 0.5
        {0, 1, false, 0, 0},    // half a mickey down
        {0, 3, true, 0, 2},     // 0.5 + 1.5
        {10, -6, true, 5, -3},  // both at once
    };
    MickeyCounter c;
    for (const Step& s : steps) {
        int mx = 99, my = 99;
        SCOPED_TRACE(std::to_string(s.dx) + ", " + std::to_string(s.dy));
        EXPECT_EQ(c.add(s.dx, s.dy, frameW, frameH, twice, mx, my), s.moved);
        EXPECT_EQ(mx, s.mx);
        EXPECT_EQ(my, s.my);
    }
    // No picture placed yet (a window of no size): no motion.
    int mx = 0, my = 0;
    EXPECT_FALSE(MickeyCounter().add(50, 50, frameW, frameH, Placement{}, mx, my));
}

}  // namespace
}  // namespace korv
