#include "sdl/scaling.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// The frame is 704 x 232; a 4:3 picture wants rows 2.4 hdots tall.
struct Case {
    int windowWidth, windowHeight;
    bool aspect;
    int scaleX, scaleY;
};

TEST(PlaceFrame, WholeFactorsClosestToTheShape) {
    const Case cases[] = {
        {1408, 1160, true, 2, 5},   // 5/2 = 2.5: within 10% of 2.4
        {1280, 1024, true, 1, 2},   // 2 (17% low) beats 3 (25% high)
        {1920, 1080, true, 2, 4},   // 4/2 as good as 2/1: the larger wins
        {2112, 1670, true, 3, 7},   // 7/3 = 2.33
        {3000, 1700, true, 3, 7},   // widest of the good ones fits by height
        {1280, 1024, false, 1, 2},  // no correction: rows 2 hdots tall
        {2200, 1000, false, 2, 4}, {704, 232, true, 1, 1},  // only 1 x 1 fits
    };
    for (const Case& c : cases) {
        Placement p = placeFrame(704, 232, c.windowWidth, c.windowHeight, c.aspect);
        EXPECT_EQ(p.scaleX, c.scaleX) << c.windowWidth << " x " << c.windowHeight;
        EXPECT_EQ(p.scaleY, c.scaleY) << c.windowWidth << " x " << c.windowHeight;
        EXPECT_EQ(p.width, 704 * c.scaleX);
        EXPECT_EQ(p.height, 232 * c.scaleY);
        EXPECT_EQ(p.x, (c.windowWidth - p.width) / 2);  // letterboxed in the middle
        EXPECT_EQ(p.y, (c.windowHeight - p.height) / 2);
    }
}

TEST(PlaceFrame, SmallWindowShrinksKeepingTheShape) {
    // 500 / 704 = 0.710 across, 300 / (232 * 2.4) = 0.539 down: the height decides.
    Placement p = placeFrame(704, 232, 500, 300, true);
    EXPECT_EQ(p.height, 300);
    EXPECT_EQ(p.width, 379);  // 704 * 0.5388
    EXPECT_EQ(p.x, 60);
    EXPECT_EQ(p.y, 0);
}

TEST(PlaceAtScale, WindowForAGivenScale) {
    Placement p = placeAtScale(704, 232, 2, true);  // 2 x 2.4 = 4.8 rounds to 5
    EXPECT_EQ(p.width, 1408);
    EXPECT_EQ(p.height, 1160);
    Placement q = placeAtScale(704, 232, 1, false);
    EXPECT_EQ(q.width, 704);
    EXPECT_EQ(q.height, 464);
}

}  // namespace
}  // namespace korv
