// The mouse driver calls against the driver's documented rules: results of reset, the
// mickey-to-pixel ratios (8 per 8 horizontally, 16 per 8 vertically), ranges, counters.
#include "devices/mouse.h"

#include <gtest/gtest.h>

#include <vector>

namespace korv {
namespace {

struct Regs {
    int16_t ax, bx = 0, cx = 0, dx = 0;
};

Regs call(Mouse& m, int16_t function, int16_t bx = 0, int16_t cx = 0, int16_t dx = 0,
          std::span<const int16_t> block = {}) {
    Regs r{function, bx, cx, dx};
    m.mouseCall(r.ax, r.bx, r.cx, r.dx, block);
    return r;
}

struct Rig {
    VideoMemory video;
    Mouse mouse{video, true};
    explicit Rig(int screen = 2) {
        video.setMode(screen);
        call(mouse, 0);
    }
    std::pair<int, int> position() {
        Regs r = call(mouse, 3);
        return {r.cx, r.dx};
    }
};

TEST(Mouse, NoDriverInstalled) {
    VideoMemory video;
    Mouse mouse(video, false);
    Regs reset = call(mouse, 0, 5, 6, 7);
    EXPECT_EQ(reset.ax, 0);
    EXPECT_EQ(reset.bx, -1);
    EXPECT_EQ(reset.cx, 6);
    Regs pos = call(mouse, 3, 9, 9, 9);  // reaches nothing: unchanged
    EXPECT_EQ(pos.bx, 9);
    EXPECT_EQ(pos.cx, 9);
    EXPECT_EQ(pos.dx, 9);
}

TEST(Mouse, VectorCheckIsSkippedOnceADriverWasSeen) {
    VideoMemory video;
    Mouse mouse(video, true);
    EXPECT_EQ(call(mouse, 0).ax, -1);
    mouse.setInstalled(false);
    Regs r = call(mouse, 0, 5);
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.bx, 5);
}

TEST(Mouse, ResetAnswersAndCentresAndHides) {
    Rig r;
    r.mouse.mouseMoved(50, 50);
    Regs reset = call(r.mouse, 0);
    EXPECT_EQ(reset.ax, -1);
    EXPECT_EQ(reset.bx, 2);
    EXPECT_EQ(r.position(), std::make_pair(320, 100));
    EXPECT_FALSE(r.mouse.cursorVisible());
    call(r.mouse, 1);
    EXPECT_TRUE(r.mouse.cursorVisible());
    call(r.mouse, 1);  // the counter stops at 0
    call(r.mouse, 2);
    EXPECT_FALSE(r.mouse.cursorVisible());
    call(r.mouse, 2);
    call(r.mouse, 1);
    EXPECT_FALSE(r.mouse.cursorVisible());  // two hides need two shows
    call(r.mouse, 1);
    EXPECT_TRUE(r.mouse.cursorVisible());
}

TEST(Mouse, MickeysToVirtualPixels) {
    Rig r;
    r.mouse.mouseMoved(10, 10);  // 10 pixels across, 10 / 2 down
    EXPECT_EQ(r.position(), std::make_pair(330, 105));
    r.mouse.mouseMoved(-3, 1);  // half a pixel down is kept...
    EXPECT_EQ(r.position(), std::make_pair(327, 105));
    r.mouse.mouseMoved(0, 1);  // ...and completed by the next mickey
    EXPECT_EQ(r.position(), std::make_pair(327, 106));
}

TEST(Mouse, RatiosOfFunction15) {
    Rig r;
    call(r.mouse, 15, 0, 16, 8);  // 16 mickeys per 8 pixels across, 8 per 8 down
    r.mouse.mouseMoved(16, 5);
    EXPECT_EQ(r.position(), std::make_pair(328, 105));
    call(r.mouse, 15, 0, 0, 8);  // a zero ratio is refused
    r.mouse.mouseMoved(16, 0);
    EXPECT_EQ(r.position(), std::make_pair(336, 105));
}

TEST(Mouse, StepsOfThePositionPerScreenMode) {
    Rig medium(1);  // 320-pixel mode: x in steps of 2
    medium.mouse.mouseMoved(3, 3);
    EXPECT_EQ(medium.position(), std::make_pair(322, 101));
    Rig text(0);                    // text: character cells of 8
    text.mouse.mouseMoved(13, 13);  // 333, 106
    EXPECT_EQ(text.position(), std::make_pair(328, 104));
}

TEST(Mouse, RangesAndSetPosition) {
    Rig r;
    r.mouse.mouseMoved(1000, -1000);
    EXPECT_EQ(r.position(), std::make_pair(639, 0));
    call(r.mouse, 7, 0, 600, 100);  // reversed pair is exchanged
    EXPECT_EQ(r.position(), std::make_pair(600, 0));
    call(r.mouse, 8, 0, 20, 50);
    EXPECT_EQ(r.position(), std::make_pair(600, 20));
    call(r.mouse, 4, 0, 50, 30);
    EXPECT_EQ(r.position(), std::make_pair(100, 30));
    call(r.mouse, 0);  // reset restores the full screen
    call(r.mouse, 4, 0, 639, 199);
    EXPECT_EQ(r.position(), std::make_pair(639, 199));
}

TEST(Mouse, MotionCountersCountMickeysAndClear) {
    Rig r;
    r.mouse.mouseMoved(1000, -30);  // clamped on screen, counted in full
    r.mouse.mouseMoved(5, 0);
    Regs m = call(r.mouse, 11);
    EXPECT_EQ(m.cx, 1005);
    EXPECT_EQ(m.dx, -30);
    Regs again = call(r.mouse, 11);
    EXPECT_EQ(again.cx, 0);
    EXPECT_EQ(again.dx, 0);
}

TEST(Mouse, Buttons) {
    Rig r;
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 0}, {0x0F, 7}};
    for (auto [host, bx] : cases) {
        r.mouse.mouseButtons(host);
        EXPECT_EQ(call(r.mouse, 3).bx, bx) << host;
    }
}

