#include "keyboard/typematic.h"

#include <gtest/gtest.h>

namespace korv {
namespace {

// Repeats fall due at 500 ms, then every 1000 / 10.9 = 91.74 ms: 500, 591.7, 683.5,
// 775.2, 866.97, ... after the press.
TEST(Typematic, DelayThenRate) {
    Typematic t;
    t.press("x", 1000);
    EXPECT_EQ(t.due(1499), 0);
    EXPECT_EQ(t.nextDue(), 1500);
    EXPECT_EQ(t.due(1500), 1);
    EXPECT_EQ(t.nextDue(), 1592);
    EXPECT_EQ(t.due(1591), 0);
    EXPECT_EQ(t.due(1592), 1);
    EXPECT_EQ(t.due(1867), 3);  // 683.5, 775.2, 866.97
    // One second of holding after the delay gives 10.9 keys: 11 from 500 to 1500 ms.
    Typematic u;
    u.press("y", 0);
    EXPECT_EQ(u.due(1500), 11);
    EXPECT_EQ(u.text(), "y");
}

TEST(Typematic, ReleaseAndNewPressStopTheRepeat) {
    Typematic t;
    t.press("x", 0);
    t.release();
    EXPECT_EQ(t.due(5000), 0);
    EXPECT_EQ(t.nextDue(), -1);
    t.press("x", 0);
    t.press("", 300);  // a modifier: nothing repeats any more
    EXPECT_EQ(t.due(5000), 0);
}

}  // namespace
}  // namespace korv

namespace korv {
namespace {

// A held cursor key as the program sees it through a host that waits for repeats worth
// waiting for: the first repeat moves one step, and every look for a waiting key finds
// the next repeat, doubling the step, until the key is released.  Repeats come every
// 1000 / 10.9 = 91.7 ms after the 500 ms delay.
TEST(Typematic, HeldKeyDoublesTheStepUntilReleased) {
    Typematic t;
    t.press(std::string("\0M", 2), 0);  // Right
    const int64_t releasedAt = 1300;
    int64_t now = 0;
    EXPECT_FALSE(t.repeatWorthWaiting(now));  // a single press: no waiting
    now = 500;
    ASSERT_EQ(t.due(now), 1);  // the first repeat reaches the waiting program
    int steps = 1;
    while (t.repeatWorthWaiting(now) && t.nextDue() < releasedAt) {
        now = t.nextDue();
        ASSERT_EQ(t.due(now), 1);
        steps *= 2;
    }
    // Repeats at 591.7, 683.4, ... 1233.7: eight more, so 2^8 steps before the release,
    // more than the 320 pixels of the screen.
    EXPECT_EQ(steps, 256);
    t.release();
    EXPECT_FALSE(t.repeatWorthWaiting(now));
}

TEST(Typematic, NoWaitingBeforeTheKeyRepeats) {
    Typematic t;
    t.press("a", 1000);
    EXPECT_FALSE(t.repeatWorthWaiting(1450));  // the 500 ms delay is not waited for
    EXPECT_EQ(t.due(1500), 1);
    EXPECT_TRUE(t.repeatWorthWaiting(1500));
    EXPECT_FALSE(t.repeatWorthWaiting(1500 - Typematic::lookAheadMillis - 50));
}

}  // namespace
}  // namespace korv
