// STICK with the STICK(0) latch and STRIG's "since last" and "now" readings.
#include "devices/game_port.h"

#include <gtest/gtest.h>

#include <functional>

namespace korv {
namespace {

int errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.code;
    }
    return 0;
}

struct Rig {
    ErrorContext errors;
    GamePort port{errors};
};

TEST(GamePort, NoJoystickReadsZero) {
    Rig r;
    for (int n = 0; n < 4; ++n) EXPECT_EQ(r.port.stick(n), 0) << n;
    for (int n = 0; n < 8; ++n) EXPECT_EQ(r.port.strig(n), 0) << n;
}

TEST(GamePort, StickZeroLatchesAllFourAxes) {
    Rig r;
    r.port.stickMoved(0, 128);
    r.port.stickMoved(1, 200);
    r.port.stickMoved(2, 10);
    r.port.stickMoved(3, 254);
    EXPECT_EQ(r.port.stick(1), 0);   // nothing sampled yet
    EXPECT_EQ(r.port.stick(0), 96);  // host values x 3/4
    EXPECT_EQ(r.port.stick(1), 150);
    EXPECT_EQ(r.port.stick(2), 7);
    EXPECT_EQ(r.port.stick(3), 190);
    r.port.stickMoved(1, 1);
    EXPECT_EQ(r.port.stick(1), 150);  // still the latched value
    r.port.stick(0);
    EXPECT_EQ(r.port.stick(1), 1);  // the low end stays above 0, which means no stick
}

TEST(GamePort, CentredStickIsInTheBandTheProgramTakesForAStickAtRest) {
    int rest = GamePort::reading(128);
    EXPECT_GT(rest, 10);
    EXPECT_LE(rest, 100);
}

TEST(GamePort, RemovedJoystickReadsZeroAgain) {
    Rig r;
    for (int axis = 0; axis < 4; ++axis) r.port.stickMoved(axis, 128);
    r.port.triggerChanged(0, true);
    r.port.joystickRemoved(0);
    r.port.stick(0);
    EXPECT_EQ(r.port.stick(0), 0);
    EXPECT_EQ(r.port.stick(1), 0);
    EXPECT_EQ(r.port.stick(2), 96);
    EXPECT_EQ(r.port.strig(1), 0);
}

TEST(GamePort, TriggersSinceLastAndNow) {
    // STRIG pairs: 0/1 A1 (host button 0), 2/3 B1 (2), 4/5 A2 (1), 6/7 B2 (3).
    const std::pair<int, int> pairs[] = {{0, 0}, {2, 2}, {4, 1}, {6, 3}};
    for (auto [since, button] : pairs) {
        Rig r;
        r.port.triggerChanged(button, true);
        r.port.triggerChanged(button, false);
        EXPECT_EQ(r.port.strig(since + 1), 0) << since;  // not down now
        for (int other = 0; other < 8; other += 2) {
            if (other != since) {
                EXPECT_EQ(r.port.strig(other), 0) << since << " " << other;
            }
        }
        EXPECT_EQ(r.port.strig(since), -1) << since;  // pressed since the last read
        EXPECT_EQ(r.port.strig(since), 0) << since;   // the read cleared it
        r.port.triggerChanged(button, true);
        EXPECT_EQ(r.port.strig(since + 1), -1) << since;
        EXPECT_EQ(r.port.strig(since), -1) << since;
        r.port.triggerChanged(button, true);  // still held: no new press
        EXPECT_EQ(r.port.strig(since), 0) << since;
    }
}

TEST(GamePort, OutOfRangeArgumentsAreError5) {
    Rig r;
    EXPECT_EQ(errorOf([&] { r.port.stick(4); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { r.port.stick(-1); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { r.port.strig(8); }), err::illegalFunctionCall);
    EXPECT_EQ(errorOf([&] { r.port.strig(-1); }), err::illegalFunctionCall);
}

}  // namespace
}  // namespace korv
