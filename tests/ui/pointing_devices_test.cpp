#include "ui/pointing_devices.h"

#include <gtest/gtest.h>

#include <string>

#include "cursor_fixture.h"

namespace korv {
namespace {

using testing::CursorBench;

const std::string pgDn{'\0', 81};

// A program in mode 1 with the cursor at (150, 100) and the mouse or a joystick plugged
// in; polls are made as the key readers make them.
struct Pointer : ::testing::Test {
    CursorBench b;
    Program& p = b.p;
    Machine& m = b.machine;

    Pointer() { b.placeCursor(150, 100); }

    void withMouse() {
        m.mouse.setInstalled(true);
        setUpPointer(p);
    }
    // Host values of the four game-port axes (0 = no joystick there).
    void withSticks(int ax, int ay, int bx, int by) {
        const int v[] = {ax, ay, bx, by};
        for (int axis = 0; axis < 4; ++axis) m.stickMoved(axis, v[axis]);
        setUpPointer(p);
    }
    std::string poll(int context = 1) {
        p.tools.keyContext = static_cast<Int>(context);
        return pollPointer(p);
    }
};

TEST_F(Pointer, SetUpFindsTheDeviceAndAJoystickAtRestWinsOverTheMouse) {
    struct Case {
        bool mouse;
        int ax, bx;  // host values of the x axes (y at the centre where a stick is)
        int kind;
    } cases[] = {
        {false, 0, 0, 0},   {true, 0, 0, -1}, {true, 128, 0, 1},  // reads 96: joystick A
        {false, 0, 128, 2},                                       // only B
        {true, 200, 0, 0},  // A reads 150 at rest: no device, the mouse included
        {true, 0, 200, 0},  // B reads 150
        {true, 12, 0, -1},  // A reads 9: taken for no stick; B reads 0
    };
    for (const Case& c : cases) {
        m.mouse.setInstalled(c.mouse);
        withSticks(c.ax, c.ax ? 128 : 0, c.bx, c.bx ? 128 : 0);
        EXPECT_EQ(p.interact.pointerKind, c.kind) << c.mouse << " " << c.ax << " " << c.bx;
    }
}

TEST_F(Pointer, MouseMotionIsDividedBeforeItMovesTheCursorInTheMainLoop) {
    withMouse();
    drawCursor(p);
    m.mouseMoved(4, 0);  // 4 \ 5 = 0
    EXPECT_EQ(poll(), "");
    EXPECT_EQ(p.cursor.cursorX, 150);
    m.mouseMoved(12, -7);  // 2 right, 1 up
    poll();
    EXPECT_EQ(p.cursor.cursorX, 152);
    EXPECT_FLOAT_EQ(p.cursor.cursorY, 99);
    EXPECT_EQ(b.px(152, 99), 3);   // the cursor is drawn at its new place
    EXPECT_EQ(b.px(150, 100), 0);  // and gone from the old one
}

TEST_F(Pointer, OutsideTheMainLoopMotionBecomesACursorPadKey) {
    withMouse();
    p.interact.pointerSpeed = 1;
    m.mouseMoved(3, 3);
    EXPECT_EQ(poll(0), pgDn);
    EXPECT_EQ(p.cursor.cursorX, 150);
    EXPECT_EQ(p.interact.motionAccX, 0);
    // Motion whose sum is small is collected: +2 and -1 make 1, below the divisor 5.
    p.interact.pointerSpeed = 5;
    m.mouseMoved(10, -5);
    EXPECT_EQ(poll(0), "");
    EXPECT_EQ(p.interact.motionAccX, 2);
}

TEST_F(Pointer, ButtonsGiveTheirKeyOnReleaseAndTheLastCombinationDecides) {
    withMouse();
    m.mouseButtons(1);
    EXPECT_EQ(poll(0), "");
    m.mouseButtons(0);
    EXPECT_EQ(poll(0), "\r");
    m.mouseButtons(2);
    poll(0);
    m.mouseButtons(0);
    EXPECT_EQ(poll(0), "/");
    m.mouseButtons(1);
    poll(0);
    m.mouseButtons(3);
    poll(0);
    m.mouseButtons(0);
    EXPECT_EQ(poll(0), "\x1b");
    EXPECT_EQ(poll(0), "");  // one key per release
}

TEST_F(Pointer, JoystickTriggersAreTheButtons) {
    withSticks(128, 128, 0, 0);
    m.triggerChanged(0, true);  // A1
    EXPECT_EQ(poll(0), "");
    m.triggerChanged(1, true);  // A2 as well
    poll(0);
    m.triggerChanged(0, false);
    m.triggerChanged(1, false);
    EXPECT_EQ(poll(0), "\x1b");
}

TEST_F(Pointer, AReleaseWithMotionInTheSamePollKeepsItsKey) {
    withMouse();
    m.mouseButtons(1);
    poll();
    m.mouseButtons(0);
    m.mouseMoved(10, 0);
    EXPECT_EQ(poll(), "\r");
    EXPECT_EQ(p.cursor.cursorX, 152);
}

TEST_F(Pointer, ShiftMovesThePendingAnchorOrGivesTheKeypadDigit) {
    withMouse();
    m.keyboard.setFlags(0x01);  // right Shift
    m.mouseMoved(0, -10);       // 2 up
    poll();
    EXPECT_FLOAT_EQ(p.cursor.anchorY, 98);
    EXPECT_EQ(p.cursor.anchorX, 150);
    // With a macro being recorded the same motion is the digit 8 (up).
    p.macro.recording = 1;
    m.mouseMoved(0, -10);
    EXPECT_EQ(poll(), "8");
    m.mouseMoved(10, 10);
    EXPECT_EQ(poll(), "3");
}

TEST_F(Pointer, AStuckJoystickOrAbsurdMotionKeepsTheCursorOnTheScreen) {
    withSticks(128, 128, 0, 0);
    m.stickMoved(0, 254);  // far right: reads 190, 94 from rest, 18 pixels a poll
    m.stickMoved(1, 1);
    for (int i = 0; i < 100; ++i) {
        poll();
        ASSERT_GE(p.cursor.cursorX, 0);
        ASSERT_LE(p.cursor.cursorX, 319);
        ASSERT_GE(p.cursor.cursorY, 0);
        ASSERT_LE(p.cursor.cursorY, 191);
    }
    m.mouse.setInstalled(true);
    m.stickMoved(0, 0);
    m.stickMoved(1, 0);
    setUpPointer(p);
    p.interact.pointerSpeed = 1;
    m.mouseMoved(32000, -32000);
    EXPECT_NO_THROW(poll());
    EXPECT_GE(p.cursor.cursorX, 0);
    EXPECT_LE(p.cursor.cursorX, 319);
    EXPECT_GE(p.cursor.cursorY, 0);
    EXPECT_LE(p.cursor.cursorY, 191);
}

TEST_F(Pointer, LockLettersArePrintedOverTheColourUnderTheCursor) {
    struct Case {
        uint8_t flags;
        int colourUnder;
        const char* shown;
    } cases[] = {{0x40, 3, "C2"}, {0x60, 3, "CN"}, {0x20, 0, "N "}, {0, 0, "  "}, {0, 1, " 0"}};
    for (const Case& c : cases) {
        m.keyboard.setFlags(c.flags);
        p.cursor.colourUnderCursor = static_cast<Int>(c.colourUnder);
        poll();
        EXPECT_EQ(b.row25(29, 2), c.shown) << int(c.flags) << " " << c.colourUnder;
    }
    // Not outside the main loop, nor under a pinned text.
    m.keyboard.setFlags(0x40);
    p.cursor.colourUnderCursor = 0;
    poll(0);
    EXPECT_EQ(b.row25(29, 2), " 0");
    p.loop.pinnedText = "x";
    poll();
    EXPECT_EQ(b.row25(29, 2), " 0");
}

}  // namespace
}  // namespace korv
