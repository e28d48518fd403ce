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
