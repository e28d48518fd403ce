// The pointing mouse: the picture pixel under a window position, and the mickeys that
// bring the cursor there through the driver's counters and the pointer divisor.
#include "common/pointer_aim.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// The 704 x 232 frame at 2 window pixels an hdot and 5 a row, placed at (10, 20).
const Placement place{2, 5, 10, 20, 1408, 1160, false};
const FrameGeometry frame;

TEST(PointerAim, PixelUnderThePointerInBothModes) {
    struct Case {
        double x, y;
        int width, px, py;
        bool inside;
    };
    // A 320-mode pixel is two hdots (four window pixels) across; a 640-mode pixel one hdot.
    // Window x = 10 + 2 * (32 + hdot), y = 20 + 5 * (16 + row).
    const Case cases[] = {
        {10 + 2 * 32, 20 + 5 * 16, 320, 0, 0, true},  // the top left corner
        {10 + 2 * (32 + 2 * 100) + 3, 20 + 5 * (16 + 50) + 4, 320, 100, 50, true},
        {10 + 2 * (32 + 2 * 100) + 4, 20 + 5 * (16 + 50) + 5, 320, 101, 51, true},
        {10 + 2 * (32 + 639) + 1, 20 + 5 * (16 + 199) + 4, 320, 319, 199, true},
        {10 + 2 * (32 + 500), 20 + 5 * (16 + 10), 640, 500, 10, true},
        {10 + 2 * (32 + 501) - 1, 20 + 5 * (16 + 10), 640, 500, 10, true},
        {0, 0, 640, 0, 0, false},  // on the border: held at the picture's corner
        {1417, 1179, 320, 319, 199, false},
    };
    for (const Case& c : cases) {
        int px = -1, py = -1;
        EXPECT_EQ(pixelUnderPointer(c.x, c.y, place, frame, c.width, px, py), c.inside)
            << c.x << "," << c.y;
        EXPECT_EQ(px, c.px) << c.x << "," << c.y;
        EXPECT_EQ(py, c.py) << c.x << "," << c.y;
    }
}

TEST(PointerAim, MickeysAreTheDistanceTimesTheDivisorLessWhatIsPending) {
    CursorAim aim;
    aim.cursorX = 150;
    aim.cursorY = 100;
    aim.divisor = 5;
    int dx = 0, dy = 0;
    ASSERT_TRUE(mickeysToPixel(160, 90, aim, dx, dy));
    EXPECT_EQ(dx, 50);
    EXPECT_EQ(dy, -50);
    aim.pendingX = 50;  // sent before and not read yet: nothing more across
    aim.pendingY = -20;
    ASSERT_TRUE(mickeysToPixel(160, 90, aim, dx, dy));
    EXPECT_EQ(dx, 0);
    EXPECT_EQ(dy, -30);
    aim.pendingY = -50;
    EXPECT_FALSE(mickeysToPixel(160, 90, aim, dx, dy));
    // A large divisor: the driver's 16-bit counters hold at most 32767.
    aim = {};
    aim.cursorX = 0;
    aim.divisor = 5000;
    ASSERT_TRUE(mickeysToPixel(639, 0, aim, dx, dy));
    EXPECT_EQ(dx, 32767);
}

}  // namespace
}  // namespace korv