TEST(Mouse, CursorShapeIsStoredAndResetRestoresTheArrow) {
    Rig r;
    std::vector<int16_t> masks(32);
    for (int i = 0; i < 32; ++i) masks[i] = static_cast<int16_t>(i * 0x0101);
    Regs s = call(r.mouse, 9, -2, 3, 1234, masks);
    EXPECT_EQ(s.dx, 1234);  // not written back
    EXPECT_EQ(r.mouse.cursorShape().hotX, -2);
    EXPECT_EQ(r.mouse.cursorShape().hotY, 3);
    EXPECT_EQ(r.mouse.cursorShape().masks[31], 31 * 0x0101);
    call(r.mouse, 0);
    EXPECT_EQ(r.mouse.cursorShape().hotX, 0);
    EXPECT_EQ(r.mouse.cursorShape().masks[0], 0x3FFF);   // arrow screen mask, top row
    EXPECT_EQ(r.mouse.cursorShape().masks[17], 0x4000);  // arrow cursor mask, second row
}

TEST(Mouse, EventMaskFiltersPolledEvents) {
    Rig r;
    Regs e = call(r.mouse, 12, 0, Mouse::eventMove | Mouse::eventLeftPress, 77);
    EXPECT_EQ(e.dx, 77);
    r.mouse.mouseMoved(1, 0);
    r.mouse.mouseButtons(1);
    r.mouse.mouseButtons(0);  // release: not in the mask
    r.mouse.mouseButtons(2);  // right press: not in the mask
    EXPECT_EQ(r.mouse.takeEvents(), Mouse::eventMove | Mouse::eventLeftPress);
    EXPECT_EQ(r.mouse.takeEvents(), 0);
    call(r.mouse, 12, 0, 0x7F);
    r.mouse.mouseButtons(0);
    EXPECT_EQ(r.mouse.takeEvents(), Mouse::eventRightRelease);
}

TEST(Mouse, ExclusionAreaHidesTheCursorUntilShown) {
    Rig r;
    call(r.mouse, 1);
    const int16_t area[4] = {300, 90, 340, 110};
    Regs x = call(r.mouse, 16, 0, 0, 55, area);
    EXPECT_EQ(x.dx, 55);
    EXPECT_FALSE(r.mouse.cursorVisible());  // at 320, 100
    r.mouse.mouseMoved(100, 0);
    EXPECT_TRUE(r.mouse.cursorVisible());
    r.mouse.mouseMoved(-100, 0);
    EXPECT_FALSE(r.mouse.cursorVisible());
    call(r.mouse, 1);  // show cancels the area
    EXPECT_TRUE(r.mouse.cursorVisible());
}

}  // namespace
}  // namespace korv
